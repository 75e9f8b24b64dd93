#!/usr/bin/env bash
# Start-up time of 筆丸: from launching build/fudemaru until the main menu's window is viewable on
# the X screen. Needs a display; run it under xvfb-run. Usage: startup.sh [RUNS] [PROGRAM]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
runs=${1:-10}
program=${2:-$root/build/fudemaru}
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
