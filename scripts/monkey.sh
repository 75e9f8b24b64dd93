#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs fudemaru-monkey of BUILD_DIR (default build-sanitize, the sanitizer build) for SECONDS
# (default 180) with SEED (default 26) under Xvfb, with sound through a null sink, in a scratch
# folder with a scratch home, reading DATA/ from DATA_DIR (default the user's data folder, else
# the tests' small fixture). A sanitizer report or a crash fails the run.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build_dir=$(cd "${BUILD_DIR:-$root/build-sanitize}" && pwd)
seconds=${1:-180}
seed=${2:-26}
data_dir=${DATA_DIR:-${XDG_DATA_HOME:-$HOME/.local/share}/fudemaru}
[[ -d $data_dir/DATA ]] || data_dir=$root/tests/data/ui
scratch=$(mktemp -d /tmp/fudemaru-monkey.XXXXXX)
xvfb_pid=
cleanup() {
    [[ -n $xvfb_pid ]] && kill "$xvfb_pid" 2>/dev/null || true
    rm -rf "$scratch"
}
trap cleanup EXIT
mkdir -p "$scratch/work" "$scratch/home"
# MONKEY_DISPLAY picks the display; otherwise Xvfb takes a free one and says which.
if [[ -n ${MONKEY_DISPLAY:-} ]]; then
    display=$MONKEY_DISPLAY
    Xvfb "$display" -screen 0 1280x720x24 -nolisten tcp >/dev/null 2>&1 &
    xvfb_pid=$!
    sleep 1
else
    Xvfb -displayfd 3 -screen 0 1280x720x24 -nolisten tcp 3>"$scratch/display" >/dev/null 2>&1 &
    xvfb_pid=$!
    for _ in $(seq 50); do
        [[ -s $scratch/display ]] && break
        sleep 0.1
    done
    display=:$(head -1 "$scratch/display")
fi
echo "monkey: $seconds s, seed $seed, data from $data_dir, display $display"
cd "$scratch/work"
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$root/tests/monkey/lsan.supp}
HOME=$scratch/home DISPLAY=$display QT_QPA_PLATFORM=xcb \
    "$root/scripts/with-null-sink.sh" "$build_dir/tests/fudemaru-monkey" "$seconds" "$seed" \
    "$scratch/work" "$data_dir"
