#!/usr/bin/env bash
# zephy-pack's figures, from sources made here in a scratch folder (bench/pack_sources.py):
# - the largest issue the format holds, 9 sections of 64 articles, each as long as its kind is
#   stored (192 texts of 819 lines, 192 ANSI pages of 409 rows, 192 pictures of 320x200 noise),
#   every file different: built (with --jobs at the machine's cores and at 1) and extracted,
#   each run's peak memory (GNU time's %M), CPU (user + system) and wall time;
# - each hard picture alone, in an issue of its own built with --jobs 1: the CPU of the whole
#   run, and for those of 320x200 in 8 bits the mean squared error (per component) and PSNR of
#   the picture as the magazine shows it (the indexed PNG that extract writes) against its source.
# Run after `make build`; GNU time comes with `scripts/setup.sh bench`. PACK and PROGRAM name
# another zephy-pack and bare program to measure; PICTURES_TO=DIR keeps the photograph's and
# the gradients' sources and the pictures as shown there.
set -euo pipefail
cd "$(dirname "$0")/.."
source bench/lib.sh
pack=${PACK:-$PWD/build/bin/zephy-pack} program=${PROGRAM:-$PWD/build/bin/zephy}
[[ -x $pack && -f $program ]] || { echo "pack-figures: $pack or $program is missing: run make build" >&2; exit 1; }
[[ -x /usr/bin/time ]] || { echo "pack-figures: needs GNU time (scripts/setup.sh bench installs it)" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# A zephy-pack from before --jobs converts on as many threads as libimagequant takes.
one_job=()
"$pack" build --help | grep -q -- --jobs && one_job=(--jobs 1)

# measure COMMAND...: "PEAK_MB CPU_S WALL_S" of one run; what it said goes to $work/said.
measure() {
  if ! /usr/bin/time -f '%M %U %S %e' -o "$work/time" "$@" >"$work/said" 2>&1; then
    echo "pack-figures: $* failed:" >&2
    cat "$work/said" >&2
    exit 1
  fi
  awk '{ printf "%.1f %.2f %.2f\n", $1 / 1024, $2 + $3, $4 }' "$work/time"
}
row() { printf '  %-34s %7s MB peak %7s s CPU %6s s wall\n' "$1" "$2" "$3" "$4"; }

python3 bench/pack_sources.py issue "$work/issue"
echo "the largest issue: 576 articles, $(du -sh "$work/issue" | cut -f1) of sources ($(nproc) cores)"
read -r peak cpu wall < <(measure "$pack" build "$work/issue/manifest.toml" -o "$work/ZEPHY.EXE" --program "$program")
row "build" "$peak" "$cpu" "$wall"
summary_row "zephy-pack build, the largest issue (576 articles)" "$peak MB peak, $cpu s CPU, $wall s wall" - -
if ((${#one_job[@]})); then
  read -r peak1 cpu1 wall1 < <(measure "$pack" build "$work/issue/manifest.toml" -o "$work/ZEPHY1.EXE" \
    --program "$program" "${one_job[@]}")
  row "build --jobs 1" "$peak1" "$cpu1" "$wall1"
  cmp -s "$work/ZEPHY.EXE" "$work/ZEPHY1.EXE" || { echo "pack-figures: --jobs 1 packed other bytes" >&2; exit 1; }
  summary_row "zephy-pack build --jobs 1, the same" "$peak1 MB peak, $cpu1 s CPU, $wall1 s wall" - -
fi
read -r peak cpu wall < <(measure "$pack" extract "$work/ZEPHY.EXE" "$work/extracted")
row "extract" "$peak" "$cpu" "$wall"
echo "  ($(ls -l "$work/ZEPHY.EXE" | awk '{ print $5 }') bytes packed; extract: $(tail -n1 "$work/said"))"
summary_row "zephy-pack extract, the largest issue" "$peak MB peak, $cpu s CPU, $wall s wall" - -
summary_command "bench/pack-figures.sh: /usr/bin/time -f '%M %U %S %e' zephy-pack build|extract, sources from bench/pack_sources.py"
rm -rf "$work/issue" "$work/extracted" "$work"/ZEPHY*.EXE

python3 bench/pack_sources.py pictures "$work/pictures"
echo
echo "one picture an issue, built${one_job[*]:+ with ${one_job[*]}} (CPU of the whole run), and what the magazine shows of it:"
printf '  %-34s %-10s %6s %8s %7s %8s\n' picture size "CPU s" "peak MB" MSE "PSNR dB"
for name in noise noise-16bit-alpha noise-large-stretched smooth-4096-stretched smooth-4096-16bit-alpha-stretched \
  photograph gradients; do
  source=$work/pictures/$name.png
  size=$(od -An -tu1 -j16 -N8 "$source" | awk '{ printf "%dx%d", $1 * 16777216 + $2 * 65536 + $3 * 256 + $4, $5 * 16777216 + $6 * 65536 + $7 * 256 + $8 }')
  read -r peak cpu wall < <(measure "$pack" build "$work/pictures/$name.toml" -o "$work/$name.exe" --program "$program" \
    "${one_job[@]}")
  depth=$(od -An -tu1 -j24 -N1 "$source" | tr -d ' ')
  mse=- psnr=-
  if [[ $size == 320x200 && $depth == 8 ]]; then
    "$pack" extract "$work/$name.exe" "$work/$name" >/dev/null
    read -r mse psnr < <(python3 bench/pack_sources.py error "$source" "$work/$name/pictures/$name.png")
    if [[ -n ${PICTURES_TO:-} && ($name == photograph || $name == gradients) ]]; then
      mkdir -p "$PICTURES_TO"
      cp "$source" "$PICTURES_TO/$name-source.png"
      cp "$work/$name/pictures/$name.png" "$PICTURES_TO/$name-shown.png"
    fi
  fi
  printf '  %-34s %-10s %6s %8s %7s %8s\n' "$name" "$size" "$cpu" "$peak" "$mse" "$psnr"
  summary_row "zephy-pack build, one picture: $name ($size)" "$cpu s CPU, $peak MB peak" - - \
    "$([[ $mse == - ]] || echo "MSE $mse, PSNR $psnr dB")"
done
summary_command "bench/pack-figures.sh: zephy-pack build${one_job[*]:+ ${one_job[*]}} of an issue of each picture, /usr/bin/time; MSE of extract's PNG against the source"
