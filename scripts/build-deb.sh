#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the Debian source package and its binary packages — fudemaru (the program and its
# tools), fudemaru-data (DATA/, Architecture: all) and fudemaru-dbgsym — with dpkg-buildpackage,
# offline, in BUILD_DIR (default build-package/): the orig tarballs of this checkout
# (scripts/make-orig-tarballs.sh), unpacked with debian/ into BUILD_DIR/fudemaru-<version>.
# The build's log is BUILD_DIR/build.log. Prints the .changes file's path last.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build_dir=${BUILD_DIR:-$root/build-package}
"$root/scripts/install-deps.sh"

version=$(dpkg-parsechangelog -l "$root/debian/changelog" -S Version)
upstream=${version%-*}
rm -rf "$build_dir"
mkdir -p "$build_dir"
"$root/scripts/make-orig-tarballs.sh" "$build_dir" >/dev/null
source_dir=$build_dir/fudemaru-$upstream
tar -C "$build_dir" -xf "$build_dir/fudemaru_$upstream.orig.tar.xz"
tar -C "$source_dir" -xf "$build_dir/fudemaru_$upstream.orig-datainputs.tar.xz"
cp -r "$root/debian" "$source_dir/"

arch=$(dpkg-architecture -qDEB_HOST_ARCH)
if ! (cd "$source_dir" && dpkg-buildpackage -us -uc ${DEB_BUILD_JOBS:+-j"$DEB_BUILD_JOBS"}) \
    >"$build_dir/build.log" 2>&1; then
    tail -n 60 "$build_dir/build.log" >&2
    echo "build-deb: dpkg-buildpackage failed; the whole log is $build_dir/build.log" >&2
    exit 1
fi
ls "$build_dir"/*.deb
echo "$build_dir/fudemaru_${version}_$arch.changes"
