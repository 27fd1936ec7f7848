#!/usr/bin/env bash
# The magazine's player against two other MOD players on each of the five songs: the CPU
# time and the peak memory that zephy-mod takes to render a song to a WAV (8,000 Hz, timer
# interrupts and DSP ports of the emulated PC included) beside openmpt123 and xmp rendering
# the same song at 8,000 Hz mono, each at its default interpolation and at its nearest
# (openmpt123 --filter 1, xmp -i nearest; zephy-mod's own mixing takes the nearest sample
# too). All render the song's whole length once, as openmpt123 reckons it. The runs
# alternate, so that all see the same machine; the median of RUNS (default 9, at least 5)
# each is taken. CPU comes from bash's time (to the millisecond), peak memory from GNU
# time's %M in runs of their own, so that GNU time's own start costs no CPU figure.
# A player that is not installed is left out with a line saying so (scripts/setup.sh bench
# installs xmp; openmpt123 comes with the build's packages).
# Run after `make build` (or pass the build folder as $1).
set -euo pipefail
cd "$(dirname "$0")/.."
source bench/lib.sh
build=${1:-build}
runs=${RUNS:-9}
((runs >= 5)) || runs=5
mod=$build/bin/zephy-mod
[[ -x $mod ]] || { echo "player-vs-openmpt: $mod is missing; run make build" >&2; exit 1; }
[[ -x /usr/bin/time ]] || { echo "player-vs-openmpt: GNU time is not installed (scripts/setup.sh bench)" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The references: a name, then the command with SONG and OUT where the song and the output go.
names=() commands=()
reference() {
  if command -v "${2%% *}" >/dev/null; then
    names+=("$1") commands+=("$2")
  else
    echo "player-vs-openmpt: ${2%% *} is not installed: \"$1\" left out (scripts/setup.sh bench installs it)"
  fi
}
reference 'openmpt123 --filter 1' 'openmpt123 --quiet --render --force --samplerate 8000 --channels 1 --filter 1 SONG'
reference 'openmpt123' 'openmpt123 --quiet --render --force --samplerate 8000 --channels 1 SONG'
reference 'xmp -i nearest' 'xmp --quiet --norc --nocmd --driver wav --output-file OUT --frequency 8000 --mono --interpolation nearest SONG'
reference 'xmp' 'xmp --quiet --norc --nocmd --driver wav --output-file OUT --frequency 8000 --mono SONG'
((${#names[@]})) || { echo "player-vs-openmpt: neither openmpt123 nor xmp is installed (scripts/setup.sh bench)" >&2; exit 1; }
command -v openmpt123 >/dev/null || { echo "player-vs-openmpt: openmpt123 gives the songs' lengths and is not installed" >&2; exit 1; }

ours_cmd='zephy-mod SONG --wav OUT --rate 8000 --seconds LEN'
echo "zephy-mod against other players, every song's whole length at 8,000 Hz, median of $runs runs each:"
echo "  ours:   $ours_cmd"
for i in "${!names[@]}"; do echo "  ${names[i]}: ${commands[i]}"; done
echo "  CPU by bash's time (user + system), peak memory by /usr/bin/time -f %M"
printf '%-11s %7s  %-22s | %9s %9s %6s | %8s %8s %6s\n' song seconds reference 'CPU ours' theirs ratio 'mem ours' theirs ratio
for n in 1 2 3 4 5; do
  song=$build/dist/zephy$n.mod
  [[ -f $song ]] || { echo "player-vs-openmpt: $song is missing; run make build" >&2; exit 1; }
  cp "$song" "$work/song$n.mod"
  # "Duration...: 01:47.520"
  seconds=$(openmpt123 --info "$work/song$n.mod" 2>/dev/null |
            awk '/^Duration/ { sub(/^[^:]*: */, ""); n = split($0, t, ":"); printf "%.3f\n", t[n - 1] * 60 + t[n] }')
  [[ -n $seconds ]] || { echo "player-vs-openmpt: openmpt123 gives no duration for $song" >&2; exit 1; }
  ours=("$mod" "$work/song$n.mod" --wav "$work/ours.wav" --rate 8000 --seconds "$seconds")
  : >"$work/cpu-ours" && : >"$work/mem-ours"
  for i in "${!names[@]}"; do : >"$work/cpu-$i" && : >"$work/mem-$i"; done
  for ((r = 0; r < runs; ++r)); do
    cpu_seconds "${ours[@]}" >>"$work/cpu-ours"
    peak_kb "${ours[@]}" >>"$work/mem-ours"
    for i in "${!names[@]}"; do
      c=${commands[i]//SONG/$work/song$n.mod}
      read -ra theirs <<<"${c//OUT/$work/theirs.wav}"
      cpu_seconds "${theirs[@]}" >>"$work/cpu-$i"
      peak_kb "${theirs[@]}" >>"$work/mem-$i"
    done
  done
  cpu_ours=$(median <"$work/cpu-ours")
  mem_ours=$(median <"$work/mem-ours" | awk '{ printf "%.1f", $1 / 1024 }')
  for i in "${!names[@]}"; do
    cpu_theirs=$(median <"$work/cpu-$i")
    mem_theirs=$(median <"$work/mem-$i" | awk '{ printf "%.1f", $1 / 1024 }')
    cpu_ratio=$(ratio "$cpu_ours" "$cpu_theirs") mem_ratio=$(ratio "$mem_ours" "$mem_theirs")
    printf '%-11s %7.2f  %-22s | %7.3f s %7.3f s %6s | %5s MB %5s MB %6s\n' "zephy$n.mod" "$seconds" "${names[i]}" \
      "$cpu_ours" "$cpu_theirs" "$cpu_ratio" "$mem_ours" "$mem_theirs" "$mem_ratio"
    summary_row "zephy-mod CPU, zephy$n.mod ($(printf %.0f "$seconds") s), vs ${names[i]}" "$cpu_ours s" "$cpu_theirs s" "$cpu_ratio"
    # Memory once a song, against the reference the CPU target names.
    ((i)) || summary_row "zephy-mod peak memory, zephy$n.mod, vs ${names[i]}" "$mem_ours MB" "$mem_theirs MB" "$mem_ratio"
  done
done
echo "ratio = zephy-mod / the other player (below 1: zephy-mod is cheaper)"
summary_command "$ours_cmd  vs  each reference above (median of $runs)"
