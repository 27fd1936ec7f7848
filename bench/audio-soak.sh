#!/usr/bin/env bash
# Plays the magazine's music in the window for a long time (default an hour) under Xvfb,
# with SDL's disk audio driver standing in for a sound card, and checks that the audio
# callback kept up the whole time: the samples written must match the time that passed.
# Usage: bench/audio-soak.sh [SECONDS] [SONG.mod]   (run after `make build`)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-3600}
dist=$PWD/build/dist
song=${2:-$dist/zephy1.mod}
[[ -x $dist/ZEPHY.EXE && -f $song ]] || { echo "needs build/dist/ZEPHY.EXE and a song: run make build" >&2; exit 1; }

work=$(mktemp -d)
trap 'kill $app $xvfb 2>/dev/null || true; rm -rf "$work"' EXIT
cp "$dist/ZEPHY.EXE" "$work/"
cp "$song" "$work/zephy1.mod"
printf '\x00\x00\x01' > "$work/ZEPHY.CFG"
display=:$((200 + RANDOM % 100))
Xvfb $display -screen 0 1280x1024x24 >/dev/null 2>&1 &
xvfb=$!
sleep 1
cd "$work"
rate=48000
DISPLAY=$display SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=$work/out.raw ./ZEPHY.EXE >/dev/null 2>&1 &
app=$!
sleep 2
DISPLAY=$display xdotool key space; sleep 1.5
DISPLAY=$display xdotool key space; sleep 1.5
start_bytes=$(stat -c %s out.raw); start=$(date +%s.%N)
t0=$(awk '{print $14 + $15}' /proc/$app/stat)
sleep "$seconds"
end_bytes=$(stat -c %s out.raw); end=$(date +%s.%N)
t1=$(awk '{print $14 + $15}' /proc/$app/stat)
peak=$(awk '/VmHWM/{print $2}' /proc/$app/status)
# The disk driver waits whole milliseconds between buffers, so it asks a little faster than
# real time; a callback that fell behind would leave fewer samples than time.
awk -v b=$((end_bytes - start_bytes)) -v s0=$start -v s1=$end -v r=$rate -v t=$((t1 - t0)) -v hz=$(getconf CLK_TCK) -v peak=$peak 'BEGIN {
  elapsed = s1 - s0; produced = b / 2 / r
  verdict = produced + 0.05 >= elapsed ? "kept up, no underrun" : "FELL BEHIND"
  printf "%.0f s of music: %.3f s of samples written (%s), %.2f%% of one core, peak memory %.1f MB\n",
         elapsed, produced, verdict, 100 * t / hz / elapsed, peak / 1024 }'
