#!/usr/bin/env bash
# Installs what the browser build and its test need, on top of scripts/setup.sh: Debian's
# emscripten (with binaryen, and Node.js where the machine has none) and chromium for the
# test in a real browser. Only `make web` and `make test` run it: `make build` and `make run`
# need none of it.
# As root it runs apt-get itself; as anyone else it prints the one command to run and stops.
set -euo pipefail

PACKAGES=(emscripten binaryen chromium)
# emcc runs on Node.js; the image may bring its own (then Debian's is not wanted).
command -v node >/dev/null || PACKAGES+=(nodejs)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

[[ ${#missing[@]} -eq 0 ]] && exit 0

if [[ $(id -u) -ne 0 ]]; then
  echo "The browser build needs these Debian packages. Run, then try again:" >&2
  echo "  sudo apt-get install -y ${missing[*]}" >&2
  exit 1
fi

echo "Installing for the browser build: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
apt-get install -y -qq --no-install-recommends "${missing[@]}"
