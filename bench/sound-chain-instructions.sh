#!/usr/bin/env bash
# What one output sample costs the emulated PC, in instructions: zephy-mod renders song 1 for
# SECONDS (default 30) and for 1 s under callgrind, and the difference of the two totals,
# over the difference of the samples written, leaves out the fixed cost of starting up,
# loading the song and writing the file. Each sample is a timer interrupt delivered, the
# player's handler (two waits on the DSP's ready bit, the direct-DAC command and the sample
# written to its port, the end of interrupt) and the four voices mixed.
# Run after `make build` (or pass the build folder as $1); needs valgrind (scripts/setup.sh bench).
set -euo pipefail
cd "$(dirname "$0")/.."
source bench/lib.sh
build=${1:-build}
seconds=${SECONDS_PLAYED:-30}
mod=$build/bin/zephy-mod song=$build/dist/zephy1.mod
[[ -x $mod && -f $song ]] || { echo "sound-chain-instructions: $mod or $song is missing; run make build" >&2; exit 1; }
command -v valgrind >/dev/null || { echo "sound-chain-instructions: valgrind is not installed (scripts/setup.sh bench)" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# run SECONDS: "INSTRUCTIONS SAMPLES" of one render
run() {
  valgrind --tool=callgrind --callgrind-out-file="$work/cg.out" "$mod" "$song" --wav "$work/out.wav" --seconds "$1" \
    >/dev/null 2>"$work/log"
  local ir
  ir=$(sed -n 's/.*refs: *\([0-9,]*\).*/\1/p' "$work/log" | tr -d ,)
  echo "$ir $(( $(stat -c %s "$work/out.wav") - 44 ))"
}
read -r short_ir short_samples < <(run 1)
read -r long_ir long_samples < <(run "$seconds")
per=$(awk -v a="$long_ir" -v b="$short_ir" -v n="$long_samples" -v m="$short_samples" \
        'BEGIN { printf "%.1f\n", (a - b) / (n - m) }')
echo "zephy-mod zephy1.mod under callgrind: $short_ir instructions for 1 s ($short_samples samples)," \
     "$long_ir for $seconds s ($long_samples samples)"
echo "per output sample: ($long_ir - $short_ir) / ($long_samples - $short_samples) = $per instructions"
summary_row "zephy-mod instructions per output sample, zephy1.mod" "$per" "-" "-" "callgrind, $seconds s less 1 s"
summary_command "valgrind --tool=callgrind zephy-mod zephy1.mod --wav OUT --seconds $seconds, less the same for 1 s"
