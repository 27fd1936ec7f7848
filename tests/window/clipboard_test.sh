#!/usr/bin/env bash
# Ctrl+Insert and Ctrl+Shift+C copy the screen's text to the clipboard, as a person takes it
# (the headless host's --screen with the spaces at the ends of lines cut), and neither key
# reaches the magazine: the picture stays as it was. At the menu and in an article.
# Needs Xvfb, xdotool and xclip; without them it is skipped.
# Usage: clipboard_test.sh BIN_DIR DIST_DIR
set -euo pipefail
bin=$(cd "$1" && pwd) dist=$(cd "$2" && pwd)
source "$(cd "$(dirname "$0")" && pwd)/lib.sh"
need_tools Xvfb xdotool xclip cmp

work=$(mktemp -d)
app= xvfb=
trap 'kill $app $xvfb 2>/dev/null || true; rm -rf "$work"' EXIT
cp "$dist/ZEPHY.EXE" "$work/"
printf '\x00\x00\x00' > "$work/ZEPHY.CFG"
cd "$work"
start_xvfb "$work"

# The headless host's text and picture of where KEYS lead.
expected() {
  local rc=0
  "$bin/zephy-headless" --keys "$1" --screen "$2.txt" --png "$2.png" >/dev/null 2>&1 || rc=$?
  [[ $rc == 0 || $rc == 100 ]]
  sed -e 's/ *$//' "$2.txt" | sed -e :a -e '/^\n*$/{$d;N;ba' -e '}' > "$2.want"
}
expected "Space Space" menu
expected "Space Space Enter Enter" article

DISPLAY=$display SDL_AUDIODRIVER=dummy ./ZEPHY.EXE >/dev/null 2>"$work/err.txt" &
app=$!
status=0
# copy STEP KEY: the clipboard after KEY holds the step's text, and the picture is unchanged.
copy() {
  rm -f clip.txt
  key "$2"
  for _ in $(seq 20); do
    sleep 0.25
    DISPLAY=$display xclip -o -selection clipboard > clip.txt 2>/dev/null && [[ -s clip.txt ]] && break
  done
  if ! cmp -s clip.txt "$1.want"; then
    echo "$2 at the $1: the clipboard holds"; head -5 clip.txt; echo "not"; head -5 "$1.want"; status=1
  elif ! shows "$1.png" 5; then
    echo "$2 at the $1 reached the magazine: the picture changed"; status=1
  else
    echo "$2 at the $1 copied the screen's text, and the magazine saw no key"
  fi
}
if ! to_menu menu.png 30; then echo "the window never showed the menu"; exit 1; fi
copy menu ctrl+Insert
key Return; sleep 2; key Return
if ! shows article.png 10; then echo "the window never showed the article"; exit 1; fi
copy article ctrl+shift+c
exit $status
