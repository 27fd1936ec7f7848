#!/usr/bin/env bash
# The window and the headless host must show the same frames: the same keys reach the same
# screens in both, and the window's screenshot (Ctrl+F5, the picture before scaling) must be
# byte for byte the headless host's --png. Alt+Enter with no window manager to make the
# window fullscreen leaves the window as it is: the screen must show exactly what it showed
# before, in fullscreen and after going back. Closing the window keeps a changed choice.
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

# -fbdir: Xvfb keeps its screen in a file (XWD), so that the test sees what the window shows.
mkdir "$work/fb"
start_xvfb "$work" -fbdir "$work/fb"
# The screen's pixels: what follows the XWD header and its colour map.
screen() {
  local fields
  fields=($(od -An -v -tu4 --endian=big -N80 "$work/fb/Xvfb_screen0"))
  tail -c +$((fields[0] + fields[19] * 12 + 1)) "$work/fb/Xvfb_screen0" > "$1"
}
DISPLAY=$display SDL_AUDIODRIVER=dummy ./ZEPHY.EXE >/dev/null 2>&1 &
app=$!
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
# Then the next font, and the window is closed (SIGTERM closes it as the close button
# does): the changed choice must be kept as a quit would keep it.
sleep 1; key Escape
sleep 0.5; key F3
sleep 0.5; key Down
sleep 1; kill -TERM $app

status=0
if ! gone $app 5; then echo "the window did not close"; status=1; fi
if [[ $(od -An -tx1 ZEPHY.CFG | tr -d ' ') != 010000 ]]; then
  echo "closing the window did not keep the font: ZEPHY.CFG is $(od -An -tx1 ZEPHY.CFG)"; status=1
else
  echo "closing the window kept the changed font"
fi
for shot in fullscreen after; do
  if ! cmp -s before.screen $shot.screen; then echo "Alt+Enter with no window manager changed the picture ($shot)"; status=1
  else echo "Alt+Enter with no window manager kept the picture ($shot)"; fi
done
for pair in "zephy001.png start.png" "zephy002.png help.png"; do
  set -- $pair
  if [[ ! -f $1 ]]; then echo "the window wrote no $1"; status=1
  elif ! cmp -s "$1" "$2"; then echo "the window's $1 differs from the headless $2"; status=1
  else echo "same frame: $2"; fi
done
exit $status
