#!/usr/bin/env bash
# Every tool writes an output as what it is given: a regular file replaced whole, a FIFO, a
# device or a link's target written in place, nothing removed that the tool did not make;
# an output not written is exit 73 or 74 with the reason, standard output too. Devices are
# used only inside a mount namespace of the test's own, with a /dev of its own: the
# machine's /dev is never touched.
# Usage: outputs_test.sh BIN_DIR DIST_DIR
set -uo pipefail
bin=$(cd "$1" && pwd) dist=$(cd "$2" && pwd)
work=$(mktemp -d)
trap 'chmod -R u+w "$work" 2>/dev/null; rm -rf "$work"' EXIT
cd "$work"
cp "$dist/ZEPHY.EXE" "$dist"/zephy1.mod .
printf '\x00\x00\x00' > ZEPHY.CFG
failed=0
fail() { echo "FAIL: $*"; failed=1; }
pass() { echo "ok: $*"; }

# expect WHAT STATUS STDERR_PART -- COMMAND...: runs it, checks its status and that standard
# error holds the words.
expect() {
  local what=$1 want=$2 said=$3 rc=0
  shift 4
  "$@" >"$work/out.txt" 2>"$work/err.txt" || rc=$?
  if [[ $rc != "$want" ]]; then fail "$what: exit $rc, not $want ($(head -c 300 "$work/err.txt"))"
  elif [[ -n $said ]] && ! grep -qF -- "$said" "$work/err.txt"; then fail "$what: standard error lacks '$said': $(head -c 300 "$work/err.txt")"
  else pass "$what"; fi
}

# In the scratch folder: a FIFO with a reader, a link to a file, a read-only file.
mkfifo pipe.png
cat pipe.png > from-pipe.png &
reader=$!
expect "a screenshot into a FIFO" 100 "" -- "$bin/zephy-headless" --keys Space --png pipe.png
wait $reader
[[ -p pipe.png ]] && pass "the FIFO is still a FIFO" || fail "the FIFO was replaced"
[[ $(head -c 8 from-pipe.png | od -An -tx1 | tr -d ' ') == 89504e470d0a1a0a ]] && pass "its reader got a PNG" || fail "the FIFO's reader got no PNG"

echo old > target.wav
ln -s target.wav link.wav
expect "a song into a link" 0 "" -- "$bin/zephy-mod" zephy1.mod --seconds 1 --wav link.wav
[[ -L link.wav && $(head -c 4 target.wav) == RIFF ]] && pass "the link stays and its target holds the WAV" || fail "the link or its target is wrong"

echo keep > readonly.png
chmod 444 readonly.png
expect "a read-only file" 73 "readonly.png: is read-only, so it is left as it is" -- "$bin/zephy-headless" --keys Space --png readonly.png
[[ $(cat readonly.png) == keep ]] && pass "the read-only file is as it was" || fail "the read-only file changed"

expect "a file in a missing folder" 73 "no/such.exe: cannot be created: its folder does not exist" -- \
  "$bin/zephy-pack" raw ZEPHY.EXE -o no/such.exe --program "$bin/zephy"
leftover=$(ls -A | grep '^\.' || true)
[[ -z $leftover ]] && pass "no temporary left in the folder" || fail "left behind: $leftover"

# A temporary that a killed build left is named, and left for the user.
echo half > .again.exe.k1Ll3d
expect "a leftover temporary is named" 0 "note: ./.again.exe.k1Ll3d is left from a write that did not finish" -- \
  "$bin/zephy-pack" raw ZEPHY.EXE -o ./again.exe --program "$bin/zephy"
[[ -f .again.exe.k1Ll3d ]] && pass "and it is still there" || fail "the leftover was removed"
rm -f .again.exe.k1Ll3d again.exe

