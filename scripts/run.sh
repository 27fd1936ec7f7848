#!/usr/bin/env bash
# make run: the magazine in a window from DIST (build/dist), the folder a reader gets. With no
# display the window still runs, under Xvfb, where no one sees it: it says so, and what shows
# the magazine instead.
# Usage: run.sh DIST
set -euo pipefail
cd "$1"
if [[ -n ${DISPLAY:-}${WAYLAND_DISPLAY:-} ]]; then exec ./ZEPHY.EXE; fi
echo "No display here: the window runs unseen under Xvfb; Ctrl+C ends it."
echo "To see the magazine instead:"
echo "  screenshots of every screen:  scripts/screenshots.sh  (PNGs in build/screenshots/)"
echo "  in a browser:  make web && python3 -m http.server --bind 127.0.0.1 -d build/web 8000, then open http://127.0.0.1:8000/"
exec xvfb-run -a -s "-screen 0 1280x1024x24" ./ZEPHY.EXE
