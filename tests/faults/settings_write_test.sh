#!/usr/bin/env bash
# The reader's choices survive a failed save: with the disk full, or the process killed at
# any step of the write, ZEPHY.CFG holds its old three bytes or the new ones, never fewer,
# and the magazine still ends as it would (the settings' failure is silent). Faults are
# injected with strace into the process's own system calls; the full disk is a small
# file system of the test's own, mounted in a mount namespace of its own.
# Usage: settings_write_test.sh BIN_DIR DIST_DIR
set -uo pipefail
bin=$(cd "$1" && pwd) dist=$(cd "$2" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
fail() { echo "FAIL: $*"; failed=1; }
# The keys that change the font and quit: the quit saves the settings.
keys="Space Space F3 Down Enter F10 Space"
old=000000 new=010000

# run_with WHAT ALLOWED STRACE_ARGS...: one run in a fresh folder under strace; ALLOWED lists
# the contents ZEPHY.CFG may have after it.
run_with() {
  local what=$1 allowed=$2 dir rc=0 got
  shift 2
  dir=$(mktemp -d "$work/run.XXXXXX")
  cp "$dist/ZEPHY.EXE" "$dir/"
  printf '\x00\x00\x00' > "$dir/ZEPHY.CFG"
  # The shell's own "Killed" line is no finding.
  { (cd "$dir" && exec strace -f -qq -o /dev/null "$@" "$bin/zephy-headless" --keys "$keys") >/dev/null 2>&1 || rc=$?; } 2>/dev/null
  got=$(od -An -tx1 "$dir/ZEPHY.CFG" | tr -d ' \n')
  if [[ " $allowed " != *" $got "* ]]; then fail "$what: ZEPHY.CFG is '$got' (exit $rc)"
  else echo "ok: $what: ZEPHY.CFG is $got (exit $rc)"; fi
}

if ! command -v strace >/dev/null || ! strace -qq -o /dev/null true 2>/dev/null; then
  echo "skipped: strace cannot trace here"
  exit 77
fi
# Nothing else in a run writes to a file, so each write, sync and rename is the save's.
run_with "no fault" "$new"
run_with "ENOSPC on the write" "$old" -e trace=write -e inject=write:error=ENOSPC
run_with "killed at the write" "$old" -e trace=write -e inject=write:signal=SIGKILL
run_with "EIO at the sync" "$old" -e trace=fsync -e inject=fsync:error=EIO
run_with "killed at the sync" "$old" -e trace=fsync -e inject=fsync:signal=SIGKILL
run_with "killed at the rename" "$old" -e trace=rename -e inject=rename:signal=SIGKILL
run_with "killed after the save" "$new" -e trace=exit_group -e inject=exit_group:signal=SIGKILL

# A disk that is really full: a small file system holding the magazine, the settings and a
# filler that takes every block left.
if unshare -m true 2>/dev/null; then
  dir=$work/full
  mkdir "$dir"
  rc=0
  unshare -m bash -c '
    set -e
    size=$(( $(stat -c %s "$2/ZEPHY.EXE") + 64 * 1024 ))
    mount -t tmpfs -o size=$size zephy-full "$1"
    cp "$2/ZEPHY.EXE" "$1/"
    printf "\x00\x00\x00" > "$1/ZEPHY.CFG"
    head -c $size /dev/zero > "$1/filler" 2>/dev/null || true
    cd "$1" && "$3/zephy-headless" --keys "$4" >/dev/null 2>&1 || echo "exit $?" > "$1/status"
    od -An -tx1 "$1/ZEPHY.CFG" | tr -d " \n" > '"$work"'/full-result
    [ ! -e "$1/status" ] || cat "$1/status" > '"$work"'/full-status
  ' full "$dir" "$dist" "$bin" "$keys" || rc=$?
  got=$(cat "$work/full-result" 2>/dev/null)
  if [[ $rc != 0 ]]; then echo "skipped: the full disk (no tmpfs of our own: $rc)"
  elif [[ $got != "$old" ]]; then fail "a full disk: ZEPHY.CFG is '$got'"
  elif [[ -e $work/full-status ]]; then fail "a full disk: the magazine ended with $(cat "$work/full-status")"
  else echo "ok: a full disk: ZEPHY.CFG is $got and the magazine ended as ever"; fi
else
  echo "skipped: the full disk (no private mount namespace here)"
fi
exit $failed
