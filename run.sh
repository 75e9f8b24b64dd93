#!/usr/bin/env bash
# Sets everything up and starts 筆丸.
set -euo pipefail
root=$(cd "$(dirname "$0")" && pwd)
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh"
"$root/scripts/build-data.sh"
echo "筆丸: the program's windows are not built yet."
