#!/usr/bin/env bash
# Installs every Debian package the build, the tests and the tools need; `setup.sh bench`
# adds what only `make bench` uses (DOSBox, to measure the window against, GNU time, and
# valgrind to count the sound chain's instructions).
# As root it runs apt-get itself; as anyone else it prints the one command to run and stops.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config
  clang libclang-rt-14-dev
  libsdl2-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libcli11-dev libtomlplusplus-dev libpng-dev libimagequant-dev
  python3 python3-pil file
  libopenmpt-dev openmpt123
  xvfb xauth xdotool xclip sox
  strace
)
BENCH_PACKAGES=(dosbox time valgrind)
[[ ${1:-} == bench ]] && PACKAGES+=("${BENCH_PACKAGES[@]}")

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

[[ ${#missing[@]} -eq 0 ]] && exit 0

if [[ $(id -u) -ne 0 ]]; then
  echo "Zephyrine needs these Debian packages. Run, then try again:" >&2
  echo "  sudo apt-get install -y ${missing[*]}" >&2
  exit 1
fi

echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
apt-get install -y -qq --no-install-recommends "${missing[@]}"
