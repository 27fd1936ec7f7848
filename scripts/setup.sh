#!/usr/bin/env bash
# Installs every Debian package the build, the tests and the tools need (`make build`, which
# `make run` and the rest run first); a set's name asks for what only one command uses:
#   setup.sh bench  these and DOSBox, to measure the window against, xmp, to measure the player
#                   against (beside openmpt123), GNU time, and valgrind to
#                   count the sound chain's instructions (`make bench`)
#   setup.sh web    only what the browser build and its test add to them (`make web`, after
#                   `make build`): emscripten, with binaryen and Node.js where the machine has
#                   none, and chromium
# As root it runs apt-get itself; as anyone else it prints the one command to run and stops.
set -euo pipefail

BUILD_PACKAGES=(
  build-essential cmake ninja-build pkg-config
  clang libclang-rt-14-dev
  libsdl2-dev libxext-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libcli11-dev libtomlplusplus-dev libpng-dev libimagequant-dev
  python3 python3-pil file
  libopenmpt-dev openmpt123
  xvfb xauth xdotool xclip sox
  strace
  lintian devscripts x11-utils
  woff2 tidy python3-fonttools
)
needs="Zephyrine needs"
installing="Installing"
case ${1:-} in
  '') PACKAGES=("${BUILD_PACKAGES[@]}") ;;
  bench) PACKAGES=("${BUILD_PACKAGES[@]}" dosbox time valgrind xmp) ;;
  web)
    PACKAGES=(emscripten binaryen chromium)
    # emcc runs on Node.js; the image may bring its own (then Debian's is not wanted).
    command -v node >/dev/null || PACKAGES+=(nodejs)
    needs="The browser build needs"
    installing="Installing for the browser build"
    ;;
  *) echo "usage: setup.sh [bench|web]" >&2; exit 64 ;;
esac

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

[[ ${#missing[@]} -eq 0 ]] && exit 0

if [[ $(id -u) -ne 0 ]]; then
  echo "$needs these Debian packages. Run, then try again:" >&2
  echo "  sudo apt-get install -y ${missing[*]}" >&2
  exit 1
fi

echo "$installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
apt-get install -y -qq --no-install-recommends "${missing[@]}"
