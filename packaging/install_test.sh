#!/usr/bin/env bash
# The installed layout end to end: installs the build into a scratch prefix, then checks what
# lands where, that the installed zephy-pack finds the installed bare program on its own, and
# that the launcher sets up the reader's folder (links to the issue, the reader's files kept)
# in which the magazine then runs.
#   install_test.sh CMAKE BUILD_DIR
set -euo pipefail
cmake=$1 build=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL $*" >&2; failures=$((failures + 1)); }

prefix=$work/prefix
"$cmake" --install "$build" --prefix "$prefix" >"$work/install.log" || { cat "$work/install.log" >&2; exit 1; }

# --- What lands where, and nothing else.
expected=(bin/zephy-headless bin/zephy-mod bin/zephy-pack bin/zephyrine lib/zephyrine/zephy lib/zephyrine/ZEPHY.EXE
          share/applications/zephyrine.desktop share/icons/hicolor/scalable/apps/zephyrine.svg
          share/doc/zephyrine/{README.md,making-an-issue.md,copyright,changelog.gz}
          share/man/man1/{zephyrine,zephy-pack,zephy-headless,zephy-mod}.1.gz
          share/zephyrine/zephy{1,2,3,4,5}.mod)
for size in 16 32 48 64 128 256; do expected+=("share/icons/hicolor/${size}x${size}/apps/zephyrine.png"); done
diff <(printf '%s\n' "${expected[@]}" | sort) <(cd "$prefix" && find . -type f -o -type l | sed 's|^\./||' | sort) \
  >"$work/layout.diff" || fail "layout: wanted (<) and installed (>):"$'\n'"$(cat "$work/layout.diff")"
for program in bin/zephy-headless bin/zephy-mod bin/zephy-pack bin/zephyrine lib/zephyrine/zephy lib/zephyrine/ZEPHY.EXE; do
  [[ -x $prefix/$program ]] || fail "$program is not executable"
done
cmp -s "$build/dist/ZEPHY.EXE" "$prefix/lib/zephyrine/ZEPHY.EXE" || fail "the installed ZEPHY.EXE is not the packed sample issue"

# Each PNG is as big as the folder it is in says (IHDR width and height).
for size in 16 32 48 64 128 256; do
  png=$prefix/share/icons/hicolor/${size}x${size}/apps/zephyrine.png
  read -r w h < <(od -An -tu4 --endian=big -j16 -N8 "$png" 2>/dev/null) || true
  [[ "${w:-} ${h:-}" == "$size $size" ]] || fail "icon ${size}x${size} is ${w:-?}x${h:-?}"
done

# --- The installed zephy-pack packs without --program: the bare program from lib/zephyrine.
mkdir "$work/issue"
for k in 1 2 3 4 5 6 7 8 9; do
  printf 'Article of section %s.\n' "$k" >"$work/issue/a$k.txt"
  printf '[[section]]\nname = "S%s"\n[[section.article]]\ntitle = "T%s"\nauthor = "the Zephyrine team"\nfile = "a%s.txt"\n' \
    "$k" "$k" "$k" >>"$work/issue/manifest.toml"
done
if "$prefix/bin/zephy-pack" build "$work/issue/manifest.toml" -o "$work/issue/ZEPHY.EXE" >"$work/pack.log" 2>&1; then
  "$prefix/bin/zephy-pack" build "$work/issue/manifest.toml" -o "$work/issue/named.exe" \
    --program "$prefix/lib/zephyrine/zephy" >/dev/null
  cmp -s "$work/issue/named.exe" "$work/issue/ZEPHY.EXE" ||
    fail "the installed zephy-pack packed another program than lib/zephyrine/zephy"
else
  fail "the installed zephy-pack without --program: $(cat "$work/pack.log")"
fi

