#!/bin/sh
# zephyrine: starts the installed magazine. Like the DOS program it reads ZEPHY.EXE, the songs
# and ZEPHY.CFG from the current folder and writes ZEPHY.CFG (and screenshots) there, so it
# runs in a folder of the reader's own, ${XDG_DATA_HOME:-~/.local/share}/zephyrine/, that holds
# links to the issue and songs the package installed: an updated package updates the issue,
# and the reader's ZEPHY.CFG stays. A plain file the reader put there in place of a link (an
# issue of their own as ZEPHY.EXE, another song) is theirs and is kept too.
#
# ZEPHY_LAUNCHER_DRY_RUN=1 sets the folder up and prints what would run, without running it.
set -eu

here=$(dirname "$(readlink -f "$0")")
issue=$(readlink -f "$here/../share/zephyrine")
if [ ! -f "$issue/ZEPHY.EXE" ]; then
  echo "zephyrine: the magazine is not installed in $issue" >&2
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

# Links left from an earlier package to a file it no longer ships.
for entry in "$folder"/*; do
  if [ -L "$entry" ] && [ ! -e "$entry" ]; then
    case "$(readlink "$entry")" in
      "$issue"/*) rm -f "$entry" ;;
    esac
  fi
done

for file in "$issue"/*; do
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
