# Shared by the window tests (sourced, not run). Keys go in through XTEST (`xdotool key` with
# no window named): it types as a keyboard does. Never `xdotool key --window` or a key chained
# after `xdotool search`: those send each press and release to the window with XSendEvent, and
# once a key has closed the window, xdotool's own next XSendEvent fails with BadWindow and
# xdotool exits 1 (its error, not the window's).

# In the sanitized build, a library's buffer kept until the end is not the window's leak.
# lsan_suppressions FILE points LeakSanitizer at FILE, keeping any options that were given: a
# window run as another user needs a copy it can read (a checkout may sit in a folder only its
# owner enters, and LeakSanitizer then fails the run at exit).
lsan_supp=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/lsan.supp
lsan_given=${LSAN_OPTIONS:-}
lsan_suppressions() { export LSAN_OPTIONS="suppressions=$1:print_suppressions=0${lsan_given:+:$lsan_given}"; }
lsan_suppressions "$lsan_supp"

# Skips the test (exit 77) where a tool is missing or Xvfb cannot start.
need_tools() {
  local tool
  for tool in "$@"; do command -v "$tool" >/dev/null || { echo "skipped: no $tool"; exit 77; }; done
}

# start_xvfb WORKDIR [XVFB ARGS...]: starts Xvfb on a display it picks itself; sets xvfb (its
# pid) and display, or skips the test when it does not come up. -noreset: by default the server
# starts itself over whenever its last client leaves, and a window opened in that moment
# finds no display (SDL then falls back to a driver that draws nowhere).
start_xvfb() {
  local dir=$1 fd
  shift
  exec {fd}>"$dir/display"
  Xvfb -displayfd $fd -noreset -screen 0 1024x768x24 "$@" >"$dir/xvfb.log" 2>&1 &
  xvfb=$!
  exec {fd}>&-
  for _ in $(seq 200); do [[ -s $dir/display ]] && break; kill -0 $xvfb 2>/dev/null || break; sleep 0.05; done
  if [[ ! -s $dir/display ]]; then
    echo "skipped: Xvfb did not start ($(tail -n1 "$dir/xvfb.log" 2>/dev/null))"
    exit 77
  fi
  display=:$(head -n1 "$dir/display")
}

key() { DISPLAY=$display xdotool key "$@"; }

# reference BIN KEYS OUT: the headless host's picture of where KEYS lead, from the folder
# holding ZEPHY.EXE that the window runs in (the current one).
reference() {
  local rc=0
  "$1/zephy-headless" --keys "$2" --png "$3" >/dev/null 2>&1 || rc=$?
  [[ $rc == 0 || $rc == 100 ]]
}

# shows PNG [SECONDS]: takes window screenshots (Ctrl+F5) until one is byte for byte PNG;
# false if none is within SECONDS (default 10). Ctrl+F5 is the window's own key: the
# magazine never sees it. Screenshots are removed again.
shows() {
  local want=$1 tries=$((${2:-10} * 4))
  for _ in $(seq $tries); do
    shown_now "$want" && return 0
  done
  return 1
}

# One screenshot: true when it is byte for byte PNG.
shown_now() {
  local shot same=1
  key ctrl+F5
  sleep 0.25
  for shot in zephy[0-9][0-9][0-9].png; do
    [[ -f $shot ]] && cmp -s "$shot" "$1" && same=0
  done
  rm -f zephy[0-9][0-9][0-9].png zephy[0-9][0-9][0-9]-seen.png
  return $same
}

# to_menu MENU_PNG [SECONDS]: presses Space until the window shows the section menu. A Space
# during a fade or a slide is dropped by the magazine, one at the opening or the start screen
# moves on, and the menu ignores it, so pressing until the menu shows needs no timing.
to_menu() {
  for _ in $(seq $((${2:-20} * 2))); do
    shown_now "$1" && return 0
    key space
    sleep 0.25
  done
  return 1
}

# gone PID [SECONDS]: true once the process has ended, within SECONDS (default 5).
gone() {
  for _ in $(seq $((${2:-5} * 20))); do kill -0 "$1" 2>/dev/null || return 0; sleep 0.05; done
  return 1
}
