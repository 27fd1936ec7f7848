#!/usr/bin/env bash
# The magazine's player against openmpt123 on each of the five songs: the CPU time that
# zephy-mod takes to render a song to a WAV (8,000 Hz, timer interrupts and DSP ports of
# the emulated PC included) beside openmpt123 rendering the same song at 8,000 Hz mono
# without interpolation. Both render the song's whole length once, as openmpt123 reckons
# it. The runs alternate, so that both see the same machine; the median of RUNS each is
# taken. Run after `make build` (or pass the build folder as $1).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
runs=${RUNS:-9}
mod=$build/bin/zephy-mod
[[ -x $mod ]] || { echo "player-vs-openmpt: $mod is missing; run make build" >&2; exit 1; }
command -v openmpt123 >/dev/null || { echo "player-vs-openmpt: openmpt123 is not installed (scripts/setup.sh)" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# CPU seconds (user + system) of one command, its output thrown away.
cpu() {
  local TIMEFORMAT='%3U %3S' t
  t=$( { time "$@" >/dev/null 2>&1; } 2>&1 )
  awk -v t="$t" 'BEGIN { split(t, a, " "); printf "%.3f\n", a[1] + a[2] }'
}

median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

printf '%-11s %8s %12s %12s %8s\n' song seconds zephy-mod openmpt123 ratio
for n in 1 2 3 4 5; do
  song=$build/dist/zephy$n.mod
  [[ -f $song ]] || { echo "player-vs-openmpt: $song is missing; run make build" >&2; exit 1; }
  cp "$song" "$work/song$n.mod"
  # "Duration...: 01:47.520"
  seconds=$(openmpt123 --info "$work/song$n.mod" 2>/dev/null |
            awk '/^Duration/ { sub(/^[^:]*: */, ""); n = split($0, t, ":"); printf "%.3f\n", t[n - 1] * 60 + t[n] }')
  [[ -n $seconds ]] || { echo "player-vs-openmpt: openmpt123 gives no duration for $song" >&2; exit 1; }
  : >"$work/ours" && : >"$work/theirs"
  for ((r = 0; r < runs; ++r)); do
    cpu "$mod" "$work/song$n.mod" --wav "$work/ours.wav" --rate 8000 --seconds "$seconds" >>"$work/ours"
    cpu openmpt123 --quiet --render --force --samplerate 8000 --channels 1 --filter 1 "$work/song$n.mod" >>"$work/theirs"
  done
  ours=$(median <"$work/ours")
  theirs=$(median <"$work/theirs")
  awk -v n="zephy$n.mod" -v s="$seconds" -v a="$ours" -v b="$theirs" \
    'BEGIN { printf "%-11s %8.2f %10.3f s %10.3f s %8.2f\n", n, s, a, b, (b > 0 ? a / b : 0) }'
done
echo "CPU seconds, median of $runs runs each; ratio = zephy-mod / openmpt123 (below 1: zephy-mod is cheaper)"
