#!/usr/bin/env bash
# The browser build's figures (download size, page load to first frame, and the whole
# browser's CPU with the page idle at the menu with music, beside the same song as a WAV
# looping in a plain <audio loop> page, the menu without music and a blank page, in headless
# chromium), then the desktop window's idle CPU for comparison (left out under bench/run.sh,
# which measures it itself). Usage: bench/web-figures.sh [SECONDS]  (run after `make web`;
# default 10 s a figure; WEB_RUNS, default 5, how many runs each median takes)
set -euo pipefail
cd "$(dirname "$0")/.."
source bench/lib.sh
seconds=${1:-10}
[[ -f build/web/zephy.wasm ]] || { echo "build/web is missing: run make web first" >&2; exit 1; }
[[ -x build/bin/zephy-mod && -f build/dist/zephy1.mod ]] || { echo "build/bin/zephy-mod is missing: run make build first" >&2; exit 1; }
echo "load average $(cut -d' ' -f1-3 /proc/loadavg), $(nproc) cores"

# The reference: song 1 as the player makes it (8-bit, 8 kHz), looping in an audio element
# once a key is pressed (a page may sound only after a gesture).
reference=$(mktemp -d)
log=$(mktemp)
trap 'rm -rf "$reference" "$log"' EXIT
build/bin/zephy-mod build/dist/zephy1.mod --wav "$reference/song.wav" >/dev/null
cat >"$reference/index.html" <<'PAGE'
<!doctype html>
<title>Song 1 in an audio element</title>
<audio src="song.wav" loop></audio>
<script>addEventListener('keydown', () => document.querySelector('audio').play());</script>
PAGE

node bench/web_figures.mjs build/web "$seconds" "$reference" | tee "$log"
read -r load music element silent blank < <(awk '$1 == "figures:" { print $3, $5, $7, $9, $11 }' "$log")
summary_row "web page CPU, menu with song 1 (<audio loop>)" "$music %" "$element %" "$(ratio "$music" "$element")"
summary_row "web page CPU, menu without music (blank page)" "$silent %" "$blank %" "$(ratio "$silent" "$blank")"
summary_row "web page load to first frame" "$load ms" "-" "-"
summary_command "bench/web-figures.sh $seconds: headless chromium, every process's /proc/PID/stat utime+stime" \
  "over $seconds s, median of ${WEB_RUNS:-5}; the reference loops zephy-mod zephy1.mod --wav in <audio loop>"

if [[ -z ${BENCH_SUMMARY:-} ]]; then
  echo "the desktop window, for comparison:"
  bench/idle-desktop.sh "$seconds"
fi
