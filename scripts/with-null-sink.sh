#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs a command with a PulseAudio server of its own whose only output is a null sink, so the
# spoken readings go through the real audio path on a machine without a sound card. The server
# starts in a private folder (it meets no other server on the machine) and stops with the command.
# Without pulseaudio the command runs as it is, with no audio output.
set -euo pipefail
if ! command -v pulseaudio >/dev/null 2>&1; then
    echo "with-null-sink: pulseaudio is not installed; running without sound" >&2
    exec "$@"
fi
runtime=$(mktemp -d /tmp/fudemaru-pulse.XXXXXX)
chmod 700 "$runtime"
stop_server() {
    if [[ -s $runtime/pulse/pid ]]; then
        local pid
        pid=$(cat "$runtime/pulse/pid")
        kill "$pid" 2>/dev/null || true
        # It removes its own files as it goes.
        for _ in $(seq 30); do
            kill -0 "$pid" 2>/dev/null || break
            sleep 0.1
        done
    fi
    rm -rf "$runtime"
}
trap stop_server EXIT
# As root too (CI runs as root): --system=false keeps it a per-user server in $runtime.
HOME=$runtime XDG_RUNTIME_DIR=$runtime pulseaudio -n --daemonize=yes --system=false \
    --exit-idle-time=-1 --disallow-exit --disallow-module-loading \
    -L module-null-sink -L "module-native-protocol-unix auth-anonymous=1" \
    --log-target="file:$runtime/log" 2>/dev/null || true
for _ in $(seq 50); do
    [[ -S $runtime/pulse/native ]] && break
    sleep 0.1
done
if [[ -S $runtime/pulse/native ]]; then
    export PULSE_SERVER=unix:$runtime/pulse/native
    echo "with-null-sink: PulseAudio null sink at $PULSE_SERVER" >&2
else
    echo "with-null-sink: PulseAudio did not start; running without sound" >&2
    cat "$runtime/log" >&2 2>/dev/null || true
fi
"$@"
