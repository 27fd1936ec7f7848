#!/usr/bin/env bash
# Start-up to the first frame, median of RUNS (default 9), in both hosts:
# - the window, under Xvfb: from the exec of ZEPHY.EXE until it says that the first frame of
#   the magazine's own drawing (the opening picture) is on the screen, which
#   ZEPHY_FIRST_FRAME_EXIT makes it do and then close;
# - the headless host: its whole run with --max-frames 1, which stops (exit 101) at the end
#   of the opening's first frame;
# - beside them, Debian's DOSBox under the same Xvfb: `dosbox -c exit`, its whole run from
#   the exec to its exit, window opened and closed (left out where it is not installed:
#   scripts/setup.sh bench installs it).
# Run after `make build`.
set -euo pipefail
cd "$(dirname "$0")/.."
source bench/lib.sh
source tests/window/lib.sh
runs=${RUNS:-9}
((runs >= 5)) || runs=5
bin=$PWD/build/bin dist=$PWD/build/dist
[[ -x $dist/ZEPHY.EXE && -x $bin/zephy-headless && -f $dist/zephy1.mod ]] || { echo "startup: build/dist is missing: run make build" >&2; exit 1; }
command -v Xvfb >/dev/null || { echo "startup: needs Xvfb (make setup installs it)" >&2; exit 1; }

work=$(mktemp -d)
app= xvfb=
trap 'kill $app $xvfb 2>/dev/null || true; rm -rf "$work"' EXIT
cp "$dist/ZEPHY.EXE" "$dist/zephy1.mod" "$work/"
printf '\x00\x00\x01' > "$work/ZEPHY.CFG"   # stored choices: the same start as a reader's
cd "$work"
start_xvfb "$work"
mkfifo said
dosbox=$(command -v dosbox || true)
if [[ -n $dosbox ]]; then
  mkdir dosbox-home
  printf '[sdl]\nfullscreen=false\noutput=surface\n[dosbox]\ncaptures=%s\n[midi]\nmpu401=none\nmididevice=none\n[autoexec]\n' \
    "$work/dosbox-home" >dosbox.conf
fi

: >window && : >headless && : >dosbox
for ((r = 0; r < runs; ++r)); do
  t0=$EPOCHREALTIME
  DISPLAY=$display SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy} ZEPHY_FIRST_FRAME_EXIT=1 ./ZEPHY.EXE >said 2>/dev/null &
  app=$!
  line=
  read -r -t 30 line <said || true
  t1=$EPOCHREALTIME
  [[ $line == "zephy: first frame shown" ]] || { echo "startup: the window showed no first frame" >&2; exit 1; }
  wait $app || true
  app=
  awk -v a="$t0" -v b="$t1" 'BEGIN { printf "%.1f\n", (b - a) * 1000 }' >>window

  rc=0
  t0=$EPOCHREALTIME
  "$bin/zephy-headless" --max-frames 1 >/dev/null 2>&1 || rc=$?
  t1=$EPOCHREALTIME
  [[ $rc == 101 ]] || { echo "startup: zephy-headless --max-frames 1 ended with $rc, not 101" >&2; exit 1; }
  awk -v a="$t0" -v b="$t1" 'BEGIN { printf "%.1f\n", (b - a) * 1000 }' >>headless

  [[ -n $dosbox ]] || continue
  t0=$EPOCHREALTIME
  HOME=$work/dosbox-home DISPLAY=$display SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy} \
    "$dosbox" -conf "$work/dosbox.conf" -c exit >dosbox.log 2>&1 || { echo "startup: dosbox -c exit failed: $(tail -n1 dosbox.log)" >&2; exit 1; }
  t1=$EPOCHREALTIME
  awk -v a="$t0" -v b="$t1" 'BEGIN { printf "%.1f\n", (b - a) * 1000 }' >>dosbox
done
window_ms=$(median <window) headless_ms=$(median <headless)
echo "start-up to the first frame, median of $runs (wall time):"
printf '  window:   %6.1f ms  (ZEPHY_FIRST_FRAME_EXIT=1 ./ZEPHY.EXE under Xvfb: exec to the opening picture shown)\n' "$window_ms"
printf '  headless: %6.1f ms  (zephy-headless --max-frames 1: exec to exit at the end of the first frame)\n' "$headless_ms"
if [[ -n $dosbox ]]; then
  dosbox_ms=$(median <dosbox)
  printf '  dosbox:   %6.1f ms  (dosbox -c exit under the same Xvfb, an empty [autoexec]: exec to exit)\n' "$dosbox_ms"
  summary_row "start-up to the first frame, window (dosbox -c exit)" "$window_ms ms" "$dosbox_ms ms" "$(ratio "$window_ms" "$dosbox_ms")"
else
  echo "  (no dosbox to compare with: scripts/setup.sh bench installs it)"
  summary_row "start-up to the first frame, window" "$window_ms ms" - -
fi
summary_command "ZEPHY_FIRST_FRAME_EXIT=1 ./ZEPHY.EXE under Xvfb, exec to its \"first frame shown\"${dosbox:+; dosbox -c exit, exec to exit} (median of $runs)"
summary_row "start-up to the first frame, headless" "$headless_ms ms" - -
summary_command "zephy-headless --max-frames 1, exec to exit 101 (median of $runs)"
