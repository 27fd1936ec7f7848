#!/usr/bin/env bash
# The Debian package end to end. Builds it as `make package` does (scripts/package.sh), into
# the test's own folder; lintian finds no error and no warning in it; and, unpacked into a
# scratch root with dpkg -x: what lands where, the programs hardened and stripped with no
# .comment, the issue still whole behind the installed ZEPHY.EXE, a manual page for every
# program naming every option its --help does, the launcher's --help and --version, and the
# installed launcher starting the installed magazine in a window under Xvfb, with the X11
# class the desktop entry names.
#   package_test.sh SOURCE_DIR
set -euo pipefail
top=$(cd "$1" && pwd)
source "$top/tests/window/lib.sh"
need_tools lintian dpkg-deb dpkg-buildflags hardening-check readelf gzip python3 Xvfb xdotool xprop timeout
work=$(mktemp -d)
xvfb= window=
cleanup() {
  [[ -n $window ]] && kill "$window" 2>/dev/null
  [[ -n $xvfb ]] && kill "$xvfb" 2>/dev/null
  wait
  rm -rf "$work"
}
trap cleanup EXIT
failures=0
fail() { echo "FAIL $*" >&2; failures=$((failures + 1)); }

build=$work/build
bash "$top/scripts/package.sh" "$build" >"$work/build.log" 2>&1 || { tail -n 40 "$work/build.log" >&2; exit 1; }
debs=("$build"/zephyrine_*.deb)
[[ ${#debs[@]} == 1 && -f ${debs[0]} ]] || { echo "FAIL the build made no single package: ${debs[*]}" >&2; exit 1; }
deb=${debs[0]}
version=$(dpkg-deb -f "$deb" Version)
echo "package: ${deb##*/}, version $version"

# --- lintian: no error, no warning. What it says beyond those (info, pedantic) is printed.
# As root it says so on standard error, which is no finding.
rc=0
TMPDIR=$work lintian --pedantic --info --fail-on none "$deb" >"$work/lintian.txt" 2>"$work/lintian.err" || rc=$?
[[ $rc == 0 ]] || fail "lintian itself failed (exit $rc): $(grep -v 'root privileges' "$work/lintian.err")"
if grep -qE '^[EW]: ' "$work/lintian.txt"; then
  fail "lintian:"$'\n'"$(grep -E '^[EW]: ' "$work/lintian.txt")"
fi
grep -vE '^[EW]: ' "$work/lintian.txt" | sed 's/^/lintian, not failing: /' || true

root=$work/root
dpkg -x "$deb" "$root"

# --- What lands where, and nothing else.
expected=(usr/bin/zephy-headless usr/bin/zephy-mod usr/bin/zephy-pack usr/bin/zephyrine
          usr/lib/zephyrine/ZEPHY.EXE usr/lib/zephyrine/zephy usr/share/zephyrine/zephy{1,2,3,4,5}.mod
          usr/share/applications/zephyrine.desktop usr/share/icons/hicolor/scalable/apps/zephyrine.svg
          usr/share/doc/zephyrine/{README.md,making-an-issue.md,copyright,changelog.gz}
          usr/share/man/man1/{zephyrine,zephy-pack,zephy-headless,zephy-mod}.1.gz)
for size in 16 32 48 64 128 256; do expected+=("usr/share/icons/hicolor/${size}x${size}/apps/zephyrine.png"); done
diff <(printf '%s\n' "${expected[@]}" | sort) <(cd "$root" && find . -type f -o -type l | sed 's|^\./||' | sort) \
  >"$work/layout.diff" || fail "layout: wanted (<) and packaged (>):"$'\n'"$(cat "$work/layout.diff")"
cmp -s "$top/docs/making-an-issue.md" "$root/usr/share/doc/zephyrine/making-an-issue.md" ||
  fail "the packaged making-an-issue.md is not docs/making-an-issue.md"
gzip -t "$root/usr/share/doc/zephyrine/changelog.gz" || fail "changelog.gz is no gzip file"
[[ $(gzip -dc "$root/usr/share/doc/zephyrine/changelog.gz" | head -n1) == "zephyrine ($version) "* ]] ||
  fail "the changelog's newest entry is not for $version"

# --- The programs: every ELF hardened, stripped, and without the compilers' .comment.
# Fortification is read from the compile commands: a program whose every call has a size the
# compiler cannot know (zephy-mod) has nothing fortified to show, built with it or not.
# Control-flow protection is not among Debian 12's default flags, so it is not asked for.
elves=()
while IFS= read -r -d '' f; do
  [[ $(head -c4 "$f" | od -An -tx1 | tr -d ' ') == 7f454c46 ]] && elves+=("$f")
done < <(find "$root" -type f -print0)
[[ ${#elves[@]} == 5 ]] || fail "wanted 5 programs, found ${#elves[@]}: ${elves[*]#"$root"/}"
for f in "${elves[@]}"; do
  name=${f#"$root"/}
  hardening-check --nocfprotection --nofortify "$f" >"$work/hardening.txt" 2>&1 ||
    fail "hardening of $name:"$'\n'"$(cat "$work/hardening.txt")"
  sections=$(readelf -S --wide "$f")
  grep -qF ' .comment ' <<<"$sections" && fail "$name has a .comment section"
  grep -qE ' \.(symtab|debug_info) ' <<<"$sections" && fail "$name is not stripped"
done
hardening-check --nocfprotection "$root/usr/lib/zephyrine/ZEPHY.EXE" >"$work/hardening.txt" 2>&1 ||
  fail "hardening of ZEPHY.EXE:"$'\n'"$(cat "$work/hardening.txt")"
python3 - "$build/compile_commands.json" <<'EOF' || fail "compile commands without the hardening flags"
import json, sys
commands = json.load(open(sys.argv[1]))
missing = [c["file"] for c in commands
           if not all(f in c["command"] for f in ("-D_FORTIFY_SOURCE=2", "-fstack-protector-strong"))]
for f in missing[:5]:
    print("compiled without -D_FORTIFY_SOURCE=2 -fstack-protector-strong:", f)
sys.exit(1 if missing or not commands else 0)
EOF

# --- The issue is whole behind the installed ZEPHY.EXE (never stripped after packing), and
# the installed bare program is the one it was packed behind: its sources, extracted and
# packed again by the installed zephy-pack with no --program, give the same file.
bin=$root/usr/bin
"$bin/zephy-pack" list "$root/usr/lib/zephyrine/ZEPHY.EXE" >"$work/list.txt" 2>&1 ||
  fail "zephy-pack list of the installed ZEPHY.EXE:"$'\n'"$(tail -n5 "$work/list.txt")"
if "$bin/zephy-pack" extract "$root/usr/lib/zephyrine/ZEPHY.EXE" "$work/sample" >"$work/extract.log" 2>&1 &&
   "$bin/zephy-pack" build "$work/sample/issue.toml" -o "$work/again.exe" >>"$work/extract.log" 2>&1; then
  cmp -s "$work/again.exe" "$root/usr/lib/zephyrine/ZEPHY.EXE" ||
    fail "the sample packed again behind /usr/lib/zephyrine/zephy is not the installed ZEPHY.EXE"
else
  fail "extracting and packing the installed sample again: $(tail -n5 "$work/extract.log")"
fi

# --- A manual page for every program, naming each option (and command) its --help names.
options() { "$@" --help 2>&1 | grep -oE -- '--[a-z][a-z-]+' | sort -u; }
for program in zephyrine zephy-pack zephy-headless zephy-mod; do
  page=$root/usr/share/man/man1/$program.1.gz
  [[ -f $page ]] || { fail "no manual page for $program"; continue; }
  text=$(gzip -dc "$page" | sed 's/\\-/-/g')
  words=$(options "$bin/$program")
  if [[ $program == zephy-pack ]]; then
    commands=$("$bin/zephy-pack" --help | sed -n '/^Subcommands:/,/^$/p' | awk 'NF > 1 {print $1}')
    [[ -n $commands ]] || fail "zephy-pack --help lists no commands"
    for command in $commands; do words+=$'\n'"$command"$'\n'"$(options "$bin/zephy-pack" "$command")"; done
  fi
  for word in $words; do
    grep -qF -- "$word" <<<"$text" || fail "the manual page of $program does not name $word"
  done
done
[[ $("$bin/zephy-pack" --help) == *making-an-issue.md*/usr/share/doc/zephyrine/* ]] ||
  fail "zephy-pack --help does not say where the guide to making an issue is installed"

# --- The launcher's --help and --version answer without starting anything or making the
# reader's folder; anything else is refused.
mkdir "$work/home"
launcher() { env -u XDG_DATA_HOME -u DISPLAY -u WAYLAND_DISPLAY HOME="$work/home" "$bin/zephyrine" "$@"; }
out=$(launcher --version 2>&1) || fail "zephyrine --version: exit $?"
[[ $out == "zephyrine $version" ]] || fail "zephyrine --version says '$out', not 'zephyrine $version'"
out=$(launcher --help 2>&1) || fail "zephyrine --help: exit $?"
[[ $out == "Usage: zephyrine "* && $out == *--version* ]] || fail "zephyrine --help says:"$'\n'"$out"
rc=0 && out=$(launcher --fullscreen 2>&1) || rc=$?
[[ $rc == 64 && $out == *"reads no command line"* ]] || fail "zephyrine --fullscreen: exit $rc, $out"
[[ -z $(ls -A "$work/home") ]] || fail "the launcher's options made files in HOME: $(ls -A "$work/home")"

# --- The installed launcher starts the installed magazine in a window: to its first frame,
# then again to see the window's class, which must be the desktop entry's StartupWMClass.
start_xvfb "$work"
desktop=$root/usr/share/applications/zephyrine.desktop
wmclass=$(sed -n 's/^StartupWMClass=//p' "$desktop")
[[ -n $wmclass ]] || fail "the desktop entry names no StartupWMClass"
# env, then the launcher, exec what comes next: the window is the very process started here.
in_window=(env -u XDG_DATA_HOME -u WAYLAND_DISPLAY -u SDL_VIDEO_X11_WMCLASS -u SDL_VIDEO_WAYLAND_WMCLASS
           HOME="$work/home" DISPLAY="$display" SDL_AUDIODRIVER=dummy)
rc=0
"${in_window[@]}" ZEPHY_FIRST_FRAME_EXIT=1 timeout 60 "$bin/zephyrine" >"$work/first.out" 2>"$work/first.err" </dev/null ||
  rc=$?
[[ $rc == 0 && $(cat "$work/first.out") == "zephy: first frame shown" ]] ||
  fail "the installed launcher's window: exit $rc, $(cat "$work/first.out" "$work/first.err")"
[[ $(readlink "$work/home/.local/share/zephyrine/ZEPHY.EXE") == "$root/usr/lib/zephyrine/ZEPHY.EXE" ]] ||
  fail "the reader's ZEPHY.EXE is not a link to the installed one"

"${in_window[@]}" "$bin/zephyrine" >"$work/window.out" 2>&1 </dev/null &
window=$!
if id=$(DISPLAY=$display timeout 30 xdotool search --sync --onlyvisible --name '^Zephyrine$' 2>/dev/null | head -n1) &&
   [[ -n $id ]]; then
  class=$(DISPLAY=$display xprop -id "$id" WM_CLASS)
  [[ $class == "WM_CLASS(STRING) = \"$wmclass\", \"$wmclass\"" ]] ||
    fail "the window's class is $class; the desktop entry's StartupWMClass is $wmclass"
else
  fail "no window titled Zephyrine appeared: $(cat "$work/window.out")"
fi
# SIGTERM closes the window as its close button does.
kill -TERM "$window" 2>/dev/null
rc=0 && wait "$window" || rc=$?
window=
[[ $rc == 0 ]] || fail "the window closed by SIGTERM: exit $rc, $(cat "$work/window.out")"

if ((failures)); then exit 1; fi
echo "ok: lintian-clean package; layout, hardening, manual pages, launcher and window class"
