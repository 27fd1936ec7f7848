#!/usr/bin/env bash
# The desktop window's CPU use and peak memory under Xvfb, beside Debian's DOSBox idling at
# its own Z:\> prompt under the same Xvfb and the same SDL audio driver, each over SECONDS,
# the median of RUNS (default 5, at least 5) runs each:
# - the window idle at its section menu with a song playing (the figures it must keep low:
#   under 1% of a core, under 32 MB);
# - the window in the opening picture, whose starfield redraws every frame at 70 Hz;
# - dosbox with a configuration that starts nothing (an empty [autoexec]), twice: at its own
#   640x400 (output=surface) and scaled to the window's size (output=opengl, windowresolution
#   the window's, aspect=true), as a reader would run it beside the magazine.
# Usage: bench/idle-desktop.sh [SECONDS]  (run after `make build`; default 10 s; SONG=1..5
# picks the song, default 1; SCREEN=WxH the screen's size, default 1280x1024, whose window
# is the default 1092x819; without dosbox, `scripts/setup.sh bench` installs it, the
# comparison is left out)
set -euo pipefail
cd "$(dirname "$0")/.."
source bench/lib.sh
seconds=${1:-10}
runs=${RUNS:-5}
((runs >= 5)) || runs=5
song=${SONG:-1}
bin=$PWD/build/bin dist=$PWD/build/dist
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
[[ -x $dist/ZEPHY.EXE && -x $bin/zephy-headless ]] || { echo "build/dist/ZEPHY.EXE is missing: run make build first" >&2; exit 1; }
[[ $song =~ ^[1-5]$ && -f $dist/zephy$song.mod ]] || { echo "SONG must be 1 to 5, with build/dist/zephy$song.mod there" >&2; exit 1; }
source tests/window/lib.sh
for tool in Xvfb xdotool cmp; do command -v $tool >/dev/null || { echo "needs $tool (make setup installs it)" >&2; exit 1; }; done

# A scratch folder with stored choices (font 0, design 0, the song), so that no first-run
# pickers come up and the song starts with the menu.
work=$(mktemp -d)
app= xvfb=
trap 'kill $app $xvfb 2>/dev/null || true; rm -rf "$work"' EXIT
cp "$dist/ZEPHY.EXE" "$dist/zephy$song.mod" "$work/"
printf "\\x00\\x00\\x$(printf %02x "$song")" > "$work/ZEPHY.CFG"
cd "$work"

# What the menu looks like, and that the song does play there: the headless host's sound
# at the menu must not be silence (the DAC's rest is 80h).
"$bin/zephy-headless" --keys "Space Space wait:140" --png menu.png --wav menu.wav >/dev/null 2>&1 || [[ $? == 101 || $? == 100 ]]
if ! od -An -v -tx1 -j 44 menu.wav | awk '{ for (i = 1; i <= NF; ++i) if ($i != "80") sound = 1 } END { exit !sound }'; then
  echo "song $song plays nothing at the menu: nothing to measure" >&2; exit 1
fi

start_xvfb "$work" -screen 0 "${SCREEN:-1280x1024}x24"
stop_app() { kill $app 2>/dev/null || true; wait $app 2>/dev/null || true; app=; }

# median_of FILE: the median of the "CPU PEAK THREADS" lines in FILE, field by field.
median_of() { for f in 1 2 3; do cut -d' ' -f$f "$1" | median; done | paste -sd' '; }

# The opening: no key at all, so the starfield goes on; its fade-in takes under a second.
: >starfield && : >menu
for ((r = 0; r < runs; ++r)); do
  DISPLAY=$display ./ZEPHY.EXE >/dev/null 2>&1 &
  app=$!
  sleep 2
  cpu_and_peak $app "$seconds" >>starfield
  size=$(DISPLAY=$display xdotool search --name Zephyrine getwindowgeometry 2>/dev/null | awk '/Geometry/ { print $2; exit }')
  # Still in the opening: the window's screenshot is the 320x200 picture.
  rm -f zephy[0-9][0-9][0-9].png
  key ctrl+F5; sleep 0.5
  width=$(od -An -tu1 -j16 -N4 zephy001.png 2>/dev/null | awk '{ print $1 * 16777216 + $2 * 65536 + $3 * 256 + $4 }')
  [[ $width == 320 ]] || { echo "the window was not in the opening picture while measured" >&2; exit 1; }
  stop_app

  # The menu: Space until the window shows it (a Space during a fade or a slide is dropped),
  # then a moment for the last screenshot to be done with.
  DISPLAY=$display ./ZEPHY.EXE >/dev/null 2>&1 &
  app=$!
  to_menu menu.png 30 || { echo "the window never reached the section menu" >&2; exit 1; }
  sleep 1
  cpu_and_peak $app "$seconds" >>menu
  stop_app
done
read -r s_cpu s_peak s_threads < <(median_of starfield)
read -r m_cpu m_peak m_threads < <(median_of menu)

echo "the window (${size:-?}) under Xvfb (SDL_AUDIODRIVER=$SDL_AUDIODRIVER), for $seconds s each, median of $runs:"
printf '  at the menu with song %d playing: %5.2f%% of one core, peak memory %5.1f MB, %d threads\n' "$song" "$m_cpu" "$m_peak" "$m_threads"
printf '  in the opening starfield:         %5.2f%% of one core, peak memory %5.1f MB, %d threads\n' "$s_cpu" "$s_peak" "$s_threads"

