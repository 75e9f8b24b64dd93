#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Practice sheets of a whole chart: time of build/fudemaru-sheet from start to a written PDF, the
# size per page (on average, and the largest page as a PDF of its own), and a render of every page with pdftoppm (a page that does not render fails).
# Run it where DATA/ is. Usage: sheets.sh [SCREEN] [RUNS] [PNG_OF_PAGE_1]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
screen=${1:-kanji1}
runs=${2:-5}
png=${3:-}
tool=$root/build/fudemaru-sheet
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

times=()
for ((run = 0; run < runs; ++run)); do
    start=$(date +%s%N)
    "$tool" "$screen" -o "$out/sheets.pdf" 2>/dev/null
    end=$(date +%s%N)
    times+=($(((end - start) / 1000000)))
done
sorted=$(printf '%s\n' "${times[@]}" | sort -n)
median=$(echo "$sorted" | awk -v n="${#times[@]}" 'NR == int((n + 1) / 2)')
worst=$(echo "$sorted" | tail -1)

pages=$(pdfinfo "$out/sheets.pdf" | awk '/^Pages:/ {print $2}')
bytes=$(stat -c %s "$out/sheets.pdf")
rendered=0
for ((page = 1; page <= pages; ++page)); do
    pdftoppm -r 50 -png -f "$page" -l "$page" "$out/sheets.pdf" "$out/page" 2>"$out/errors"
    if [[ -s "$out/errors" ]]; then
        echo "page $page does not render cleanly:" >&2
        cat "$out/errors" >&2
        exit 1
    fi
    rendered=$((rendered + 1))
done
rm -f "$out"/page*.png
# Each page on its own, its fonts included: the most a page can weigh.
pdfseparate "$out/sheets.pdf" "$out/single-%d.pdf"
largest=$(stat -c %s "$out"/single-*.pdf | sort -n | tail -1)
if [[ -n "$png" ]]; then
    pdftoppm -r 60 -png -f 1 -l 1 -singlefile "$out/sheets.pdf" "${png%.png}"
fi

echo "$screen: $pages pages, $rendered rendered by pdftoppm"
echo "time to PDF over $runs runs: median $median ms, worst $worst ms"
echo "size: $bytes bytes, $((bytes / pages / 1024)) KiB a page on average;" \
    "the largest page alone, fonts included: $((largest / 1024)) KiB"
