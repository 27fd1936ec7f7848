#!/usr/bin/env bash
# The magazine's player against openmpt123 on each of the five songs: the CPU time and the
# peak memory that zephy-mod takes to render a song to a WAV (8,000 Hz, timer interrupts and
# DSP ports of the emulated PC included) beside openmpt123 rendering the same song at
# 8,000 Hz mono without interpolation. Both render the song's whole length once, as
# openmpt123 reckons it. The runs alternate, so that both see the same machine; the median
# of RUNS each is taken. CPU comes from bash's time (to the millisecond), peak memory from
# GNU time's %M in runs of their own, so that GNU time's own start costs no CPU figure.
# Run after `make build` (or pass the build folder as $1).
set -euo pipefail
cd "$(dirname "$0")/.."
source bench/lib.sh
build=${1:-build}
runs=${RUNS:-9}
mod=$build/bin/zephy-mod
[[ -x $mod ]] || { echo "player-vs-openmpt: $mod is missing; run make build" >&2; exit 1; }
command -v openmpt123 >/dev/null || { echo "player-vs-openmpt: openmpt123 is not installed (scripts/setup.sh)" >&2; exit 1; }
[[ -x /usr/bin/time ]] || { echo "player-vs-openmpt: GNU time is not installed (scripts/setup.sh bench)" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

ours_cmd='zephy-mod SONG --wav OUT --rate 8000 --seconds LEN'
theirs_cmd='openmpt123 --quiet --render --force --samplerate 8000 --channels 1 --filter 1 SONG'
echo "zephy-mod against openmpt123, every song's whole length at 8,000 Hz, median of $runs runs each:"
echo "  ours:   $ours_cmd"
echo "  theirs: $theirs_cmd"
echo "  CPU by bash's time (user + system), peak memory by /usr/bin/time -f %M"
printf '%-11s %7s | %9s %9s %6s | %9s %9s %6s\n' song seconds 'CPU ours' theirs ratio 'mem ours' theirs ratio
for n in 1 2 3 4 5; do
  song=$build/dist/zephy$n.mod
  [[ -f $song ]] || { echo "player-vs-openmpt: $song is missing; run make build" >&2; exit 1; }
  cp "$song" "$work/song$n.mod"
  # "Duration...: 01:47.520"
  seconds=$(openmpt123 --info "$work/song$n.mod" 2>/dev/null |
            awk '/^Duration/ { sub(/^[^:]*: */, ""); n = split($0, t, ":"); printf "%.3f\n", t[n - 1] * 60 + t[n] }')
  [[ -n $seconds ]] || { echo "player-vs-openmpt: openmpt123 gives no duration for $song" >&2; exit 1; }
  ours=("$mod" "$work/song$n.mod" --wav "$work/ours.wav" --rate 8000 --seconds "$seconds")
  theirs=(openmpt123 --quiet --render --force --samplerate 8000 --channels 1 --filter 1 "$work/song$n.mod")
  : >"$work/cpu-ours" && : >"$work/cpu-theirs" && : >"$work/mem-ours" && : >"$work/mem-theirs"
  for ((r = 0; r < runs; ++r)); do
    cpu_seconds "${ours[@]}" >>"$work/cpu-ours"
    cpu_seconds "${theirs[@]}" >>"$work/cpu-theirs"
    peak_kb "${ours[@]}" >>"$work/mem-ours"
    peak_kb "${theirs[@]}" >>"$work/mem-theirs"
  done
  cpu_ours=$(median <"$work/cpu-ours") cpu_theirs=$(median <"$work/cpu-theirs")
  mem_ours=$(median <"$work/mem-ours" | awk '{ printf "%.1f", $1 / 1024 }')
  mem_theirs=$(median <"$work/mem-theirs" | awk '{ printf "%.1f", $1 / 1024 }')
  cpu_ratio=$(ratio "$cpu_ours" "$cpu_theirs") mem_ratio=$(ratio "$mem_ours" "$mem_theirs")
  printf '%-11s %7.2f | %7.3f s %7.3f s %6s | %6s MB %6s MB %6s\n' "zephy$n.mod" "$seconds" \
    "$cpu_ours" "$cpu_theirs" "$cpu_ratio" "$mem_ours" "$mem_theirs" "$mem_ratio"
  summary_row "zephy-mod CPU, zephy$n.mod ($(printf %.0f "$seconds") s)" "$cpu_ours s" "$cpu_theirs s" "$cpu_ratio"
  summary_row "zephy-mod peak memory, zephy$n.mod" "$mem_ours MB" "$mem_theirs MB" "$mem_ratio"
done
echo "ratio = zephy-mod / openmpt123 (below 1: zephy-mod is cheaper)"
summary_command "$ours_cmd  vs  $theirs_cmd (median of $runs)"