# DOSBox at its prompt: its own configuration file, home and capture folder in the scratch
# folder, so that it reads and writes nothing of the user's. Its window at its own size, and
# scaled to the magazine's window.
d_cpu=- d_peak=- z_cpu=- z_peak=-
dosbox_at() {  # dosbox_at CONF_EXTRA: "CPU PEAK THREADS" median of $runs, and its window's size in dosbox.size
  local extra=$1
  printf '[sdl]\nfullscreen=false\n%s[dosbox]\ncaptures=%s\n[midi]\nmpu401=none\nmididevice=none\n[autoexec]\n' \
    "$extra" "$work/dosbox-home" >dosbox.conf
  : >dosbox.runs
  for ((r = 0; r < runs; ++r)); do
    HOME=$work/dosbox-home DISPLAY=$display dosbox -conf "$work/dosbox.conf" >dosbox.log 2>&1 &
    app=$!
    for _ in $(seq 100); do DISPLAY=$display xdotool search --name '^DOSBox' >/dev/null 2>&1 && break; sleep 0.1; done
    DISPLAY=$display xdotool search --name '^DOSBox' >/dev/null 2>&1 || { echo "dosbox opened no window (dosbox.log: $(tail -n1 dosbox.log))" >&2; exit 1; }
    sleep 2
    DISPLAY=$display xdotool search --name '^DOSBox' getwindowgeometry 2>/dev/null | awk '/Geometry/ { print $2; exit }' >dosbox.size
    cpu_and_peak $app "$seconds" >>dosbox.runs
    kill -0 $app 2>/dev/null || { echo "dosbox ended while measured" >&2; exit 1; }
    stop_app
  done
  median_of dosbox.runs
}
if command -v dosbox >/dev/null; then
  mkdir dosbox-home
  version=$(dpkg-query -W -f='${Version}' dosbox 2>/dev/null)
  read -r d_cpu d_peak d_threads < <(dosbox_at $'output=surface\n')
  d_size=$(cat dosbox.size)
  read -r z_cpu z_peak z_threads < <(dosbox_at "output=opengl"$'\n'"windowresolution=${size:-1092x819}"$'\n'"[render]"$'\n'"aspect=true"$'\n')
  z_size=$(cat dosbox.size)
  printf '  %-33s %5.2f%% of one core, peak memory %5.1f MB, %d threads\n' \
    "dosbox $version at Z:\\>, $d_size:" "$d_cpu" "$d_peak" "$d_threads" \
    "dosbox scaled (opengl), $z_size:" "$z_cpu" "$z_peak" "$z_threads"
  printf '  ratio window / dosbox at 640x400: at the menu CPU %s, memory %s; in the starfield CPU %s, memory %s\n' \
    "$(ratio "$m_cpu" "$d_cpu")" "$(ratio "$m_peak" "$d_peak")" "$(ratio "$s_cpu" "$d_cpu")" "$(ratio "$s_peak" "$d_peak")"
  printf '  ratio window / dosbox scaled:     at the menu CPU %s, memory %s; in the starfield CPU %s, memory %s\n' \
    "$(ratio "$m_cpu" "$z_cpu")" "$(ratio "$m_peak" "$z_peak")" "$(ratio "$s_cpu" "$z_cpu")" "$(ratio "$s_peak" "$z_peak")"
else
  echo "  (no dosbox to compare with: scripts/setup.sh bench installs it)"
fi
ref() { [[ $1 == - ]] && echo - || echo "$1 $2"; }
w=${size:-?}
summary_row "window $w CPU, menu with song $song (dosbox 640x400)" "$m_cpu %" "$(ref "$d_cpu" %)" "$(ratio "$m_cpu" "$d_cpu")"
summary_row "window $w CPU, menu with song $song (dosbox scaled)" "$m_cpu %" "$(ref "$z_cpu" %)" "$(ratio "$m_cpu" "$z_cpu")"
summary_row "window peak memory, menu with song $song (dosbox 640x400)" "$m_peak MB" "$(ref "$d_peak" MB)" "$(ratio "$m_peak" "$d_peak")"
summary_row "window $w CPU, opening starfield (dosbox 640x400)" "$s_cpu %" "$(ref "$d_cpu" %)" "$(ratio "$s_cpu" "$d_cpu")"
summary_row "window $w CPU, opening starfield (dosbox scaled)" "$s_cpu %" "$(ref "$z_cpu" %)" "$(ratio "$s_cpu" "$z_cpu")"
summary_row "window peak memory, opening starfield (dosbox 640x400)" "$s_peak MB" "$(ref "$d_peak" MB)" "$(ratio "$s_peak" "$d_peak")"
summary_command "bench/idle-desktop.sh $seconds: ./ZEPHY.EXE and dosbox -conf (empty [autoexec]; output=surface, and" \
  "output=opengl windowresolution=$w aspect=true) under one Xvfb, SDL_AUDIODRIVER=$SDL_AUDIODRIVER," \
  "/proc/PID/stat utime+stime over $seconds s, VmHWM, median of $runs"
