#!/usr/bin/env bash
# Installs the Debian packages 筆丸 needs to build, test, package and run. Quick when all are
# present.
set -euo pipefail

packages=(
    cmake ninja-build pkg-config g++ git ccache
    qt6-base-dev qt6-multimedia-dev libgl-dev libqt6sql6-sqlite
    libgtest-dev libgmock-dev libbenchmark-dev clang libclang-rt-14-dev
    fonts-ipafont-gothic fonts-kouzan-mouhitsu
    open-jtalk open-jtalk-mecab-naist-jdic kanjidic-xml zlib1g-dev
    poppler-utils
    dpkg-dev file desktop-file-utils appstream
)
# Node.js with npm may come from elsewhere; only ask Debian for it when it is missing.
command -v npm >/dev/null 2>&1 || packages+=(nodejs npm)

missing=()
for p in "${packages[@]}"; do
    status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
    [[ "$status" == "install ok installed" ]] || missing+=("$p")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

sudo=()
[[ $(id -u) -eq 0 ]] || sudo=(sudo)
echo "筆丸: installing ${missing[*]}"
"${sudo[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
