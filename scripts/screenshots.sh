#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Takes screenshots of the main menu and of every chart after a character click, driving the
# real program with xdotool. Run under xvfb-run. Usage: screenshots.sh DATA_PARENT OUT_DIR
# DATA_PARENT holds DATA/; the program runs in a copy of it with quick settings.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
data=$1
out=$2
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
[[ -d "$data/DATA" ]] && cp -r "$data/DATA" "$work/"
# speed 0, sound on, cross lines, stroke count, thickness 150, colour 0 0 192
printf ' 0 \r\n 1 \r\n 1 \r\n 1 \r\n 150 \r\n 0 \r\n 0 \r\n 192 \r\n' >"$work/設定.dat"
cd "$work"
# A window manager, when there is one, puts the captions on the screenshots.
if command -v openbox >/dev/null; then
    openbox 2>/dev/null &
    wm=$!
    trap 'kill $wm; rm -rf "$work"' EXIT
    sleep 1
fi

window() { # waits for a window with this exact name and prints its id
    for _ in $(seq 200); do
        id=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -1 || true)
        [[ -n "$id" ]] && { echo "$id"; return; }
        sleep 0.05
    done
    echo "no window $1" >&2
    exit 1
}
click() { # window id, x and y in twips from the client area, extra y offset in pixels
    xdotool mousemove --window "$1" $(($2 / 15)) $(($3 / 15 + ${4:-0})) click 1
}
menu_bar=22 # height of the menu bar above the menu's client area, in pixels

run_chart() { # name, menu button x y (twips), caption, char x y (twips), seconds to wait
    "$root/build/fudemaru" 2>/dev/null &
    local pid=$!
    local menu
    menu=$(window "メニュー")
    [[ "$1" == menu ]] && { sleep 0.5; import -window root "$out/menu.png"; kill $pid; return; }
    click "$menu" "$2" "$3" $menu_bar
    local chart
    chart=$(window "$4")
    sleep 0.3
    click "$chart" "$5" "$6"
    sleep "$7"
    import -window root "$out/$1.png"
    kill $pid
}

run_chart menu
run_chart Form4 1447 667 "ひらがな" 547 2107 4
run_chart Form5 1447 2107 "漢字１" 1267 5587 5
run_chart Form6 1447 2827 "漢字２" 1807 6727 6
run_chart 行ひ 4087 667 "ひらがな" 547 2107 5
run_chart か 2347 1387 "カタカナ" 547 2107 5
rm -rf "$work/DATA"
run_chart Form5-no-data 1447 2107 "漢字１" 1267 5587 2
echo "screenshots in $out"
