#!/bin/sh
# Rebuild the art and preview one design: pv.sh DESIGN [OUTDIR]
d=$1; o=${2:-/work/art-previews}
cd "$(dirname "$0")" || exit 1
mkdir -p "$o"
python3 make_designs.py || exit 1
python3 preview.py menu "$d" "$o/m$d.png" --sel 2
python3 preview.py menu "$d" "$o/m${d}l.png" --sel 3 --list --count 20
python3 preview.py menu "$d" "$o/m${d}s.png" --sel 3 --list --count 20 --slide 30
python3 preview.py reader "$d" "$o/r$d.png"
