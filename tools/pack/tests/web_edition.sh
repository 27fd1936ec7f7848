#!/usr/bin/env bash
# The web edition of the sample issue through the real zephy-pack: every page valid HTML by
# tidy, one page an article and each one linked, no script anywhere, the font beside the pages
# the one the build made; a damaged copy written as far as it reads, exit 1, nothing outside
# its folder.
#   web_edition.sh ZEPHY_PACK DIST_ZEPHY_EXE TIDY WEB_FONT
set -euo pipefail
pack=$1 dist=$2 tidy=$3 font=$4
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL $*" >&2; failures=$((failures + 1)); }
ok() { echo "ok   $*"; }

cp "$dist" "$work/ZEPHY.EXE"
if "$pack" html "$work/ZEPHY.EXE" "$work/web" >"$work/out" 2>"$work/err" && [[ ! -s $work/err ]]; then
  ok "html of the sample issue: $(cat "$work/out")"
else
  fail "html of the sample issue: $(cat "$work/err")"
fi

invalid=0
while IFS= read -r -d '' page; do
  if ! "$tidy" -errors -quiet "$page" >/dev/null 2>"$work/tidy"; then
    fail "tidy: ${page#"$work/web/"}: $(head -n 3 "$work/tidy")"
    invalid=$((invalid + 1))
  fi
done < <(find "$work/web" -name '*.html' -print0)
pages=$(find "$work/web/articles" -name '*.html' | wc -l)
[[ $invalid -eq 0 ]] && ok "tidy passes index.html and all $pages pages"

# The sample issue shares no article between entries: one page each, every entry linked once.
entries=$("$pack" list "$work/ZEPHY.EXE" | grep -cE '^ +[0-9]+ +[0-9]+ ')
linked=$(grep -o 'href="articles/[^"]*\.html"' "$work/web/index.html" | sort -u | wc -l)
if [[ $pages -eq $entries && $linked -eq $entries ]]; then
  ok "$entries entries, $pages pages, $linked linked from the index"
else
  fail "$entries entries, $pages pages, $linked linked from the index"
fi
missing=0
for href in $(grep -o 'href="articles/[^"]*"' "$work/web/index.html" | sed 's/^href="//; s/"$//' | sort -u); do
  [[ -f $work/web/$href ]] || { fail "index.html links to $href, which is not there"; missing=1; }
done
for page in "$work"/web/articles/*.html; do
  for href in $(grep -o 'href="[^"#]*' "$page" | sed 's/^href="//'); do
    [[ -f $(dirname "$page")/$href ]] || { fail "${page##*/} links to $href, which is not there"; missing=1; }
  done
  for src in $(grep -o 'src="[^"]*"' "$page" | sed 's/^src="//; s/"$//'); do
    [[ -f $(dirname "$page")/$src ]] || { fail "${page##*/} shows $src, which is not there"; missing=1; }
  done
done
[[ $missing -eq 0 ]] && ok "every link and picture is there"

if grep -rliE '<script|javascript:| on[a-z]+=' "$work/web" >"$work/scripts"; then
  fail "script in: $(tr '\n' ' ' <"$work/scripts")"
else
  ok "no script anywhere"
fi
if cmp -s "$font" "$work/web/$(basename "$font")" &&
   grep -q "src: url(\"$(basename "$font")\")" "$work/web/zephyrine.css"; then
  ok "the stylesheet loads $(basename "$font"), the font the build made"
else
  fail "the font beside the pages is not $font, or the stylesheet does not load it"
fi

# An issue cut short inside its last article: the rest is written, the fault named.
mkdir "$work/cut"
head -c $(($(stat -c %s "$dist") - 1000)) "$dist" >"$work/cut/ZEPHY.EXE"
before=$(find "$work" | sort)
rc=0
"$pack" html "$work/cut/ZEPHY.EXE" "$work/cut/web" >/dev/null 2>"$work/err" || rc=$?
if [[ $rc -eq 1 && $(cat "$work/err") == *"reach past the end of the file"*": no page"* &&
      $(cat "$work/err") == *"is damaged; wrote what could be read"* && -f $work/cut/web/index.html &&
      $(find "$work/cut/web/articles" -name '*.html' | wc -l) -eq $((entries - 1)) ]] &&
   "$tidy" -errors -quiet "$work/cut/web/index.html" >/dev/null 2>&1; then
  ok "a cut issue: exit $rc, $(head -n 1 "$work/err")"
else
  fail "a cut issue: exit $rc; $(cat "$work/err")"
fi
outside=$(comm -13 <(echo "$before") <(find "$work" | sort) | grep -v "^$work/cut/web" || true)
[[ -z $outside ]] || fail "a cut issue wrote outside its folder: $outside"

# A folder that holds anything is left alone without --force.
rc=0
"$pack" html "$work/ZEPHY.EXE" "$work" >/dev/null 2>"$work/err" || rc=$?
if [[ $rc -eq 1 && $(cat "$work/err") == *"is not empty"* && ! -e $work/index.html ]]; then
  ok "a folder that is not empty is refused"
else
  fail "a folder that is not empty: exit $rc; $(cat "$work/err")"
fi

[[ $failures -eq 0 ]]
