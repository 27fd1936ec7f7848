#!/usr/bin/env bash
# The magazine's player against openmpt123 on the same song, in the same run: how many
# times faster than real time each renders it. Run after `make build` (or pass the build
# folder as $1).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
bench=$build/bin/player_bench
[[ -x $bench ]] || { echo "player-vs-openmpt: $bench is missing; build with ZEPHY_BENCH on" >&2; exit 1; }
command -v openmpt123 >/dev/null || { echo "player-vs-openmpt: openmpt123 is not installed" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$bench" --write-song "$work/bench.mod"
seconds=$("$bench" --song-seconds)

ours=$("$bench" --benchmark_filter=BM_PlayerOnTheEmulatedPc --benchmark_min_time=1 \
         --benchmark_format=json 2>/dev/null |
       python3 -c 'import json,sys; print(json.load(sys.stdin)["benchmarks"][0]["realtime_factor"])')

# openmpt123 renders the song once through to a file; the best of three runs is taken, as
# Google Benchmark takes the mean of many for ours.
openmpt_factor() {
  local best=0 t0 t1 factor
  for _ in 1 2 3; do
    rm -f "$work/bench.mod.wav"
    t0=$(date +%s%N)
    openmpt123 --quiet --render --force "$@" "$work/bench.mod" >/dev/null 2>&1
    t1=$(date +%s%N)
    factor=$(python3 -c "print($seconds / (($t1 - $t0) / 1e9))")
    best=$(python3 -c "print(max($best, $factor))")
  done
  echo "$best"
}
theirs_default=$(openmpt_factor)
theirs_like_ours=$(openmpt_factor --samplerate 8000 --channels 1 --no-float --filter 1)

printf 'Song: %s s, four channels (the bench tune of player_bench)\n' "$seconds"
printf '  zephy player (8,000 Hz mono, timer interrupt, DSP ports):  %8.0fx real time\n' "$ours"
printf '  openmpt123 at its defaults (48 kHz stereo, 8-tap filter):   %8.0fx real time\n' "$theirs_default"
printf '  openmpt123 at 8,000 Hz mono, no interpolation:             %8.0fx real time\n' "$theirs_like_ours"
