#!/usr/bin/env bash
# The browser build's figures (download size, page load to first frame, idle CPU at the
# menu with music in headless chromium) beside the desktop window's idle CPU, in one run.
# Usage: bench/web-figures.sh [SECONDS]  (run after `make web`)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-10}
[[ -f build/web/zephy.wasm ]] || { echo "build/web is missing: run make web first" >&2; exit 1; }
node bench/web_figures.mjs build/web "$seconds"
echo "the desktop window, for comparison:"
bench/idle-desktop.sh "$seconds"
