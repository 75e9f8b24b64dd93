#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the fuzz targets with clang and runs each for SECONDS (default 60). A crash, leak or
# time-out fails the run and leaves its input in tests/fuzz/regressions/<target>/, where the
# ordinary test run replays it from then on. The reproducer's bytes are also printed in base64, so
# a failure in CI can be recovered from its log alone:
#   base64 -d > tests/fuzz/regressions/<target>/<name>   (paste the lines, then Ctrl-D)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-60}
build_dir=$root/build-fuzz
targets=(stroke_reader settings_reader chosen_reader click_pipeline written_strokes wav_header
    readings_reader sheet_args judge_input trace_args)
CC=clang CXX=clang++ cmake -S "$root" -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DFUDEMARU_FUZZ=ON -DFUDEMARU_BUILD_UI=OFF >/dev/null
# Only the fuzz binaries: the rest of this build (the data builder and its tests) is not run here.
cmake --build "$build_dir" -j "$(nproc)" --target "${targets[@]/#/fuzz_}" >/dev/null

status=0
for target in "${targets[@]}"; do
    work=$(mktemp -d)
    cp -r "$root/tests/fuzz/corpus/$target/." "$work/"
    artifacts=$root/tests/fuzz/regressions/$target/
    log=$work.log
    if "$build_dir/tests/fuzz/fuzz_$target" "$work" -max_total_time="$seconds" -timeout=10 \
        -rss_limit_mb=2048 -max_len=65536 -artifact_prefix="$artifacts" -print_final_stats=1 \
        >"$log" 2>&1; then
        runs=$(grep -oE 'stat::number_of_executed_units: *[0-9]+' "$log" | grep -oE '[0-9]+$' || echo "?")
        echo "fuzz $target: ${runs} executions, no failure"
    else
        echo "fuzz $target: FAILED; reproducer saved in $artifacts"
        tail -40 "$log"
        # libFuzzer names the file it wrote: "Test unit written to PATH".
        reproducer=$(sed -n 's/.*Test unit written to \(.*\)$/\1/p' "$log" | tail -1)
        if [[ -n "$reproducer" && -f "$reproducer" ]]; then
            echo "fuzz $target: reproducer $(basename "$reproducer") ($(stat -c %s "$reproducer") bytes), base64:"
            base64 "$reproducer"
            echo "fuzz $target: end of reproducer"
        else
            echo "fuzz $target: no reproducer was written"
        fi
        status=1
    fi
    rm -rf "$work" "$log"
done
exit $status
