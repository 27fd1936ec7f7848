#!/usr/bin/env bash
# Ctrl+F5 in a folder that cannot be written: the window says so on standard error, in one
# line naming the file, and the magazine goes on (once the folder can be written again the
# next screenshot is saved, and the menu is reached and left as ever).
# The window runs as nobody where the test runs as root, since root writes anywhere; all it
# reads (the program, LeakSanitizer's suppressions in the sanitized build) is copied into the
# scratch folder first, as the checkout may be out of nobody's reach.
# Usage: screenshot_test.sh BIN_DIR DIST_DIR
set -euo pipefail
bin=$(cd "$1" && pwd) dist=$(cd "$2" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.sh"
need_tools Xvfb xdotool cmp

work=$(mktemp -d)
app= xvfb=
trap 'kill $app $xvfb 2>/dev/null || true; chmod -R u+w "$work" 2>/dev/null; rm -rf "$work"' EXIT
start_xvfb "$work"
folder=$work/magazine
mkdir "$folder" && cd "$folder"
cp "$dist/ZEPHY.EXE" .
printf '\x00\x00\x00' > ZEPHY.CFG
reference "$bin" "Space Space" "$work/menu.png"
rm -f ./*.png

run_as=()
if [[ $(id -u) == 0 ]]; then
  if ! command -v setpriv >/dev/null || ! id nobody >/dev/null 2>&1; then echo "skipped: no setpriv or no user nobody"; exit 77; fi
  run_as=(setpriv --reuid=nobody --regid="$(id -g nobody)" --clear-groups)
  chmod 755 "$work"
  chown -R root "$folder"
  cp "$lsan_supp" "$work/lsan.supp"
  chmod 644 "$work/lsan.supp"
  lsan_suppressions "$work/lsan.supp"
fi
chmod 555 "$folder"
chmod 755 ZEPHY.EXE
chmod 644 ZEPHY.CFG
# A scratch folder inside one that nobody cannot enter (TMPDIR so set) leaves no way to run.
if [[ ${#run_as[@]} != 0 ]] && ! "${run_as[@]}" test -x "$folder/ZEPHY.EXE" -a -r "$folder/ZEPHY.CFG" -a -r "$work/lsan.supp"; then
  echo "skipped: nobody cannot reach the scratch folder $work"; exit 77
fi

DISPLAY=$display SDL_AUDIODRIVER=dummy "${run_as[@]}" ./ZEPHY.EXE >"$work/out.txt" 2>"$work/err.txt" &
app=$!
if ! DISPLAY=$display timeout 15 xdotool search --sync --name Zephyrine >/dev/null; then
  echo "the window never opened: $(cat "$work/err.txt")"; exit 1
fi
sleep 0.5
key ctrl+F5
for _ in $(seq 50); do [[ -s $work/err.txt ]] && break; sleep 0.1; done

status=0
want="zephy: could not save the screenshot $folder/zephy001.png: cannot be created: permission denied"
if [[ $(cat "$work/err.txt") != "$want" ]]; then
  echo "expected on standard error: $want"
  echo "got: $(cat "$work/err.txt")"
  status=1
else
  echo "an unwritable folder is said: $(cat "$work/err.txt")"
fi
if compgen -G "$folder/zephy*" >/dev/null; then echo "something was left in the folder: $(ls "$folder")"; status=1; fi

# The magazine went on: with the folder writable the screenshots show it reach the menu.
chmod 777 "$folder"
if to_menu "$work/menu.png" 30; then
  echo "the magazine went on to the menu"
else
  echo "the window never showed the menu after the failed screenshot"; status=1
fi
key F10
sleep 3
key space
if gone $app 5; then
  rc=0; wait $app || rc=$?
  [[ $rc == 0 ]] || { echo "the quit ended with exit status $rc: $(tail -c 600 "$work/err.txt")"; status=1; }
else
  echo "the window did not end"; status=1
fi
app=
exit $status
