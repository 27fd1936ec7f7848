#!/bin/sh
# zephyrine: starts the installed magazine. Like the DOS program it reads ZEPHY.EXE, the songs
# and ZEPHY.CFG from the current folder and writes ZEPHY.CFG (and screenshots) there, so it
# runs in a folder of the reader's own, ${XDG_DATA_HOME:-~/.local/share}/zephyrine/, that holds
# links to the issue and songs the package installed: an updated package updates the issue,
# and the reader's ZEPHY.CFG stays. A plain file the reader put there in place of a link (an
# issue of their own as ZEPHY.EXE, another song) is theirs and is kept too.
#
# ZEPHY.EXE is a program (the issue rides behind it), so it is installed with the bare
# program in lib/zephyrine/; the songs are data, in share/zephyrine/.
#
# The magazine itself reads no command line; the launcher answers --help and --version and
# refuses anything else. This file is a template: the build puts the project's version in.
#
# ZEPHY_LAUNCHER_DRY_RUN=1 sets the folder up and prints what would run, without running it.
set -eu

version='@PROJECT_VERSION@'

usage() {
  cat <<EOF
Usage: zephyrine [--help | --version]

Starts the Zephyrine disk magazine in a window, in the folder
\${XDG_DATA_HOME:-~/.local/share}/zephyrine/: links there lead to the installed issue
(ZEPHY.EXE) and songs, and the reader's choices (ZEPHY.CFG) and screenshots are kept there.
A file put there in place of a link, such as an issue of your own as ZEPHY.EXE, is the one
read, and is kept.

Options:
  -h, --help     print this help and exit
  -V, --version  print the version and exit

Keys in the magazine: F1 help, Esc back, F10 leave; Alt+Enter fullscreen, Ctrl+F5 screenshot.
See zephyrine(1), zephy-pack(1), zephy-headless(1) and zephy-mod(1).
EOF
}

case $# in
  0) ;;
  1)
    case $1 in
      -h | --help) usage; exit 0 ;;
      -V | --version) echo "zephyrine $version"; exit 0 ;;
    esac
    echo "zephyrine: unknown argument '$1'; the magazine reads no command line" >&2
    echo "Run with --help for more information." >&2
    exit 64
    ;;
  *)
    echo "zephyrine: $# arguments given; the magazine reads no command line" >&2
    echo "Run with --help for more information." >&2
    exit 64
    ;;
esac

here=$(dirname "$(readlink -f "$0")")
program=$(readlink -f "$here/../lib/zephyrine")
songs=$(readlink -f "$here/../share/zephyrine")
if [ ! -f "$program/ZEPHY.EXE" ]; then
  echo "zephyrine: the magazine is not installed in $program" >&2
  exit 1
fi

# The data folder as the XDG base directories say: a relative XDG_DATA_HOME is ignored.
case "${XDG_DATA_HOME:-}" in
  /*) data=$XDG_DATA_HOME ;;
  *)
    if [ -z "${HOME:-}" ]; then
      echo "zephyrine: neither XDG_DATA_HOME nor HOME is set; no folder to read in" >&2
      exit 1
    fi
    data=$HOME/.local/share
    ;;
esac
folder=$data/zephyrine

# The folder made and written to, or the reason it cannot be (a read-only home, a full disk)
# on standard output.
usable() {
  if ! err=$(mkdir -p "$1" 2>&1); then echo "${err##*: }"; return 1; fi
  probe=$1/.zephyrine-probe.$$
  if ! err=$( (printf 'ZEPHY' >"$probe") 2>&1); then rm -f "$probe"; echo "${err##*: }"; return 1; fi
  rm -f "$probe"
}

# Where the reader's folder cannot be used, the magazine still starts: from a temporary
# folder of links, removed after it, so that ZEPHY.CFG is simply not kept; and the reason is
# said once, where the reader sees it (from the desktop menu there is no terminal).
temporary=
if ! why=$(usable "$folder"); then
  note="your choices cannot be kept in $folder ($why); the magazine runs without keeping them"
  echo "zephyrine: $note" >&2
  if [ ! -t 2 ] && command -v notify-send >/dev/null 2>&1; then
    notify-send --app-name=Zephyrine "Zephyrine" "$note" >/dev/null 2>&1 || true
  fi
  export ZEPHY_WINDOW_NOTE="choices not kept: $why"
  if temporary=$(mktemp -d "${TMPDIR:-/tmp}/zephyrine.XXXXXX" 2>/dev/null); then
    folder=$temporary
    trap 'rm -rf "$temporary"' EXIT
    trap 'exit 129' HUP
    trap 'exit 130' INT
    trap 'exit 143' TERM
  else
    # Not even a temporary folder: the installed issue as it is, without its songs.
    folder=$program
  fi
fi

# Links left from an earlier package to a file it no longer ships (an older package kept
# ZEPHY.EXE in share/zephyrine/).
for entry in "$folder"/*; do
  if [ -L "$entry" ] && [ ! -e "$entry" ]; then
    case "$(readlink "$entry")" in
      "$songs"/* | "$program"/*) rm -f "$entry" ;;
    esac
  fi
done

# The issue and the songs; never the bare program beside ZEPHY.EXE, which has no issue.
# A link that is right already is left alone.
if [ "$folder" != "$program" ]; then
  for file in "$program/ZEPHY.EXE" "$songs"/*; do
    [ -f "$file" ] || continue
    name=${file##*/}
    target=$folder/$name
    if [ -L "$target" ] && [ "$(readlink "$target")" = "$file" ]; then continue; fi
    if [ -L "$target" ] || [ ! -e "$target" ]; then
      ln -sfn "$file" "$target"
    fi
  done
fi

cd "$folder"
if [ -n "${ZEPHY_LAUNCHER_DRY_RUN:-}" ]; then
  echo "would run $folder/ZEPHY.EXE in $folder"
  exit 0
fi
if [ -n "$temporary" ]; then
  ./ZEPHY.EXE
  exit $?
fi
exec ./ZEPHY.EXE
