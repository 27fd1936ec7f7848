# Shared by the bench scripts (sourced, not run).

# Figures with a decimal point whatever the user's locale ($EPOCHREALTIME, printf, awk).
export LC_ALL=C

# The median of the numbers on standard input, one a line.
median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# CPU seconds (user + system, to the millisecond) of one command, its output thrown away.
cpu_seconds() {
  local TIMEFORMAT='%3U %3S' t
  t=$( { time "$@" >/dev/null 2>&1; } 2>&1 )
  awk -v t="$t" 'BEGIN { split(t, a, " "); printf "%.3f\n", a[1] + a[2] }'
}

# Peak resident memory in kB of one command (GNU time's %M), its output thrown away.
peak_kb() {
  local out
  out=$(mktemp)
  /usr/bin/time -f %M -o "$out" "$@" >/dev/null 2>&1 || true
  tail -n1 "$out"
  rm -f "$out"
}

# cpu_and_peak PID SECONDS: what a running process costs over SECONDS, as
# "PERCENT_OF_ONE_CORE PEAK_MB THREADS" (all its threads' CPU; its peak resident set).
cpu_and_peak() {
  local pid=$1 seconds=$2 t0 t1
  t0=$(awk '{ print $14 + $15 }' /proc/$pid/stat)
  sleep "$seconds"
  t1=$(awk '{ print $14 + $15 }' /proc/$pid/stat)
  awk -v t=$((t1 - t0)) -v hz="$(getconf CLK_TCK)" -v s="$seconds" \
      -v peak="$(awk '/^VmHWM/ { print $2 }' /proc/$pid/status)" \
      -v th="$(awk '/^Threads/ { print $2 }' /proc/$pid/status)" \
      'BEGIN { printf "%.2f %.1f %d\n", 100 * t / hz / s, peak / 1024, th }'
}

# ratio A B: A / B to two places, or "-" where B is nothing.
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0) printf "%.2f\n", a / b; else print "-" }'; }

# For bench/run.sh's summary table, when it set BENCH_SUMMARY: a row of figures
# (summary_row WHAT OURS REFERENCE RATIO [NOTE]) or the command that measured the rows above it.
summary_row() { [[ -z ${BENCH_SUMMARY:-} ]] || printf 'row\t%s\t%s\t%s\t%s\t%s\n' "$1" "$2" "$3" "$4" "${5:-}" >>"$BENCH_SUMMARY"; }
summary_command() { [[ -z ${BENCH_SUMMARY:-} ]] || printf 'cmd\t%s\n' "$*" >>"$BENCH_SUMMARY"; }
