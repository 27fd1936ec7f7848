#!/usr/bin/env bash
# A damaged article opened in the window ends it as it ends the headless host: the same exit
# status and the same message on standard error, given the same keys and files, and ZEPHY.CFG
# left byte for byte as it was. Each issue is built with `zephy-pack raw`: eight sections of one
# sound article, the ninth holding the damaged one, last in the file.
# Needs Xvfb and xdotool; without them it is skipped.
# Usage: damaged_article_test.sh BIN_DIR
set -euo pipefail
bin=$(cd "$1" && pwd)
source "$(cd "$(dirname "$0")" && pwd)/lib.sh"
need_tools Xvfb xdotool cmp

work=$(mktemp -d)
app= xvfb=
trap 'kill $app $xvfb 2>/dev/null || true; rm -rf "$work"' EXIT

# Little-endian N-byte VALUE; a 40-byte field; an index entry TITLE OFFSET LINES TYPE.
le() { local i; for ((i = 0; i < $1; i++)); do printf "\\x$(printf %02x $((($2 >> (8 * i)) & 255)))"; done; }
field() { printf '%s' "$1"; head -c $((40 - ${#1})) /dev/zero; }
entry() { field "$1"; field "The staff"; le 4 "$2"; le 2 "$3"; le 1 "$4"; }
# issue OFFSET LINES TYPE DATA_BYTES: the damaged article's entry and how many bytes of it the
# file holds (the sound articles' three lines of 80 come first, at offset 0).
issue() {
  local s
  for s in 1 2 3 4 5 6 7 8; do le 2 1; entry "Sound" 0 3 0; done
  le 2 1; entry "Damaged" "$1" "$2" "$3"
  for s in 0 1 2; do field "Sound line $s"; head -c 40 /dev/zero; done
  head -c "$4" /dev/zero | tr '\0' x
}

# NAME|OFFSET LINES TYPE DATA_BYTES|EXIT STATUS|MESSAGE, as the headless host's tests of the
# reader have them.
cases=(
  "cut short|240 10 0 799|8|Error reading data file."
  "an unknown type|240 1 7 160|8|Error reading data file."
  "an offset past the end of the file|1000000 1 0 80|8|Error reading data file."
  "an offset past 2 GiB|2147483648 1 0 80|7|Error seeking data file."
)
# The stored first choices (no pickers, no song): the menu in the first design, where Down and
# three Rights reach the ninth section.
menu_keys="Space Space"
steps=("Down" "Right" "Right" "Right" "Enter")
xkey() { case $1 in Enter) echo Return ;; *) echo "$1" ;; esac; }

start_xvfb "$work"
status=0
for c in "${cases[@]}"; do
  IFS='|' read -r name layout want_rc want_message <<<"$c"
  dir=$work/run
  rm -rf "$dir" "$work/ref" && mkdir "$dir" "$work/ref"
  issue $layout >"$work/issue.bin"
  "$bin/zephy-pack" raw "$work/issue.bin" -o "$dir/ZEPHY.EXE" --program "$bin/zephy" >/dev/null
  printf '\x00\x00\x00' >"$dir/ZEPHY.CFG"
  cp "$dir/ZEPHY.EXE" "$dir/ZEPHY.CFG" "$work/ref/"
  cp "$dir/ZEPHY.CFG" "$work/cfg.before"

  # The headless host: the pictures of each step on the way, and its end on the same keys.
  cd "$work/ref"
  keys=$menu_keys
  reference "$bin" "$keys" menu.png
  for i in "${!steps[@]}"; do
    keys="$keys ${steps[$i]}"
    reference "$bin" "$keys" "step$i.png"
  done
  headless_rc=0
  "$bin/zephy-headless" --keys "$keys Enter" >/dev/null 2>headless.err || headless_rc=$?
  cd "$dir"

  DISPLAY=$display SDL_AUDIODRIVER=dummy ./ZEPHY.EXE >/dev/null 2>"$work/window.err" &
  app=$!
  failed=
  if ! to_menu "$work/ref/menu.png" 30; then
    failed="the window never showed the section menu"
  else
    for i in "${!steps[@]}"; do
      key "$(xkey "${steps[$i]}")"
      shows "$work/ref/step$i.png" || { failed="the window did not follow the headless host after ${steps[$i]} (step $i)"; break; }
    done
  fi
  rc=0
  if [[ -n $failed ]]; then
    kill -KILL $app; wait $app || true
  else
    key Return
    if gone $app 10; then
      wait $app || rc=$?
    else
      failed="the window did not end"; kill -KILL $app; wait $app || true
    fi
  fi
  app=

  if [[ -n $failed ]]; then
    echo "FAIL $name: $failed"; status=1
  elif [[ $headless_rc != "$want_rc" || $(cat "$work/ref/headless.err") != "$want_message" ]]; then
    echo "FAIL $name: the headless host ended with $headless_rc, $(head -c 300 "$work/ref/headless.err"); wanted $want_rc, $want_message"
    status=1
  elif [[ $rc != "$headless_rc" ]] || ! cmp -s "$work/window.err" "$work/ref/headless.err"; then
    echo "FAIL $name: the window ended with $rc, standard error: $(head -c 300 "$work/window.err")"
    echo "     the headless host with $headless_rc, standard error: $(cat "$work/ref/headless.err")"
    status=1
  elif ! cmp -s ZEPHY.CFG "$work/cfg.before"; then
    echo "FAIL $name: ZEPHY.CFG changed to $(od -An -tx1 ZEPHY.CFG)"; status=1
  else
    echo "ok   $name: exit status $rc ($want_message), as the headless host; ZEPHY.CFG unchanged"
  fi
  cd "$work"
done
exit $status
