#!/usr/bin/env bash
# Every design's menu, list and reader, and the other screens, as the headless host draws
# them, into build/screenshots/ (or the folder given): for looking at, and for the README,
# whose pictures are remade with `scripts/screenshots.sh docs/screenshots`.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
out="${1:-$root/build/screenshots}"
mkdir -p "$out" && out="$(cd "$out" && pwd)"
headless="$root/build/bin/zephy-headless"
mkdir -p "$out"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
cp "$root"/build/dist/ZEPHY.EXE "$root"/build/dist/*.mod "$scratch"/
cd "$scratch"
shot() {  # NAME CONFIG-BYTES KEYS
  printf "$2" > ZEPHY.CFG
  local rc=0
  "$headless" --keys "$3" --png "$out/$1.png" >/dev/null 2>&1 || rc=$?
  # 100: stopped at the key wait after the last key, where the picture is.
  [[ $rc == 0 || $rc == 100 ]] || { echo "screenshots: $1 failed (exit $rc)" >&2; exit 1; }
}
for d in 0 1 2 3 4; do
  shot "menu-$d" "\\x00\\x0$d\\x00" "Space Space Right"
  shot "list-$d" "\\x00\\x0$d\\x00" "Space Space Enter Down"
  shot "reader-$d" "\\x00\\x0$d\\x00" "Space Space Enter Down Enter"
done
rm -f ZEPHY.CFG
shot intro "" ""
shot start "" "Space"
shot fonts "" "Space Space Down"
shot songs "" "Space Space Enter Down"
shot interfaces "" "Space Space Enter Enter Down"
printf '\x00\x00\x00' > ZEPHY.CFG
shot help '\x00\x00\x00' "Space Space F1"
shot picture '\x00\x00\x00' "Space Space Down Enter Down Down Down Down Down Down Enter"
shot colour '\x00\x00\x00' "Space Space Enter End Up Enter"
shot scrolled '\x00\x02\x00' "Space Space Down Enter Down Down Enter PgDn PgDn"
shot goodbye '\x00\x00\x00' "Space Space F10"

# The web edition (zephy-pack html): its contents, a colour page and a picture page, as headless
# Chromium shows them (scripts/setup-web.sh installs it).
if command -v chromium >/dev/null; then
  "$root/build/bin/zephy-pack" html ZEPHY.EXE web >/dev/null
  page() {  # NAME PAGE
    chromium --headless --no-sandbox --disable-gpu --hide-scrollbars --window-size=1024,900 \
      --screenshot="$out/$1.png" "file://$scratch/web/$2" >/dev/null 2>&1 ||
      { echo "screenshots: $1 failed" >&2; exit 1; }
  }
  page web-edition-index index.html
  page web-edition-colour articles/the-cover-colour.html
  page web-edition-picture articles/zephyrine-on-fire-picture.html
else
  echo "screenshots: no chromium, so none of the web edition (scripts/setup-web.sh installs it)" >&2
fi
echo "screenshots in $out"
