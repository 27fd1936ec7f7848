#!/usr/bin/env bash
# A walk through the real screens in the window, each compared byte for byte (Ctrl+F5) with
# the headless host's picture after the same keys: the menu's highlight, a list after its
# slide, an article scrolled, a picture in mode 13h, the three pickers (the design and the
# font change live), and F10 to the credits and out with exit status 0. Alt+Enter
# (fullscreen and back) must leave the picture as it was, in text mode and in mode 13h.
# On a difference it names the step and keeps both pictures in a folder it names.
# Needs Xvfb and xdotool; without them, or where Xvfb cannot start, it is skipped.
# Usage: walk_test.sh BIN_DIR DIST_DIR
set -euo pipefail
bin=$(cd "$1" && pwd) dist=$(cd "$2" && pwd)
source "$(cd "$(dirname "$0")" && pwd)/lib.sh"
need_tools Xvfb xdotool cmp

work=$(mktemp -d)
app= xvfb=
trap 'kill $app $xvfb 2>/dev/null || true; rm -rf "$work"' EXIT
mkdir "$work/ref"
cp "$dist/ZEPHY.EXE" "$dist"/*.mod "$work/"
cp "$dist/ZEPHY.EXE" "$dist"/*.mod "$work/ref/"
printf '\x00\x00\x00' > "$work/ZEPHY.CFG"   # stored choices: no first-run pickers
cd "$work"

# The walk: headless keys of each step, the seconds the window is given after them (a fade
# is 0.9 s, a slide up to 0.9 s, the closing slide and the credits' 1.7 s), and what it is.
steps=(
  "Space Space|0|the section menu"
  "Right|1|the menu's highlight moved right"
  "Enter|2|a list opened, its slide ended"
  "Enter|2|an article opened"
  "PgDn|1|the article scrolled a page"
  "Esc|2|back at the list"
  "Esc|2|back at the menu"
  "Left Down|1|the highlight on Miscellaneous Articles"
  "Enter|2|the Miscellaneous Articles list"
  "Down Down Down Down Down Down|1|the highlight on the picture"
  "Enter|3|the picture in mode 13h"
  "Esc|3|back at the list from the picture"
  "Esc|2|back at the menu from the list"
  "F2|1|the interface picker"
  "Down|1|the next design, shown live"
  "Enter|2|the menu in the chosen design"
  "F3|1|the font picker"
  "Down|1|the next font, loaded live"
  "Esc|1|the menu after the font picker"
  "F4|1|the song picker"
  "Down|1|the next song in the song picker"
  "Esc|1|the menu after the song picker, left with Esc"
  "F10|4|the credits after F10"
)

# The headless host's pictures first, each from the first run's choices (it stores them only
# when the walk leaves, so each run starts from the same three bytes).
keys=
for i in "${!steps[@]}"; do
  IFS='|' read -r add _ _ <<<"${steps[$i]}"
  keys="${keys:+$keys }$add"
  printf '\x00\x00\x00' > ref/ZEPHY.CFG
  (cd ref && reference "$bin" "$keys" "step$i.png") || { echo "the headless host failed at: $keys"; exit 1; }
done

# The window's names of the headless host's keys.
xkey() {
  case $1 in Enter) echo Return ;; Esc) echo Escape ;; PgDn) echo Page_Down ;; Space) echo space ;; *) echo "$1" ;; esac
}

# matches I WHAT: up to 10 screenshots half a second apart until one is the headless host's
# picture of step I; otherwise says which step and keeps both pictures.
matches() {
  local i=$1 what=$2 shot keep
  for _ in $(seq 10); do
    rm -f zephy[0-9][0-9][0-9].png zephy[0-9][0-9][0-9]-seen.png
    key ctrl+F5
    sleep 0.5
    for shot in zephy[0-9][0-9][0-9].png; do
      [[ -f $shot ]] && cmp -s "$shot" "ref/step$i.png" && { rm -f zephy[0-9][0-9][0-9].png zephy[0-9][0-9][0-9]-seen.png; return 0; }
    done
  done
  keep=$(mktemp -d "${TMPDIR:-/tmp}/zephy-walk-fail.XXXXXX")
  cp "ref/step$i.png" "$keep/headless.png"
  for shot in zephy[0-9][0-9][0-9].png; do [[ -f $shot ]] && cp "$shot" "$keep/window.png"; done
  if [[ -f $keep/window.png ]]; then
    echo "step $i ($what, keys: $keys_so_far): the window's screenshot differs from the headless host's; both kept in $keep"
  else
    echo "step $i ($what, keys: $keys_so_far): the window saved no screenshot; the headless host's kept in $keep"
  fi
  return 1
}

# fullscreen_and_back I WHAT: Alt+Enter twice leaves the picture of step I as it was.
fullscreen_and_back() {
  key alt+Return; sleep 1
  key alt+Return; sleep 1
  matches "$1" "$2, after Alt+Enter twice"
}

start_xvfb "$work"
DISPLAY=$display SDL_AUDIODRIVER=dummy ./ZEPHY.EXE >/dev/null 2>err.txt &
app=$!
keys_so_far="Space Space"
# Space until the menu shows: the opening and the start screen move on with it, and a Space
# dropped in a fade or ignored by the menu does no harm.
if ! to_menu ref/step0.png 30; then
  echo "step 0 (the section menu): the window never showed it; $(head -c 500 err.txt)"
  matches 0 "the section menu" || true
  exit 1
fi
echo "same frame: the section menu"
for i in $(seq 1 $((${#steps[@]} - 1))); do
  IFS='|' read -r add wait what <<<"${steps[$i]}"
  keys_so_far="$keys_so_far $add"
  for k in $add; do key "$(xkey "$k")"; sleep 0.2; done
  sleep "$wait"
  matches "$i" "$what" || exit 1
  echo "same frame: $what"
  case $i in
    4) fullscreen_and_back "$i" "$what" || exit 1; echo "same frame after Alt+Enter twice: $what" ;;
    10) fullscreen_and_back "$i" "$what" || exit 1; echo "same frame after Alt+Enter twice: $what" ;;
  esac
done

key space
if ! gone $app 5; then echo "the window did not end after a key at the credits"; exit 1; fi
rc=0; wait $app || rc=$?
app=
if [[ $rc != 0 ]]; then echo "the window ended with exit status $rc: $(head -c 500 err.txt)"; exit 1; fi
echo "the window ended with exit status 0 after the credits and a key"
# The choices changed on the way are kept as the headless host kept them after the same walk.
if ! cmp -s ZEPHY.CFG ref/ZEPHY.CFG; then
  echo "the window kept ZEPHY.CFG as $(od -An -tx1 ZEPHY.CFG), the headless host as $(od -An -tx1 ref/ZEPHY.CFG)"
  exit 1
fi
echo "ZEPHY.CFG kept as the headless host kept it: $(od -An -tx1 ZEPHY.CFG)"
exit 0