# --- The launcher, dry: the folder it makes and what it would run.
launch() {  # launch HOME [XDG_DATA_HOME]: the launcher's output; its status in $launched
  launched=0
  out=$(env -u XDG_DATA_HOME HOME="$1" ${2:+XDG_DATA_HOME="$2"} ZEPHY_LAUNCHER_DRY_RUN=1 "$prefix/bin/zephyrine" 2>&1) || launched=$?
}
# The issue is a program, installed with the bare one; the songs are data.
installed=("$prefix/lib/zephyrine/ZEPHY.EXE" "$prefix"/share/zephyrine/*.mod)
songs=$prefix/share/zephyrine

# (home, XDG_DATA_HOME, the folder it must use): unset and relative XDG_DATA_HOME mean ~/.local/share.
while read -r home xdg folder; do
  [[ $xdg == - ]] && xdg=
  mkdir -p "$home"
  launch "$home" "$xdg"
  [[ $launched == 0 && $out == "would run $folder/ZEPHY.EXE in $folder" ]] ||
    { fail "launcher (HOME=$home XDG_DATA_HOME=$xdg): status $launched: $out"; continue; }
  for f in "${installed[@]}"; do
    [[ $(readlink "$folder/${f##*/}") == "$f" ]] || fail "launcher: $folder/${f##*/} is not a link to $f"
  done
  [[ ! -e $folder/zephy ]] || fail "launcher: the bare program, with no issue, is in the reader's folder"
done <<EOF
$work/h1 - $work/h1/.local/share/zephyrine
$work/h2 $work/xdg $work/xdg/zephyrine
$work/h3 relative/dir $work/h3/.local/share/zephyrine
EOF

# Run again on a folder the reader has used: their ZEPHY.CFG and their own plain files stay
# byte for byte, a link that points elsewhere is pointed back at the issue, and a link to a
# file the package no longer ships goes. An older package kept ZEPHY.EXE with the songs in
# share/zephyrine/: its link there is pointed at the one in lib/zephyrine/.
folder=$work/h1/.local/share/zephyrine
printf '\x03\x02\x05' >"$folder/ZEPHY.CFG"
rm "$folder/zephy2.mod" && printf 'my own song\n' >"$folder/zephy2.mod"
ln -sfn /nonexistent/elsewhere.mod "$folder/zephy3.mod"
ln -s "$songs/zephy9.mod" "$folder/zephy9.mod"
ln -sfn "$songs/ZEPHY.EXE" "$folder/ZEPHY.EXE"
right=$(stat -c %i "$folder/zephy1.mod")
launch "$work/h1"
[[ $launched == 0 ]] || fail "launcher, second run: status $launched: $out"
[[ $(stat -c %i "$folder/zephy1.mod") == "$right" ]] || fail "launcher made a link again that was right already"
[[ ! -L $folder/ZEPHY.CFG && $(od -An -tx1 "$folder/ZEPHY.CFG") == " 03 02 05" ]] || fail "launcher changed ZEPHY.CFG"
[[ ! -L $folder/zephy2.mod && $(cat "$folder/zephy2.mod") == "my own song" ]] || fail "launcher replaced the reader's own zephy2.mod"
[[ $(readlink "$folder/zephy3.mod") == "$songs/zephy3.mod" ]] || fail "launcher left zephy3.mod pointing elsewhere"
[[ $(readlink "$folder/ZEPHY.EXE") == "$prefix/lib/zephyrine/ZEPHY.EXE" ]] ||
  fail "launcher left ZEPHY.EXE pointing at $(readlink "$folder/ZEPHY.EXE")"
[[ ! -L $folder/zephy9.mod ]] || fail "launcher kept a link to a file the package does not ship"

# A folder it cannot make (here under /proc; a read-only home is the same) or cannot write (a
# full disk, in a mount namespace of the test's own): the magazine still starts, from a
# temporary folder removed after it, and the reason is said once.
cannot() {  # cannot WHAT: the launch just made went that way
  local lines
  lines=$(grep -c "your choices cannot be kept" <<<"$out" || true)
  [[ $launched == 0 && $lines == 1 && $out == *"would run $TMPDIR/zephyrine."*"/ZEPHY.EXE in $TMPDIR/zephyrine."* ]] ||
    fail "launcher with $1: status $launched, output '$out'"
  compgen -G "$TMPDIR/zephyrine.*" >/dev/null && fail "launcher with $1 left its temporary folder"
  return 0
}
export TMPDIR=$work/tmp
mkdir -p "$TMPDIR"
launch "$work/nowhere-writable" "/proc/zephyrine-test"
cannot "a folder it cannot make"
if unshare -m true 2>/dev/null; then
  mkdir -p "$work/full"
  out=$(unshare -m bash -c '
    mount -t tmpfs -o size=64k zephy-full "$1" && head -c 1m /dev/zero >"$1/filler" 2>/dev/null
    env -u XDG_DATA_HOME HOME="$2" XDG_DATA_HOME="$1" ZEPHY_LAUNCHER_DRY_RUN=1 "$3" 2>&1' \
    full "$work/full" "$work/h1" "$prefix/bin/zephyrine") && launched=0 || launched=$?
  cannot "a full disk"
else
  echo "skipped: the full disk (no private mount namespace here)"
fi
unset TMPDIR

# --- The magazine itself in the reader's folder, through the links: it reads the issue and
# the songs there, and a normal quit writes ZEPHY.CFG as a plain file in that folder only.
printf '\x00\x00\x00' >"$folder/ZEPHY.CFG"
rc=0
(cd "$folder" && "$prefix/bin/zephy-headless" --keys "Space Space F10" --screen "$work/screen.txt" >/dev/null 2>"$work/run.err") || rc=$?
[[ $rc == 0 ]] || fail "the magazine in the reader's folder: exit $rc, $(cat "$work/run.err")"
grep -q "Thank you for reading." "$work/screen.txt" 2>/dev/null || fail "the magazine did not reach its credits"
[[ -f $folder/ZEPHY.CFG && ! -L $folder/ZEPHY.CFG && ! -e $songs/ZEPHY.CFG && ! -e $prefix/lib/zephyrine/ZEPHY.CFG ]] || fail "ZEPHY.CFG was not written in the reader's folder"

if ((failures)); then exit 1; fi
echo "ok: installed layout, zephy-pack's default program, the launcher's folder"
