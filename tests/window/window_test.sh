#!/usr/bin/env bash
# The window and the headless host must show the same frames: the same keys reach the same
# screens in both, and the window's screenshot (Ctrl+F5, the picture before scaling) must be
# byte for byte the headless host's --png. Alt+Enter with no window manager to make the
# window fullscreen leaves the window as it is: the screen must show exactly what it showed
# before, in fullscreen and after going back. Closing the window by a signal (SIGTERM, SIGHUP as
# when its terminal is closed, SIGINT as Ctrl+C there) keeps a changed choice and exits 0.
# Needs Xvfb and xdotool; without them it is skipped.
# Usage: window_test.sh BIN_DIR DIST_DIR
set -euo pipefail
bin=$(cd "$1" && pwd) dist=$(cd "$2" && pwd)
source "$(cd "$(dirname "$0")" && pwd)/lib.sh"
need_tools Xvfb xdotool cmp

work=$(mktemp -d)
app= xvfb=
trap 'kill $app $xvfb 2>/dev/null || true; rm -rf "$work"' EXIT
cp "$dist/ZEPHY.EXE" "$work/"
printf '\x00\x00\x00' > "$work/ZEPHY.CFG"
cd "$work"

"$bin/zephy-headless" --keys "Space" --png start.png || [[ $? == 100 ]]
"$bin/zephy-headless" --keys "Space Space F1" --png help.png || [[ $? == 100 ]]
reference "$bin" "Space Space" menu.png
reference "$bin" "Space Space F3" fonts.png
reference "$bin" "Space Space F3 Down" next_font.png

# -fbdir: Xvfb keeps its screen in a file (XWD), so that the test sees what the window shows.
mkdir "$work/fb"
start_xvfb "$work" -fbdir "$work/fb"
# The screen's pixels: what follows the XWD header and its colour map.
screen() {
  local fields
  fields=($(od -An -v -tu4 --endian=big -N80 "$work/fb/Xvfb_screen0"))
  tail -c +$((fields[0] + fields[19] * 12 + 1)) "$work/fb/Xvfb_screen0" > "$1"
}
# A job started with & from a script ignores SIGINT (the shell's doing, kept over exec): the
# window gets the default back, as it has when a reader starts it in a terminal. open_window
# [ENV OPTIONS] starts it in the background.
open_window() {
  DISPLAY=$display SDL_AUDIODRIVER=dummy env --default-signal=INT "$@" ./ZEPHY.EXE >/dev/null 2>err.txt &
  app=$!
}

# closed_by SIGNAL [NAME]: at the section menu, the next font in the font picker, then the
# signal. The window must close as its close button closes it: the changed choice kept in
# ZEPHY.CFG, exit status 0 and nothing said.
closed_by() {
  local rc=0 name=${2:-SIG$1}
  key F3
  shows fonts.png || { echo "$name: F3 did not open the font picker"; status=1; }
  key Down
  shows next_font.png || { echo "$name: Down did not move the font picker to the next font"; status=1; }
  kill -$1 $app
  if ! gone $app 5; then
    echo "$name: the window did not close"; kill -KILL $app; wait $app || true; status=1; return
  fi
  wait $app || rc=$?
  if [[ $(od -An -tx1 ZEPHY.CFG | tr -d ' ') != 010000 ]]; then
    echo "$name did not keep the font: ZEPHY.CFG is $(od -An -tx1 ZEPHY.CFG), exit status $rc"; status=1
  elif [[ $rc != 0 || -s err.txt ]]; then
    echo "$name: exit status $rc, standard error: $(head -c 300 err.txt)"; status=1
  else
    echo "$name closed the window, kept the changed font and exited 0"
  fi
}

status=0
open_window
# The opening fades in for 0.9 s; the start screen needs 0.9 s of fade out and 0.9 s of slide.
sleep 3; key space
sleep 4; screen before.screen
key alt+Return
sleep 1; screen fullscreen.screen
key alt+Return
sleep 1; screen after.screen
key ctrl+F5
sleep 1; key space
sleep 1; key F1
sleep 1; key ctrl+F5
sleep 1; key Escape
mv zephy001.png start.shot.png 2>/dev/null || true
mv zephy002.png help.shot.png 2>/dev/null || true
shows menu.png || { echo "Esc did not lead back from the help page to the menu"; status=1; }
closed_by TERM
# The other signals, each on a window of its own from the stored first choices: SIGNAL|IGNORED.
# Last, a window started as nohup starts it: the SIGHUP that it ignores leaves it going (F3
# still opens the picker), and SIGTERM closes it as ever.
for row in "HUP|" "INT|" "TERM|HUP"; do
  IFS='|' read -r signal ignored <<<"$row"
  printf '\x00\x00\x00' > ZEPHY.CFG
  name=SIG$signal${ignored:+ after an ignored SIG$ignored}
  open_window ${ignored:+--ignore-signal=$ignored}
  if ! to_menu menu.png 30; then
    echo "$name: the window never showed the section menu"; kill -KILL $app; wait $app || true; status=1; continue
  fi
  [[ -z $ignored ]] || kill -$ignored $app
  closed_by $signal "$name"
done
app=

for shot in fullscreen after; do
  if ! cmp -s before.screen $shot.screen; then echo "Alt+Enter with no window manager changed the picture ($shot)"; status=1
  else echo "Alt+Enter with no window manager kept the picture ($shot)"; fi
done
for pair in "start.shot.png start.png" "help.shot.png help.png"; do
  set -- $pair
  if [[ ! -f $1 ]]; then echo "the window wrote no screenshot for $2"; status=1
  elif ! cmp -s "$1" "$2"; then echo "the window's $1 differs from the headless $2"; status=1
  else echo "same frame: $2"; fi
done
exit $status
