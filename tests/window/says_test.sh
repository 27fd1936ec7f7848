#!/usr/bin/env bash
# What the window says where its screen cannot: with no sound device, one line on standard
# error, once, at start (and the magazine goes on in silence); a screenshot's name, in the
# title for a moment; after F10, when the credits stay until a key, the window's title tells
# that a key closes it.
# Needs Xvfb and xdotool; without them it is skipped.
# Usage: says_test.sh BIN_DIR DIST_DIR
set -euo pipefail
bin=$(cd "$1" && pwd) dist=$(cd "$2" && pwd)
source "$(cd "$(dirname "$0")" && pwd)/lib.sh"
need_tools Xvfb xdotool

work=$(mktemp -d)
app= xvfb=
trap 'kill $app $xvfb 2>/dev/null || true; rm -rf "$work"' EXIT
cp "$dist/ZEPHY.EXE" "$work/"
printf '\x00\x00\x00' > "$work/ZEPHY.CFG"
cd "$work"
start_xvfb "$work"
reference "$bin" "Space Space" menu.png

# An audio driver that is not there stands for a machine without sound.
DISPLAY=$display SDL_AUDIODRIVER=no-such-driver ./ZEPHY.EXE >out.txt 2>err.txt &
app=$!
status=0
if ! to_menu menu.png 30; then echo "the window never showed the menu"; exit 1; fi
if [[ $(cat err.txt) != "zephy: no sound device; playing silently" ]]; then
  echo "without a sound device standard error holds:"; cat err.txt; status=1
else
  echo "without a sound device: $(cat err.txt)"
fi
title() {
  local id
  for id in $(DISPLAY=$display xdotool search --pid $app 2>/dev/null); do DISPLAY=$display xdotool getwindowname $id; done |
    grep -m1 Zephyrine || true
}
# The menu was found by screenshots, whose names the title shows for a moment.
settled() { for _ in $(seq 40); do [[ $(title) == Zephyrine ]] && return 0; sleep 0.1; done; return 1; }
settled || { echo "the window's title is '$(title)'"; status=1; }
rm -f zephy*.png
# Ctrl+F5: the frame as the PC drew it, and beside it the 4:3 picture as the window shows it;
# the title says the name for a moment.
key ctrl+F5
for _ in $(seq 20); do [[ $(title) == *saved* ]] && break; sleep 0.1; done
if [[ $(title) != "Zephyrine: saved zephy001.png" ]]; then echo "after Ctrl+F5 the title is '$(title)'"; status=1; fi
seen=$(file -b zephy001-seen.png 2>/dev/null | grep -o '[0-9]* x [0-9]*' || true)
if [[ ! -f zephy001.png || -z $seen ]] || (( ${seen% x *} * 3 != ${seen#* x } * 4 )); then
  echo "Ctrl+F5 wrote $(ls zephy* 2>/dev/null | tr '\n' ' ') (the seen picture: '$seen')"; status=1
else
  echo "Ctrl+F5 wrote zephy001.png and zephy001-seen.png, $seen, 4:3"
fi
settled || { echo "the title stayed '$(title)'"; status=1; }
key F10
for _ in $(seq 40); do [[ $(title) == *"press a key"* ]] && break; sleep 0.25; done
if [[ $(title) != "Zephyrine: press a key to close" ]]; then
  echo "at the credits the title is '$(title)'"; status=1
else
  echo "at the credits the title says: $(title)"
fi
key space
if ! gone $app 5; then echo "a key did not close the credits"; status=1; fi
wait $app || { echo "the window ended with status $?"; status=1; }
app=
exit $status
