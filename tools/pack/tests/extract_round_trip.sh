#!/usr/bin/env bash
# End to end through the real programs: the sample issue extracted, built again and compared
# byte for byte with build/dist/ZEPHY.EXE; extracting the rebuilt one gives the same sources; a
# damaged copy is extracted as far as it reads, exits 1 and writes only into its folder.
#   extract_round_trip.sh ZEPHY_PACK ZEPHY DIST_ZEPHY_EXE
set -euo pipefail
pack=$1 program=$2 dist=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL $*" >&2; failures=$((failures + 1)); }
ok() { echo "ok   $*"; }

mkdir "$work/first" "$work/again"
cp "$dist" "$work/first/ZEPHY.EXE"
if "$pack" extract "$work/first/ZEPHY.EXE" "$work/first/sources" >"$work/out" 2>"$work/err" && [[ ! -s $work/err ]]; then
  ok "extract the sample issue: $(tail -n 1 "$work/out")"
else
  fail "extract the sample issue: $(cat "$work/err")"
fi
"$pack" build "$work/first/sources/issue.toml" -o "$work/again/ZEPHY.EXE" --program "$program" >/dev/null
if cmp -s "$dist" "$work/again/ZEPHY.EXE"; then ok "built again, byte for byte the same"; else fail "built again, differs"; fi

"$pack" extract "$work/again/ZEPHY.EXE" "$work/again/sources" >/dev/null
if diff -r "$work/first/sources" "$work/again/sources" >"$work/diff"; then
  ok "the rebuilt issue extracts to the same sources"
else
  fail "the rebuilt issue extracts to other sources: $(head -n 5 "$work/diff")"
fi

# An issue cut short inside its last article: the rest is extracted, and the fault named.
mkdir "$work/cut"
head -c $(($(stat -c %s "$dist") - 1000)) "$dist" >"$work/cut/ZEPHY.EXE"
before=$(find "$work" | sort)
rc=0
"$pack" extract "$work/cut/ZEPHY.EXE" "$work/cut/sources" >/dev/null 2>"$work/err" || rc=$?
if [[ $rc -eq 1 && $(cat "$work/err") == *"entry "*"reach past the end of the file"* &&
      $(cat "$work/err") == *"is damaged; wrote what could be read"* && -f $work/cut/sources/issue.toml &&
      $(grep -c "^  file = " "$work/cut/sources/issue.toml") -eq 63 ]]; then
  ok "a cut issue: exit $rc, $(head -n 1 "$work/err")"
else
  fail "a cut issue: exit $rc; $(cat "$work/err")"
fi
outside=$(comm -13 <(echo "$before") <(find "$work" | sort) | grep -v "^$work/cut/sources" || true)
[[ -z $outside ]] || fail "a cut issue wrote outside its folder: $outside"

# A folder that holds anything is left alone without --force.
rc=0
"$pack" extract "$work/first/ZEPHY.EXE" "$work/first" >/dev/null 2>"$work/err" || rc=$?
if [[ $rc -eq 1 && $(cat "$work/err") == *"is not empty"* && ! -e $work/first/issue.toml ]]; then
  ok "a folder that is not empty is refused"
else
  fail "a folder that is not empty: exit $rc; $(cat "$work/err")"
fi
"$pack" extract --force "$work/first/ZEPHY.EXE" "$work/first/sources" >/dev/null || fail "--force into the same folder"

[[ $failures -eq 0 ]]
