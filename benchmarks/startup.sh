#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Start-up time of 筆丸: from launching build/fudemaru until the main menu's window is viewable on
# the X screen. Needs a display; run it under xvfb-run. Usage: startup.sh [RUNS] [PROGRAM]
# A run whose menu has not shown within STARTUP_LIMIT_SECONDS (default 10) stops the measurement
# with a message and status 1, rather than waiting for ever.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
runs=${1:-10}
program=${2:-$root/build/fudemaru}
limit_ms=$((${STARTUP_LIMIT_SECONDS:-10} * 1000))
workdir=$(mktemp -d)
trap 'rm -rf "$workdir"' EXIT
cd "$workdir"

times=()
for ((run = 0; run < runs; ++run)); do
    start=$(date +%s%N)
    "$program" 2>/dev/null &
    pid=$!
    while true; do
        id=$(xwininfo -root -tree | awk '/"メニュー"/ {print $1; exit}')
        if [[ -n "$id" ]] && xwininfo -id "$id" | grep -q IsViewable; then
            break
        fi
        if (($(date +%s%N) - start > limit_ms * 1000000)); then
            if kill -0 "$pid" 2>/dev/null; then
                echo "startup.sh: run $((run + 1)): the main menu did not show within" \
                    "$((limit_ms / 1000)) s; is a display there (DISPLAY=${DISPLAY:-unset})?" >&2
                kill "$pid"
            else
                echo "startup.sh: run $((run + 1)): $program ended before its main menu showed" >&2
            fi
            wait "$pid" 2>/dev/null || true
            exit 1
        fi
        sleep 0.002
    done
    end=$(date +%s%N)
    kill "$pid"
    wait "$pid" 2>/dev/null || true
    times+=($(((end - start) / 1000000)))
done
sorted=($(printf '%s\n' "${times[@]}" | sort -n))
echo "start-up to main menu (ms), $runs runs: ${times[*]}"
echo "median ${sorted[$((runs / 2))]} ms, worst ${sorted[$((runs - 1))]} ms"
