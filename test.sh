#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Sets everything up and runs all tests. --sanitize builds and tests with ASan and UBSan.
set -euo pipefail
root=$(cd "$(dirname "$0")" && pwd)
"$root/scripts/install-deps.sh"
# The data builder's checks over real data read the npm inputs.
"$root/scripts/fetch-data-inputs.sh"

cmake_args=(-DFUDEMARU_WERROR="${FUDEMARU_WERROR:-ON}")
build_dir=$root/build
if [[ "${1:-}" == "--sanitize" ]]; then
    build_dir=$root/build-sanitize
    cmake_args+=(-DFUDEMARU_SANITIZE=ON)
    export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
    export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
fi
BUILD_DIR=$build_dir "$root/scripts/build.sh" "${cmake_args[@]}"
export QT_QPA_PLATFORM=offscreen
# Sound goes through a real (null-sink) PulseAudio server, as it would on a child's machine.
"$root/scripts/with-null-sink.sh" ctest --test-dir "$build_dir" --output-on-failure -j "$(nproc)"
