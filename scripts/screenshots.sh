#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Takes screenshots of the main menu and of every chart after a character click, driving the
# real program with xdotool. Run under xvfb-run. Usage: screenshots.sh DATA_PARENT OUT_DIR
# DATA_PARENT holds DATA/; the program runs in a copy of it with quick settings.
#
#   screenshots.sh --readme DATA_PARENT
#
# takes the README's pictures instead and writes them into docs/: the main menu, a chart in the
# middle of an animation, the practice window with its 花丸 (the model strokes written with the
# mouse) and a printed sheet page.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
readme=
if [[ "${1:-}" == --readme ]]; then
    readme=1
    shift
fi
data=$1
if [[ -n "$readme" ]]; then
    out=$root/docs
else
    out=$2
fi
# The tools this script drives the program with; install-deps.sh leaves them out, as only this
# script needs them.
missing=()
for p in xvfb xdotool imagemagick poppler-utils openbox optipng; do
    status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
    [[ "$status" == "install ok installed" ]] || missing+=("$p")
done
if [[ ${#missing[@]} -gt 0 ]]; then
    sudo=()
    [[ $(id -u) -eq 0 ]] || sudo=(sudo)
    echo "screenshots: installing ${missing[*]}"
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends \
        "${missing[@]}"
fi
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

shot_window() { # window id, file: the window as it stands on the screen, with its frame
    import -frame -window "$1" "$2"
}

# The model strokes of CHAR on SCREEN, one a line as "x y x y …" in the chart canvas's twips, read
# from the pen circles fudemaru-trace prints between two stroke counts. The pen moves about a twip
# a circle; a point every 60 twips is plenty for a mouse drag.
# Circles outside the canvas (the hiragana chart's pen rests beside it) are left out.
model_strokes() { # screen, character, canvas width in twips [, its height when not square]
    "$root/build/fudemaru-trace" "$1" "$2" | awk -v width="$3" -v height="${4:-$3}" '
        $1 == "label" && $3 == "text" { if (n) print line " " last; line = ""; n = 0; next }
        $1 == "circle" && $3 < width && $4 < height && ($6 != 255 || $7 != 255 || $8 != 255) {
            p = int($3) " " int($4)
            if (p == last) next
            if (n++ % 60 == 0) line = line (line == "" ? "" : " ") p
            last = p }
        END { if (n) print line " " last }'
}

# Writes the strokes on standard input with the mouse into the practice window: its writing area
# stands 16 px in from the window's left and 84 px down (below the character's name), behind a
# 2 px border; the square's side follows from the window's width (the button column and margins
# take 266 px), the chart canvas's longer side (twips) filling it.
write_strokes() { # practice window id, canvas side in twips
    local WINDOW X Y WIDTH HEIGHT SCREEN
    eval "$(xdotool getwindowgeometry --shell "$1")"
    local side=$((WIDTH - 266 - 4))
    while read -r -a points; do
        local i
        for ((i = 0; i < ${#points[@]}; i += 2)); do
            xdotool mousemove --window "$1" $((18 + points[i] * side / $2)) \
                $((86 + points[i + 1] * side / $2))
            if ((i == 0)); then
                xdotool mousedown 1
            else
                sleep 0.01
            fi
        done
        xdotool mouseup 1
        sleep 0.4
    done
}

# Starts the program, draws a character on a chart and opens its practice window: sets pid and
# practice. Without arguments 山 on 漢字１.
open_practice() { # [menu button x y (twips), chart caption, character x y, practice button x y]
    local menu chart
    "$root/build/fudemaru" 2>/dev/null &
    pid=$!
    menu=$(window "メニュー")
    click "$menu" "${1:-1447}" "${2:-2107}" $menu_bar
    chart=$(window "${3:-漢字１}")
    sleep 0.3
    click "$chart" "${4:-1267}" "${5:-5587}"
    sleep 3
    click "$chart" "${6:-5827}" "${7:-367}"
    practice=$(window "れんしゅう.*")
    sleep 0.5
}

readme_shots() {
    # The main menu.
    "$root/build/fudemaru" 2>/dev/null &
    local pid=$! menu chart practice
    menu=$(window "メニュー")
    sleep 0.5
    shot_window "$menu" "$out/screen-menu.png"

    # 漢字２ part way through a kanji of many strokes, at the settings' usual speed.
    printf ' 3 \r\n 1 \r\n 1 \r\n 1 \r\n 150 \r\n 0 \r\n 0 \r\n 192 \r\n' >設定.dat
    click "$menu" 1447 2827 $menu_bar
    chart=$(window "漢字２")
    sleep 0.3
    click "$chart" 1807 6727
    sleep 4
    shot_window "$chart" "$out/screen-chart.png"
    kill $pid

    # 漢字１: 山 written right in the practice window, with its 花丸.
    printf ' 0 \r\n 1 \r\n 1 \r\n 1 \r\n 150 \r\n 0 \r\n 0 \r\n 192 \r\n' >設定.dat
    open_practice
    model_strokes kanji1 山 5535 | write_strokes "$practice" 5535
    sleep 2
    shot_window "$practice" "$out/screen-practice.png"
    kill $pid

    # 山 written at 55 % of its size in the square's top-left corner: accepted, and redrawn
    # where the child wrote it.
    open_practice
    model_strokes kanji1 山 5535 |
        awk '{ for (i = 1; i <= NF; i++) $i = int($i * 0.55 + 250); print }' |
        write_strokes "$practice" 5535
    sleep 2
    shot_window "$practice" "$out/practice-judge-small-corner.png"
    kill $pid

    # ろ written for る on the hiragana chart: refused at its last stroke, as ろ and る differ by
    # the loop; the refused stroke is shown for a moment over the model.
    open_practice 1447 667 "ひらがな" 11827 5347 7387 487
    model_strokes hiragana ろ 5775 6495 | write_strokes "$practice" 6495
    shot_window "$practice" "$out/practice-judge-ro-for-ru.png"
    kill $pid

    # A page of grade-1 sheets, as printed.
    "$root/build/fudemaru-sheet" kanji1 山 花 森 -o sheet.pdf
    pdftoppm -png -r 80 -f 1 -l 1 -singlefile sheet.pdf "$out/screen-sheet"

    command -v optipng >/dev/null && optipng -quiet -o2 "$out"/screen-*.png
    echo "README pictures in $out"
}
if [[ -n "$readme" ]]; then
    readme_shots
    exit 0
fi

run_chart menu
run_chart Form4 1447 667 "ひらがな" 547 2107 4
run_chart Form5 1447 2107 "漢字１" 1267 5587 5
run_chart Form6 1447 2827 "漢字２" 1807 6727 6
run_chart 行ひ 4087 667 "ひらがな" 547 2107 5
run_chart か 2347 1387 "カタカナ" 547 2107 5
rm -rf "$work/DATA"
run_chart Form5-no-data 1447 2107 "漢字１" 1267 5587 2
echo "screenshots in $out"
