#!/usr/bin/env bash
# Every benchmark in one run, then one table of what they measured: the frame renderer and
# the player (Google Benchmark), zephy-mod against openmpt123, the instructions an output
# sample costs the emulated PC (callgrind), the start-up to the first frame, the window's CPU
# and memory against DOSBox's under Xvfb, zephy-pack's memory and CPU, and, where `make web`
# has built the page and chromium is there, the page's CPU against the song in <audio>.
# Run by `make bench`,
# after the build and `scripts/setup.sh bench`. IDLE_SECONDS (default 10) is how long each
# window figure is measured; RUNS (default 9) how many runs each median takes.
set -euo pipefail
cd "$(dirname "$0")/.."
source bench/lib.sh
started=$EPOCHREALTIME
export BENCH_SUMMARY
BENCH_SUMMARY=$(mktemp)
csv=$(mktemp)
trap 'rm -f "$BENCH_SUMMARY" "$csv"' EXIT

echo "Zephyrine benchmarks, $(git log -1 --format='%h %cs' 2>/dev/null || echo 'no git'), $(nproc) cores," \
     "load average $(cut -d' ' -f1-3 /proc/loadavg)"

echo
echo "== bench/player-vs-openmpt.sh"
bench/player-vs-openmpt.sh
echo
echo "== bench/sound-chain-instructions.sh"
bench/sound-chain-instructions.sh
echo
echo "== bench/startup.sh"
bench/startup.sh
echo
echo "== bench/idle-desktop.sh ${IDLE_SECONDS:-10}"
bench/idle-desktop.sh "${IDLE_SECONDS:-10}"
echo
echo "== bench/fade-desktop.sh"
bench/fade-desktop.sh
echo
echo "== bench/pack-figures.sh"
bench/pack-figures.sh
echo
if [[ -f build/web/zephy.wasm ]] && { [[ -n ${CHROMIUM:-} ]] || command -v chromium >/dev/null; }; then
  echo "== bench/web-figures.sh ${IDLE_SECONDS:-10}"
  bench/web-figures.sh "${IDLE_SECONDS:-10}"
else
  echo "== bench/web-figures.sh: left out (no build/web: make web builds it and installs chromium)"
fi

# Google Benchmark's own lines (the machine's description, which it writes on standard error,
# is left out); each benchmark's CPU time per iteration and counters go into the table.
for b in build/bin/*_bench; do
  [[ -x $b ]] || continue
  echo
  echo "== $b"
  "$b" --benchmark_out="$csv" --benchmark_out_format=csv 2>/dev/null
  awk -F, -v bench="${b##*/}" '
    function short(v) {
      if (v >= 1e9) return sprintf("%.4gG", v / 1e9)
      if (v >= 1e6) return sprintf("%.4gM", v / 1e6)
      if (v >= 1e4) return sprintf("%.4gk", v / 1e3)
      return sprintf("%.4g", v)
    }
    function duration(v, unit,   ns) {
      ns = v * (unit == "s" ? 1e9 : unit == "ms" ? 1e6 : unit == "us" ? 1e3 : 1)
      if (ns >= 1e9) return sprintf("%.3g s", ns / 1e9)
      if (ns >= 1e6) return sprintf("%.3g ms", ns / 1e6)
      if (ns >= 1e3) return sprintf("%.3g us", ns / 1e3)
      return sprintf("%.3g ns", ns)
    }
    /^name,/ { for (i = 11; i <= NF; ++i) { c = $i; gsub(/"/, "", c); counter[i] = c }; table = 1; next }
    table && $9 == "" {
      name = $1; gsub(/"/, "", name); note = ""
      for (i = 11; i <= NF; ++i) if ($i != "") note = note (note == "" ? "" : " ") counter[i] "=" short($i)
      printf "row\t%s %s\t%s\t-\t-\t%s\n", bench, name, duration($4, $5), note
    }' "$csv" >>"$BENCH_SUMMARY"
  summary_command "$b (CPU time per iteration)"
done

echo
echo "== Summary (ratio = Zephyrine / reference; below 1: Zephyrine is cheaper)"
awk -F'\t' '
  BEGIN { printf "%-50s %12s %12s %6s\n", "measure", "Zephyrine", "reference", "ratio" }
  $1 == "row" { printf "%-50s %12s %12s %6s%s\n", $2, $3, $4, $5, $6 == "" ? "" : "  " $6 }
  $1 == "cmd" { print "    $ " $2 }' "$BENCH_SUMMARY"
awk -v a="$started" -v b="$EPOCHREALTIME" 'BEGIN { printf "(the whole run took %.0f s)\n", b - a }'
