#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Sets everything up and starts 筆丸.
set -euo pipefail
root=$(cd "$(dirname "$0")" && pwd)
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh"
"$root/scripts/build-data.sh"

# 筆丸 works in the user's data directory: DATA/ and its settings files live there.
data_dir=${XDG_DATA_HOME:-$HOME/.local/share}/fudemaru
mkdir -p "$data_dir"
cd "$data_dir"
exec "$root/build/fudemaru"
