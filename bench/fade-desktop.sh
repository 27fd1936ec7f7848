#!/usr/bin/env bash
# Measures the desktop window's CPU use while the picture changes on every frame: the
# opening picture's fade out (63 frames of mode 13h) and the start screen's slide (60 frames
# of text), under Xvfb, at three window sizes. The window takes 4:3 at four fifths of the
# screen's height (at least 720 lines where the screen has them), so each size is a screen
# size: 800x600 gives an 800x600 window, 1280x1024 one of 1092x819, 1920x1440 one of 1440x1080.
# Each size runs the magazine RUNS times (default 5) and adds up the CPU time of the 1.7 s
# after the key that starts the fade; also prints the peak memory of the last run.
# Usage: bench/fade-desktop.sh [SCREEN ...]   (run after `make build`; RUNS=N to change,
#        DIST=FOLDER to measure another build's ZEPHY.EXE)
set -euo pipefail
cd "$(dirname "$0")/.."
source bench/lib.sh
runs=${RUNS:-5}
((runs >= 5)) || runs=5
window=1.7
screens=("$@")
[[ ${#screens[@]} -gt 0 ]] || screens=(800x600 1280x1024 1920x1440)
dist=${DIST:-$PWD/build/dist}
[[ -x $dist/ZEPHY.EXE ]] || { echo "$dist/ZEPHY.EXE is missing: run make build first" >&2; exit 1; }
for tool in Xvfb xdotool; do command -v $tool >/dev/null || { echo "needs $tool (make setup installs it)" >&2; exit 1; }; done

work=$(mktemp -d)
app='' xvfb=''
trap 'kill $app $xvfb 2>/dev/null || true; rm -rf "$work"' EXIT
cp "$dist"/* "$work"/
printf '\x00\x00\x00' > "$work/ZEPHY.CFG"
hz=$(getconf CLK_TCK)
ticks() { awk '{print $14 + $15}' /proc/$app/stat; }

for screen in "${screens[@]}"; do
  rm -f "$work/display"
  exec {fd}>"$work/display"
  Xvfb -displayfd $fd -screen 0 "${screen}x24" >/dev/null 2>&1 &
  xvfb=$!
  for _ in $(seq 100); do [[ -s $work/display ]] && break; sleep 0.05; done
  exec {fd}>&-
  display=:$(head -n1 "$work/display")
  total=0 size=?
  for _ in $(seq "$runs"); do
    (cd "$work" && DISPLAY=$display SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy} exec ./ZEPHY.EXE >/dev/null 2>&1) &
    app=$!
    sleep 2.5   # start-up and the fade in are over: the opening picture stands still
    size=$(DISPLAY=$display xdotool search --name Zephyrine getwindowgeometry 2>/dev/null |
           awk '/Geometry/{print $2; exit}')
    t0=$(ticks)
    DISPLAY=$display xdotool key space
    sleep $window
    t1=$(ticks)
    total=$((total + t1 - t0))
    peak=$(awk '/VmHWM/{print $2}' /proc/$app/status)
    kill $app; wait $app 2>/dev/null || true
    app=''
  done
  kill $xvfb; wait $xvfb 2>/dev/null || true
  xvfb=''
  line=$(awk -v t=$total -v hz=$hz -v n=$runs -v w=$window -v scr=$screen -v size=$size -v peak=$peak 'BEGIN {
    printf "%.1f %.1f", 100 * t / hz / (n * w), peak / 1024 }')
  read -r cpu mb <<<"$line"
  printf 'screen %s, window %s: %s%% of one core during the fade and slide (%d runs of %.1f s), peak memory %s MB\n' \
    "$screen" "$size" "$cpu" "$runs" "$window" "$mb"
  summary_row "window $size CPU, the opening's fade and the start screen's slide" "$cpu %" - -
done
summary_command "bench/fade-desktop.sh ${screens[*]}: Space at the opening under Xvfb, utime+stime of the next $window s, $runs runs each"
