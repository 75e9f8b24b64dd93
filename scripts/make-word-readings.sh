#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Writes tools/databuilder/data/word-readings.tsv, the example words and readings the sheets print,
# from the IPA dictionary: Debian's ipadic-common (2.7.0+main-3.1 when the table was made) is
# fetched with apt-get download and unpacked into a scratch folder, nothing is installed. With
# IPADIC_DIR set to a folder of its *.dic files (/usr/share/chasen/ipadic when the package is
# installed), that folder is read instead. Needs a build (BUILD_DIR, default build/) holding
# fudemaru-wordtable; the coverage of the school kanji before and after goes to standard error.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build_dir=${BUILD_DIR:-$root/build}
tool=$build_dir/fudemaru-wordtable
table=$root/tools/databuilder/data/word-readings.tsv
if [[ ! -x $tool ]]; then
    echo "筆丸: $tool がありません。先に scripts/build.sh でビルドしてください" >&2
    exit 1
fi
dictionary=${IPADIC_DIR:-}
if [[ -z $dictionary ]]; then
    scratch=$(mktemp -d)
    trap 'rm -rf "$scratch"' EXIT
    (cd "$scratch" && apt-get download ipadic-common >/dev/null)
    dpkg-deb -x "$scratch"/ipadic-common_*.deb "$scratch/root"
    dictionary=$scratch/root/usr/share/chasen/ipadic
fi
"$tool" "$dictionary" -o "$table"
echo "筆丸: $table を書きました"
