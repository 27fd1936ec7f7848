#!/usr/bin/env bash
# With no display the window says so in its own one line, exit status 1, and nothing of the
# video drivers' probing comes before it (Wayland's "XDG_RUNTIME_DIR is invalid or not set").
# Usage: no_display_test.sh DIST_DIR
set -uo pipefail
dist=$(cd "$1" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.sh"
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
# make run with no display: the window runs under Xvfb, and says so with what to do instead
# (xvfb-run stood in for here, so that nothing starts).
mkdir stub && printf '#!/bin/sh\necho "xvfb-run $*"\n' > stub/xvfb-run && chmod +x stub/xvfb-run
out=$(env -u DISPLAY -u WAYLAND_DISPLAY PATH="$work/stub:$PATH" bash "$here/../../scripts/run.sh" "$work" 2>&1) || true
for said in "runs unseen under Xvfb; Ctrl+C ends it" "scripts/screenshots.sh" "http://127.0.0.1:8000/" "xvfb-run -a"; do
  [[ $out == *"$said"* ]] || { echo "make run with no display did not say '$said': $out"; status=1; }
done
[[ $status == 0 ]] && echo "make run with no display: $(head -n1 <<<"$out")"
exit $status
