#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds 筆丸's data — DATA/ (stroke files, spoken readings, CREDITS.txt) and a first "設定.dat" —
# into $XDG_DATA_HOME/fudemaru (default ~/.local/share/fudemaru). Run after scripts/build.sh.
# Extra arguments go to fudemaru-databuild (for example --data-dir DIR). Quick when nothing
# changed since the last build.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
inputs=${DATA_INPUTS_DIR:-$root/build/data-inputs}
DATA_INPUTS_DIR=$inputs "$root/scripts/fetch-data-inputs.sh"
"${BUILD_DIR:-$root/build}/fudemaru-databuild" --inputs "$inputs/node_modules" "$@"
