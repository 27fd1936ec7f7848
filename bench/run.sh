#!/usr/bin/env bash
# Every benchmark: the frame renderer, the player, the window's idle CPU and memory, and
# its CPU during a fade and a slide.
set -euo pipefail
cd "$(dirname "$0")/.."
for b in build/bin/*_bench; do [[ -x $b ]] && "$b"; done
[[ -x bench/player-vs-openmpt.sh ]] && bench/player-vs-openmpt.sh
bench/idle-desktop.sh "${IDLE_SECONDS:-20}"
bench/fade-desktop.sh
