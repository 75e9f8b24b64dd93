#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Ends a program that has played a sound RUNS times (default 1500) each way: as the program ends,
# and by returning from main() so the audio library's own teardown runs at exit. Counts the runs
# that did not end with their status (an abort or a crash at exit). Sound goes to a null sink.
#   benchmarks/exit-soak.sh [RUNS]      (BUILD_DIR: default build)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
probe=$(cd "${BUILD_DIR:-$root/build}" && pwd)/tests/fudemaru-exit-probe
runs=${1:-1500}
soak() {
    local way=$1 failed=0 status
    shift
    for _ in $(seq "$runs"); do
        status=0
        QT_QPA_PLATFORM=offscreen "$probe" 5 "$@" >/dev/null 2>&1 || status=$?
        [[ $status == 5 ]] || failed=$((failed + 1))
    done
    echo "exit-soak: $way: $failed of $runs runs did not end with their status"
}
export -f soak
export probe runs
"$root/scripts/with-null-sink.sh" bash -c 'soak "as the program ends"; soak "the libraries'"'"' own teardown" --library-exit'
