#!/usr/bin/env bash
# With no display the window says so in its own one line, exit status 1, and nothing of the
# video drivers' probing comes before it (Wayland's "XDG_RUNTIME_DIR is invalid or not set").
# Usage: no_display_test.sh DIST_DIR
set -uo pipefail
dist=$(cd "$1" && pwd)
source "$(cd "$(dirname "$0")" && pwd)/lib.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$dist/ZEPHY.EXE" "$work/"
cd "$work"
status=0
# No display at all; then a runtime dir that is not there; then an X display nobody serves.
for case in "-u XDG_RUNTIME_DIR" "XDG_RUNTIME_DIR=$work/missing" "-u XDG_RUNTIME_DIR DISPLAY=:9999"; do
  rc=0
  env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER $case ./ZEPHY.EXE >out.txt 2>err.txt </dev/null || rc=$?
  lines=$(wc -l <err.txt)
  if [[ $rc != 1 || $lines != 1 || $(cat err.txt) != "zephy: no display to open a window on"* || -s out.txt ]]; then
    echo "with env $case: exit status $rc, standard error:"; cat err.txt; status=1
  else
    echo "with env $case: $(cat err.txt)"
  fi
done
exit $status