# A FIFO as the issue: refused at once with the magazine's own error, not read for ever.
mkdir fifo-issue && mkfifo fifo-issue/ZEPHY.EXE
start=$(date +%s%N)
(cd fifo-issue && expect "a FIFO as ZEPHY.EXE" 12 "Error opening index file." -- timeout 10 "$bin/zephy-headless")
(( ($(date +%s%N) - start) / 1000000 < 1000 )) && pass "refused within a second" || fail "took over a second"

# Devices, in a namespace of the test's own with a /dev of its own.
if ! unshare -m true 2>/dev/null; then
  echo "skipped: the device cases (no private mount namespace here)"
  exit $failed
fi
cat > devices.sh <<'INNER'
set -uo pipefail
bin=$1
source ./lib-expect.sh
mount -t tmpfs -o size=1m,mode=755 zephy-test-dev /dev || { echo "skipped: no /dev of our own"; exit 77; }
mknod -m 666 /dev/null c 1 3 && mknod -m 666 /dev/full c 1 7 && mknod -m 666 /dev/zero c 1 5 || { echo "skipped: no mknod"; exit 77; }
ln -s /proc/self/fd/1 /dev/stdout && ln -s /proc/self/fd /dev/fd
expect "a screenshot to /dev/full" 74 "/dev/full: cannot be written: no space left on device" -- "$bin/zephy-headless" --keys Space --png /dev/full
expect "a packed program to /dev/null" 0 "" -- "$bin/zephy-pack" raw ZEPHY.EXE -o /dev/null --program "$bin/zephy"
expect "a song to /dev/full" 74 "/dev/full: cannot be written: no space left on device" -- "$bin/zephy-mod" zephy1.mod --seconds 1 --wav /dev/full
# Through a pipe: the WAV alone (the load result goes to standard error then), its samples
# those of the same song written to a file.
"$bin/zephy-mod" zephy1.mod --seconds 1 --wav /dev/stdout 2>/dev/null | cat > streamed.wav
"$bin/zephy-mod" zephy1.mod --seconds 1 --wav filed.wav >/dev/null
samples=$(( $(od -An -tu4 -j40 -N4 filed.wav) ))
if [[ $(head -c 4 streamed.wav) == RIFF ]] && cmp -s <(tail -c +45 streamed.wav) <(tail -c +45 filed.wav | head -c $samples); then
  pass "a song to /dev/stdout streams the WAV alone to the pipe"
else fail "what came through /dev/stdout is not the song's WAV"; fi
[[ -L /dev/stdout ]] && pass "/dev/stdout is still a link" || fail "/dev/stdout was removed"
for d in null full zero; do [[ -c /dev/$d ]] && pass "/dev/$d is still a device" || fail "/dev/$d is no longer a device"; done
# Standard output on a full device: what was printed reached no one.
expect "zephy-pack list > /dev/full" 74 "standard output: cannot be written: no space left on device" -- sh -c "\"$bin/zephy-pack\" list ZEPHY.EXE > /dev/full"
expect "zephy-pack --help > /dev/full" 74 "standard output" -- sh -c "\"$bin/zephy-pack\" --help > /dev/full"
expect "zephy-pack extract > /dev/full" 74 "standard output" -- sh -c "\"$bin/zephy-pack\" extract ZEPHY.EXE extracted > /dev/full"
expect "zephy-mod > /dev/full" 74 "standard output" -- sh -c "\"$bin/zephy-mod\" zephy1.mod > /dev/full"
expect "a link to /dev/zero as ZEPHY.EXE" 12 "Error opening index file." -- sh -c "mkdir -p z && ln -sf /dev/zero z/ZEPHY.EXE && cd z && timeout 10 \"$bin/zephy-headless\""
exit $failed
INNER
declare -f expect fail pass > lib-expect.sh
echo "work=$work; failed=0" >> lib-expect.sh
rc=0
unshare -m bash devices.sh "$bin" || rc=$?
[[ $rc == 77 ]] && { echo "device cases skipped"; rc=0; }
(( rc != 0 )) && failed=1
exit $failed
