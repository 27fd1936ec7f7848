#!/usr/bin/env bash
# The Debian package, from a build of its own (build/ keeps its debug info and its tests):
#   scripts/package.sh BUILD_DIR [JOBS]     makes BUILD_DIR/zephyrine_VERSION_ARCH.deb
# `make package` builds into build-package/; the package's test into a scratch folder.
#
# Compiled as Debian compiles its own packages, with every hardening dpkg-buildflags knows
# (-D_FORTIFY_SOURCE=2, -fstack-protector-strong, -fcf-protection, relro and bind-now; PIE is
# Debian's compiler default), at the optimisation the tests run on (-O2; GCC 12's -O3 warns
# falsely inside the C++ library), and linked stripped, so that ZEPHY.EXE is packed from the
# stripped program: stripping it after packing would cut the issue off.
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=$1
jobs=${2:-$(nproc)}

# dpkg-buildflags maps the checkout's path to "." in the debug information (its
# -ffile-prefix-map is of the folder it runs in).
flags() { (cd "$top" && DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get "$1"); }
cppflags=$(flags CPPFLAGS)
cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_FLAGS="$cppflags $(flags CFLAGS)" -DCMAKE_CXX_FLAGS="$cppflags $(flags CXXFLAGS)" \
  -DCMAKE_EXE_LINKER_FLAGS="$(flags LDFLAGS) -s" \
  -DBUILD_TESTING=OFF -DZEPHY_BENCH=OFF -DZEPHY_SEPARATE_DEBUG=OFF >/dev/null
cmake --build "$build" -j "$jobs"
(cd "$build" && cpack -G DEB >/dev/null)
