#!/usr/bin/env bash
# Every way out of the window ends it at once with exit status 0, every time: F10 then a key
# at the credits, and SIGTERM at the idle section menu (which closes the window as its close
# button does: nothing changed, so ZEPHY.CFG is left as it was). Quits race with the window's
# teardown and a signal with the event loop's sleep, so each is done many times, in lanes
# that run side by side, each on an Xvfb of its own; one lane has an audio device (SDL's
# dummy) and one has none (the timer on a thread of its own), as the two ways down differ.
# Usage: quit_loop_test.sh BIN_DIR DIST_DIR [ROUNDS]   (ROUNDS per lane, default 15)
set -euo pipefail
bin=$(cd "$1" && pwd) dist=$(cd "$2" && pwd) rounds=${3:-15}
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.sh"
need_tools Xvfb xdotool cmp

work=$(mktemp -d)
lanes=()
trap 'kill "${lanes[@]}" 2>/dev/null || true; wait; rm -rf "$work"' EXIT

# lane NAME AUDIO_DRIVER [SAID]: ROUNDS quits by key and ROUNDS by SIGTERM, standard error
# holding SAID alone (nothing, with a sound device); prints one line a failure and a summary,
# and exits 1 on any failure.
lane() {
  local name=$1 audio=$2 said=${3:-} dir=$work/$1 failed=0 round how rc
  app= xvfb=   # for the trap: this runs in a subshell of its own
  mkdir -p "$dir" && cd "$dir"
  trap 'kill $app $xvfb 2>/dev/null || true' EXIT
  cp "$dist/ZEPHY.EXE" "$dist/zephy1.mod" .
  printf '\x00\x00\x01' > ZEPHY.CFG   # stored choices, song 1: no pickers, music at the menu
  reference "$bin" "Space Space" menu.png
  start_xvfb "$dir"
  for round in $(seq "$rounds"); do
    for how in key term; do
      DISPLAY=$display SDL_AUDIODRIVER=$audio ./ZEPHY.EXE >/dev/null 2>err.txt &
      app=$!
      if ! to_menu menu.png 30; then
        kill -KILL $app 2>/dev/null || true
        rc=0; wait $app || rc=$?
        echo "$name round $round ($how): the window never showed the section menu (exit status $rc): $(head -c 2000 err.txt)"
        failed=1; continue
      fi
      if [[ $how == key ]]; then
        key F10
        sleep 3   # the closing slide and the credits' slide, 1.7 s
        key space
      else
        kill -TERM $app
      fi
      if ! gone $app 5; then
        echo "$name round $round ($how): the window did not end within 5 s"
        kill -KILL $app 2>/dev/null || true; wait $app || true; failed=1; continue
      fi
      rc=0; wait $app || rc=$?
      if [[ $rc != 0 || $(cat err.txt) != "$said" ]]; then
        echo "$name round $round ($how): exit status $rc, standard error: $(head -c 300 err.txt)"
        failed=1
      fi
      if [[ $(od -An -tx1 ZEPHY.CFG | tr -d ' \n') != 000001 ]]; then
        echo "$name round $round ($how): ZEPHY.CFG changed to $(od -An -tx1 ZEPHY.CFG)"
        printf '\x00\x00\x01' > ZEPHY.CFG; failed=1
      fi
    done
  done
  [[ $failed == 0 ]] && echo "$name: $rounds quits by F10 and a key, $rounds by SIGTERM at the menu: all exit 0"
  return $failed
}

( lane audio dummy ) & lanes+=($!)
( lane silent none "zephy: no sound device; playing silently" ) & lanes+=($!)
# A lane that could not start Xvfb skips (77); any failure fails the whole.
status=0
for l in "${lanes[@]}"; do
  rc=0; wait "$l" || rc=$?
  if [[ $rc == 77 ]]; then [[ $status == 0 ]] && status=77; elif [[ $rc != 0 ]]; then status=1; fi
done
lanes=()
exit $status
