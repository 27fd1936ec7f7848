#!/usr/bin/env bash
# The desktop window's CPU use and peak memory under Xvfb, beside Debian's DOSBox idling at
# its own Z:\> prompt under the same Xvfb and the same SDL audio driver, each over SECONDS:
# - the window idle at its section menu with a song playing (the figures it must keep low:
#   under 1% of a core, under 32 MB);
# - the window in the opening picture, whose starfield redraws every frame at 70 Hz;
# - dosbox with a configuration that starts nothing (an empty [autoexec]).
# Usage: bench/idle-desktop.sh [SECONDS]  (run after `make build`; default 10 s; SONG=1..5
# picks the song, default 1; SCREEN=WxH the screen's size, default 1024x768, whose window
# is 960x720; without dosbox, `scripts/setup.sh bench` installs it, the comparison is left out)
set -euo pipefail
cd "$(dirname "$0")/.."
source bench/lib.sh
seconds=${1:-10}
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

start_xvfb "$work" ${SCREEN:+-screen 0 ${SCREEN}x24}
stop_app() { kill $app 2>/dev/null || true; wait $app 2>/dev/null || true; app=; }

# The opening: no key at all, so the starfield goes on; its fade-in takes under a second.
DISPLAY=$display ./ZEPHY.EXE >/dev/null 2>&1 &
app=$!
sleep 2
read -r s_cpu s_peak s_threads < <(cpu_and_peak $app "$seconds")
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
read -r m_cpu m_peak m_threads < <(cpu_and_peak $app "$seconds")
stop_app

echo "the window under Xvfb (SDL_AUDIODRIVER=$SDL_AUDIODRIVER), for $seconds s each:"
printf '  at the menu with song %d playing: %5.2f%% of one core, peak memory %5.1f MB, %d threads\n' "$song" "$m_cpu" "$m_peak" "$m_threads"
printf '  in the opening starfield:         %5.2f%% of one core, peak memory %5.1f MB, %d threads\n' "$s_cpu" "$s_peak" "$s_threads"

# DOSBox at its prompt: its own configuration file, home and capture folder in the scratch
# folder, so that it reads and writes nothing of the user's.
d_cpu=- d_peak=-
if command -v dosbox >/dev/null; then
  mkdir dosbox-home
  printf '[sdl]\nfullscreen=false\noutput=surface\n[dosbox]\ncaptures=%s\n[midi]\nmpu401=none\nmididevice=none\n[autoexec]\n' \
    "$work/dosbox-home" >dosbox.conf
  HOME=$work/dosbox-home DISPLAY=$display dosbox -conf "$work/dosbox.conf" >dosbox.log 2>&1 &
  app=$!
  for _ in $(seq 100); do DISPLAY=$display xdotool search --name '^DOSBox' >/dev/null 2>&1 && break; sleep 0.1; done
  DISPLAY=$display xdotool search --name '^DOSBox' >/dev/null 2>&1 || { echo "dosbox opened no window (dosbox.log: $(tail -n1 dosbox.log))" >&2; exit 1; }
  sleep 2
  read -r d_cpu d_peak d_threads < <(cpu_and_peak $app "$seconds")
  kill -0 $app 2>/dev/null || { echo "dosbox ended while measured" >&2; exit 1; }
  stop_app
  printf '  %-33s %5.2f%% of one core, peak memory %5.1f MB, %d threads\n' \
    "dosbox $(dpkg-query -W -f='${Version}' dosbox 2>/dev/null) at Z:\\>:" "$d_cpu" "$d_peak" "$d_threads"
  printf '  ratio window / dosbox: at the menu CPU %s, memory %s; in the starfield CPU %s, memory %s\n' \
    "$(ratio "$m_cpu" "$d_cpu")" "$(ratio "$m_peak" "$d_peak")" "$(ratio "$s_cpu" "$d_cpu")" "$(ratio "$s_peak" "$d_peak")"
else
  echo "  (no dosbox to compare with: scripts/setup.sh bench installs it)"
fi
ref() { [[ $1 == - ]] && echo - || echo "$1 $2"; }
summary_row "window CPU, menu with song $song (dosbox at Z:\\>)" "$m_cpu %" "$(ref "$d_cpu" %)" "$(ratio "$m_cpu" "$d_cpu")"
summary_row "window peak memory, menu with song $song" "$m_peak MB" "$(ref "$d_peak" MB)" "$(ratio "$m_peak" "$d_peak")"
summary_row "window CPU, opening starfield (dosbox at Z:\\>)" "$s_cpu %" "$(ref "$d_cpu" %)" "$(ratio "$s_cpu" "$d_cpu")"
summary_row "window peak memory, opening starfield" "$s_peak MB" "$(ref "$d_peak" MB)" "$(ratio "$s_peak" "$d_peak")"
summary_command "bench/idle-desktop.sh $seconds: ./ZEPHY.EXE and dosbox -conf (empty [autoexec]) under one Xvfb," \
  "SDL_AUDIODRIVER=$SDL_AUDIODRIVER, /proc/PID/stat utime+stime over $seconds s, VmHWM"
