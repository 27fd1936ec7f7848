#!/usr/bin/env bash
# Runs every libFuzzer target of a fuzz build for a bounded time (or number of executions)
# each, and fails on the first crash or sanitizer report.
#   bash scripts/run-fuzzers.sh [BUILD_DIR]      (default build-fuzz; `make fuzz` calls it)
# FUZZ_SECONDS   time per target (default 30)
# FUZZ_RUNS      executions per target instead, in all (a long run: FUZZ_RUNS=10000000)
# FUZZ_WORKERS   processes per target (default 1); they share the corpus and split FUZZ_RUNS
# FUZZ_TARGETS   the targets to run, separated by spaces (default: all)
# The seeds are written afresh by the build's fuzz_seeds (from the tests' fixtures, the sample
# issue's sources and the packed sample program) into BUILD_DIR/fuzz-seeds. What the fuzzers
# find is kept in BUILD_DIR/fuzz-corpus so that later runs start where earlier ones stopped;
# crash inputs land in BUILD_DIR/fuzz-crashes, logs in BUILD_DIR/fuzz-logs. At the end a
# table gives each target's executions, the edges (cov) and features (ft) its corpus reaches,
# and its time; it is also written to BUILD_DIR/fuzz-summary.md.
set -euo pipefail

build=${1:-build-fuzz}
build=$(cd "$build" && pwd)
seconds=${FUZZ_SECONDS:-30}
runs=${FUZZ_RUNS:-}
workers=${FUZZ_WORKERS:-1}
bin="$build/bin"
seeds="$build/fuzz-seeds"
corpora="$build/fuzz-corpus"
crashes="$build/fuzz-crashes"
logs="$build/fuzz-logs"
mkdir -p "$corpora" "$crashes" "$logs"
# One thread a worker: the picture converter's colour reduction would otherwise start a thread
# per core in every worker.
export OMP_NUM_THREADS=${OMP_NUM_THREADS:-1}

# Every target the build made: each is a program named *_fuzz in its bin/.
all_targets=()
for program in "$bin"/*_fuzz; do [[ -x $program ]] && all_targets+=("$(basename "$program")"); done
if [[ ${#all_targets[@]} == 0 ]]; then
  echo "run-fuzzers: no *_fuzz program in $bin (configure with the fuzz preset and build first)" >&2
  exit 1
fi
read -r -a targets <<<"${FUZZ_TARGETS:-${all_targets[*]}}"

for tool in fuzz_seeds "${targets[@]}"; do
  if [[ ! -x $bin/$tool ]]; then
    echo "run-fuzzers: $bin/$tool is missing (configure with the fuzz preset and build first)" >&2
    exit 1
  fi
done

rm -rf "$seeds"
"$bin/fuzz_seeds" "$seeds" "$build/dist/ZEPHY.EXE"
mkdir -p "$seeds/module_player_fuzz"
for f in "$build"/dist/*.mod; do [[ -f $f ]] && cp "$f" "$seeds/module_player_fuzz/"; done

if [[ -n $runs ]]; then
  per_worker=$(((runs + workers - 1) / workers))
  budget=(-runs="$per_worker")
  what="$runs executions"
else
  budget=(-max_total_time="$seconds")
  what="${seconds}s"
fi

summary="$build/fuzz-summary.md"
{
  echo "| target | executions | edges (cov) | of | features (ft) | time |"
  echo "|---|---:|---:|---:|---:|---:|"
} >"$summary"

failed=()
for target in "${targets[@]}"; do
  corpus="$corpora/$target"
  log="$logs/$target"
  mkdir -p "$corpus" "$seeds/$target"
  rm -rf "$log"
  mkdir -p "$log"
  echo "== $target: $what, $workers worker(s)"
  options=("${budget[@]}" -timeout=20 -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$crashes/$target-")
  start=$(date +%s)
  status=0
  if [[ $workers -gt 1 ]]; then
    # libFuzzer writes each job's output to fuzz-N.log in the folder it runs in.
    (cd "$log" && "$bin/$target" -jobs="$workers" -workers="$workers" "${options[@]}" "$corpus" "$seeds/$target" \
       >"$log/main.log" 2>&1) || status=$?
  else
    "$bin/$target" "${options[@]}" "$corpus" "$seeds/$target" >"$log/fuzz-0.log" 2>&1 || status=$?
  fi
  elapsed=$(($(date +%s) - start))
  if [[ $status -ne 0 ]] || grep -qE '^==[0-9]+==ERROR|^SUMMARY: (Address|Undefined|Leak)Sanitizer|deadly signal' "$log"/*.log; then
    failed+=("$target")
    for f in "$log"/fuzz-*.log; do grep -qE 'ERROR|SUMMARY' "$f" && tail -n 40 "$f" >&2; done
    continue
  fi
  executions=$(cat "$log"/fuzz-*.log | sed -n 's/^stat::number_of_executed_units: *//p' | awk '{ s += $1 } END { print s + 0 }')
  # What the corpus reaches, measured once over it all, whatever the number of workers.
  "$bin/$target" -runs=0 "$corpus" "$seeds/$target" >"$log/reach.log" 2>&1 || true
  reach=$(grep -m1 INITED "$log/reach.log" || true)
  cov=$(sed -n 's/.* cov: \([0-9]*\).*/\1/p' <<<"$reach")
  ft=$(sed -n 's/.* ft: \([0-9]*\).*/\1/p' <<<"$reach")
  # The edges instrumented, reached or not.
  edges=$(sed -n 's/^INFO: Loaded 1 modules *(\([0-9]*\) inline 8-bit counters.*/\1/p' "$log/reach.log" | head -n 1)
  echo "   $executions executions, cov $cov of $edges, ft $ft, ${elapsed}s"
  echo "| $target | $executions | $cov | $edges | $ft | ${elapsed}s |" >>"$summary"
done

echo
cat "$summary"
if [[ ${#failed[@]} -gt 0 ]]; then
  echo "run-fuzzers: crashes or sanitizer reports in: ${failed[*]} (inputs in $crashes, logs in $logs)" >&2
  exit 1
fi
echo "run-fuzzers: all ${#targets[@]} targets ran ($what each) without a crash"
