#!/usr/bin/env bash
# End to end: damaged issue bytes packed with `zephy-pack raw` stop the magazine at start with
# the right message and exit code, run by the headless host as a reader would start it.
#   raw_issues_start.sh ZEPHY_PACK ZEPHY ZEPHY_HEADLESS
set -euo pipefail
pack=$1 program=$2 headless=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

# expect NAME EXIT_CODE MESSAGE [KEYS]: packs $work/issue.bin and starts the magazine on it,
# typing KEYS.
expect() {
  local name=$1 code=$2 message=$3 keys=${4:-} rc=0
  rm -rf "$work/run" && mkdir "$work/run"
  if [[ $name != missing-program-file ]]; then
    "$pack" raw "$work/issue.bin" -o "$work/run/ZEPHY.EXE" --program "$program" >/dev/null
  fi
  (cd "$work/run" && "$headless" --keys "$keys" --max-frames 2000 2>"$work/stderr" >/dev/null) || rc=$?
  if [[ $rc -ne $code || $(cat "$work/stderr") != "$message" ]]; then
    echo "FAIL $name: exit $rc, wanted $code; stderr: $(cat "$work/stderr")" >&2
    failures=$((failures + 1))
  else
    echo "ok   $name: exit $rc ${message:+($message)}"
  fi
}

counts() { for c in "$@"; do printf "\\x$(printf %02x $((c & 255)))\\x$(printf %02x $(((c >> 8) & 255)))"; done; }

: >"$work/issue.bin"
expect missing-program-file 12 "Error opening index file."
expect empty-issue 2 "Error reading index file."
counts 0 0 65 >"$work/issue.bin"
expect count-65 4 "Invalid index file."
counts 0 -1 >"$work/issue.bin"
expect count-minus-1 4 "Invalid index file."
{ counts 2; head -c 100 /dev/zero; } >"$work/issue.bin"
expect ends-inside-a-block 2 "Error reading index file."
counts 0 0 0 0 0 0 0 0 >"$work/issue.bin"
expect ends-before-block-8 2 "Error reading index file."

# An index with no article in any section loads; choosing a section stops the magazine, as
# `list` says it would.
counts 0 0 0 0 0 0 0 0 0 >"$work/issue.bin"
# The opening picture and the start screen, the first run's three pickers, then section 0.
expect empty-section-chosen 11 "Invalid section." "Space Space Enter Enter Enter Enter"
listed=$("$pack" list "$work/run/ZEPHY.EXE" || true)
if [[ $listed != *"problem: section 0: no article: choosing it, the magazine stops with error 11 (Invalid section.)"* ]]; then
  echo "FAIL list of empty sections: $listed" >&2
  failures=$((failures + 1))
fi

[[ $failures -eq 0 ]]
