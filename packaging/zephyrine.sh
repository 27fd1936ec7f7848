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
mkdir -p "$folder"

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
for file in "$program/ZEPHY.EXE" "$songs"/*; do
  [ -f "$file" ] || continue
  name=${file##*/}
  target=$folder/$name
  if [ -L "$target" ] || [ ! -e "$target" ]; then
    ln -sfn "$file" "$target"
  fi
done

cd "$folder"
if [ -n "${ZEPHY_LAUNCHER_DRY_RUN:-}" ]; then
  echo "would run $folder/ZEPHY.EXE in $folder"
  exit 0
fi
exec ./ZEPHY.EXE
