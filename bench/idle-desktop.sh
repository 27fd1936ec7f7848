#!/usr/bin/env bash
# Measures the desktop window's CPU use and peak memory while the magazine sits idle at its
# section menu, under Xvfb: the figures the window must keep low (under 1% of a core, under
# 32 MB). Usage: bench/idle-desktop.sh [SECONDS]  (run after `make build`)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-20}
dist=$PWD/build/dist
[[ -x $dist/ZEPHY.EXE ]] || { echo "build/dist/ZEPHY.EXE is missing: run make build first" >&2; exit 1; }
for tool in Xvfb xdotool; do command -v $tool >/dev/null || { echo "needs $tool (make setup installs it)" >&2; exit 1; }; done

work=$(mktemp -d)
trap 'kill $app $xvfb 2>/dev/null || true; rm -rf "$work"' EXIT
cp "$dist"/* "$work"/
# Stored choices: font 0, design 0, song ${SONG:-1}; a missing song just plays nothing.
printf "\\x00\\x00\\x$(printf %02x "${SONG:-1}")" > "$work/ZEPHY.CFG"

# Xvfb picks a free display itself and says which.
exec {fd}>"$work/display"
Xvfb -displayfd $fd -screen 0 1280x1024x24 >/dev/null 2>&1 &
xvfb=$!
for _ in $(seq 100); do [[ -s $work/display ]] && break; sleep 0.05; done
display=:$(head -n1 "$work/display")
cd "$work"
DISPLAY=$display SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy} ./ZEPHY.EXE >/dev/null 2>&1 &
app=$!
sleep 2
DISPLAY=$display xdotool key space; sleep 1.5   # end the opening picture
DISPLAY=$display xdotool key space; sleep 1.5   # end the start screen: the menu
ticks() { awk '{print $14 + $15}' /proc/$app/stat; }
hz=$(getconf CLK_TCK)
t0=$(ticks); sleep "$seconds"; t1=$(ticks)
peak=$(awk '/VmHWM/{print $2}' /proc/$app/status)
threads=$(awk '/Threads/{print $2}' /proc/$app/status)
awk -v t=$((t1 - t0)) -v hz=$hz -v s=$seconds -v peak=$peak -v th=$threads 'BEGIN {
  printf "idle at the menu for %d s: %.2f%% of one core, peak memory %.1f MB, %d threads\n", s, 100 * t / hz / s, peak / 1024, th }'
