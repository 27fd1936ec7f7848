#!/usr/bin/env bash
# Measures the desktop window's CPU use and peak memory while the magazine sits idle at its
# section menu with a song playing, under Xvfb: the figures the window must keep low (under
# 1% of a core, under 32 MB). Usage: bench/idle-desktop.sh [SECONDS]  (run after `make build`;
# SONG=1..5 picks the song, default 1)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-20}
song=${SONG:-1}
bin=$PWD/build/bin dist=$PWD/build/dist
[[ -x $dist/ZEPHY.EXE && -x $bin/zephy-headless ]] || { echo "build/dist/ZEPHY.EXE is missing: run make build first" >&2; exit 1; }
[[ $song =~ ^[1-5]$ && -f $dist/zephy$song.mod ]] || { echo "SONG must be 1 to 5, with build/dist/zephy$song.mod there" >&2; exit 1; }
source tests/window/lib.sh
for tool in Xvfb xdotool cmp; do command -v $tool >/dev/null || { echo "needs $tool (make setup installs it)" >&2; exit 1; }; done

# A scratch folder with stored choices (font 0, design 0, the song), so that no first-run
# pickers come up and the song starts with the menu.
work=$(mktemp -d)
app= xvfb=
trap 'kill $app $xvfb 2>/dev/null || true; rm -rf "$work"' EXIT
cp "$dist/ZEPHY.EXE" "$dist/zephy$song.mod" "$work/"
printf "\\x00\\x00\\x$(printf %02x "$song")" > "$work/ZEPHY.CFG"
cd "$work"

# What the menu looks like, and that the song does play there: the headless host's sound
# at the menu must not be silence (the DAC's rest is 80h).
"$bin/zephy-headless" --keys "Space Space wait:140" --png menu.png --wav menu.wav >/dev/null 2>&1 || [[ $? == 101 || $? == 100 ]]
if ! od -An -v -tx1 -j 44 menu.wav | awk '{ for (i = 1; i <= NF; ++i) if ($i != "80") sound = 1 } END { exit !sound }'; then
  echo "song $song plays nothing at the menu: nothing to measure" >&2; exit 1
fi

start_xvfb "$work"
DISPLAY=$display SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy} ./ZEPHY.EXE >/dev/null 2>&1 &
app=$!
# Space until the window shows the menu (a Space during a fade or a slide is dropped), then
# a moment for the last screenshot to be done with.
to_menu menu.png 30 || { echo "the window never reached the section menu" >&2; exit 1; }
sleep 1
ticks() { awk '{print $14 + $15}' /proc/$app/stat; }
hz=$(getconf CLK_TCK)
t0=$(ticks); sleep "$seconds"; t1=$(ticks)
peak=$(awk '/VmHWM/{print $2}' /proc/$app/status)
threads=$(awk '/Threads/{print $2}' /proc/$app/status)
awk -v t=$((t1 - t0)) -v hz=$hz -v s=$seconds -v peak=$peak -v th=$threads -v song=$song 'BEGIN {
  printf "idle at the menu with song %d playing, for %d s: %.2f%% of one core, peak memory %.1f MB, %d threads\n", song, s, 100 * t / hz / s, peak / 1024, th }'
