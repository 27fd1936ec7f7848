#!/usr/bin/env bash
# Runs every libFuzzer target of a fuzz build for a bounded time each and fails on the first
# crash or sanitizer report.
#   bash scripts/run-fuzzers.sh [BUILD_DIR]      (default build-fuzz; `make fuzz` calls it)
# FUZZ_SECONDS sets the time per target (default 30). Corpora are kept in BUILD_DIR/fuzz-corpus
# so that later runs start where earlier ones stopped; crash inputs land in BUILD_DIR/fuzz-crashes.
set -euo pipefail

build=${1:-build-fuzz}
seconds=${FUZZ_SECONDS:-30}
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
bin="$build/bin"
corpora="$build/fuzz-corpus"
crashes="$build/fuzz-crashes"
mkdir -p "$corpora" "$crashes"

targets=(index_loader_fuzz listing_fuzz plain_text_fuzz ansi_art_fuzz binary_text_fuzz xbin_fuzz cell_text_fuzz picture_fuzz
         manifest_fuzz module_player_fuzz)

# Seeds: the sample issue's own sources, and the issue inside the packed sample program.
seed() {
  local target=$1
  shift
  mkdir -p "$corpora/$target"
  for f in "$@"; do [[ -f $f ]] && cp -n "$f" "$corpora/$target/" 2>/dev/null || true; done
}
seed plain_text_fuzz "$root"/issue/articles/*.txt
seed ansi_art_fuzz "$root"/issue/art/*.ans
seed picture_fuzz "$root"/issue/pictures/*.png
seed manifest_fuzz "$root"/issue/manifest.toml
seed module_player_fuzz "$build"/dist/*.mod
mkdir -p "$corpora/index_loader_fuzz" "$corpora/listing_fuzz" "$corpora/binary_text_fuzz" "$corpora/xbin_fuzz"
packed="$build/dist/ZEPHY.EXE"
if [[ -f $packed && -x $bin/zephy-pack ]]; then
  offset=$("$bin/zephy-pack" list "$packed" | sed -n 's/.*issue at \([0-9]*\).*/\1/p' | head -n 1)
  if [[ -n $offset ]]; then
    tail -c +"$((offset + 1))" "$packed" >"$corpora/index_loader_fuzz/sample-issue"
    # A packed program in miniature: the stamp, saying the issue starts right behind it.
    { printf '\xd6Zephyrine:issu\xe5\x14\x00\x00\x00'; cat "$corpora/index_loader_fuzz/sample-issue"; } \
      >"$corpora/listing_fuzz/sample-packed"
  fi
fi

failed=()
for target in "${targets[@]}"; do
  if [[ ! -x $bin/$target ]]; then
    echo "run-fuzzers: $bin/$target is missing (configure with the fuzz preset and build first)" >&2
    exit 1
  fi
  echo "== $target: ${seconds}s"
  if ! "$bin/$target" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=2048 -print_final_stats=1 \
       -artifact_prefix="$crashes/$target-" "$corpora/$target" 2>"$build/$target.log"; then
    failed+=("$target")
    tail -n 40 "$build/$target.log" >&2
  else
    grep -E '^stat::(number_of_executed_units|peak_rss_mb)' "$build/$target.log" | tr '\n' ' '
    echo
  fi
done

if [[ ${#failed[@]} -gt 0 ]]; then
  echo "run-fuzzers: crashes or sanitizer reports in: ${failed[*]} (inputs in $crashes)" >&2
  exit 1
fi
echo "run-fuzzers: all ${#targets[@]} targets ran ${seconds}s each without a crash"
