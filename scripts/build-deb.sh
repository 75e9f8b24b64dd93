#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the Debian package fudemaru_<version>_<arch>.deb in BUILD_DIR (default build-package/):
# the programs built as the tests build them, and DATA/ built from open data at package time
# into BUILD_DIR/package-data. Prints the package's path last. Extra arguments go to cmake.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build_dir=${BUILD_DIR:-$root/build-package}
data=$build_dir/package-data
"$root/scripts/install-deps.sh"

# Only the installed targets are built: cpack then installs what is there without building the
# tests first.
cmake -S "$root" -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-RelWithDebInfo}" \
    -DFUDEMARU_WERROR=ON -DCMAKE_SKIP_INSTALL_ALL_DEPENDENCY=ON -DFUDEMARU_PACKAGE_DATA= \
    "$@" >/dev/null
cmake --build "$build_dir" -j "$(nproc)" -t fudemaru fudemaru-trace fudemaru-sheet fudemaru-icons \
    fudemaru-databuild >/dev/null
BUILD_DIR=$build_dir "$root/scripts/build-data.sh" --data-dir "$data" >/dev/null
cmake -S "$root" -B "$build_dir" -DFUDEMARU_PACKAGE_DATA="$data" >/dev/null

rm -f "$build_dir"/fudemaru_*.deb
(cd "$build_dir" && cpack -G DEB >/dev/null)
ls "$build_dir"/fudemaru_*.deb
