#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Checks 筆丸 as a Debian maintainer and a parent get it: builds the source and binary packages
# with dpkg-buildpackage (scripts/build-deb.sh), runs lintian on them (any error or warning that
# debian/*.lintian-overrides does not override with a reason fails), checks what each package
# holds, installs both with apt, validates the installed menu entry and AppStream metadata, has
# the installed fudemaru-trace draw a character from the installed data in an empty folder,
# starts the installed program with the menu entry's command and without it (offscreen) and keeps
# it up for a few seconds, then purges both packages and checks that the user's files are as
# they were. Leaves the packages uninstalled whatever happens. Prints how long each step took.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
app_id=com.example.niji_works.fudemaru
packages=(fudemaru fudemaru-data)
sudo=()
[[ $(id -u) -eq 0 ]] || sudo=(sudo)

fail() {
    echo "check-package: $*" >&2
    exit 1
}
step_start=$SECONDS
step() { # prints the time the step before took
    echo "check-package: $1 took $((SECONDS - step_start)) s"
    step_start=$SECONDS
}
for package in "${packages[@]}"; do
    if dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q installed; then
        fail "$package is installed on this machine already; remove it first"
    fi
done

# CHANGES names the .changes file of packages built already, to check them without building again.
changes=${CHANGES:-$("$root/scripts/build-deb.sh" | tail -1)}
build_dir=$(dirname "$changes")
deb=$(ls "$build_dir"/fudemaru_*.deb)
data_deb=$(ls "$build_dir"/fudemaru-data_*_all.deb)
ls "$build_dir"/fudemaru-dbgsym_*.deb >/dev/null || fail "no -dbgsym package was made"
step "dpkg-buildpackage (source, programs, data, tests)"
for file in "$build_dir"/*.deb; do
    echo "package: $(basename "$file"), $(du -k "$file" | cut -f1) KiB"
done
echo "fudemaru-data installed size: $(dpkg-deb -f "$data_deb" Installed-Size) KiB"

# Every override says why: the comment line above it.
for overrides in "$root"/debian/*lintian-overrides "$root"/debian/source/lintian-overrides; do
    [[ -f $overrides ]] || continue
    awk -v file="$overrides" '/^[^#[:space:]]/ && previous !~ /^#/ {
            print file ": override without a reason: " $0; bad = 1 }
        { previous = $0 } END { exit bad }' "$overrides" || fail "lintian overrides need a reason"
done
# lintian counts a shown override as a finding for --fail-on, so the overrides are listed apart.
lintian --display-level '>=warning' --show-overrides "$changes" | grep '^[NO]:' || true
lintian --fail-on error,warning --display-level '>=warning' "$changes" ||
    fail "lintian found errors or warnings (above)"
echo "lintian: no error or warning left but the overridden ones (above)"
step "lintian"

contents=$(dpkg-deb -c "$deb")
for path in usr/bin/fudemaru usr/bin/fudemaru-trace usr/bin/fudemaru-sheet usr/share/applications/$app_id.desktop \
    usr/share/metainfo/$app_id.metainfo.xml usr/share/icons/hicolor/16x16/apps/$app_id.png \
    usr/share/icons/hicolor/256x256/apps/$app_id.png usr/share/icons/hicolor/scalable/apps/$app_id.svg \
    usr/share/man/man1/fudemaru.1.gz usr/share/man/man1/fudemaru-trace.1.gz \
    usr/share/man/man1/fudemaru-sheet.1.gz usr/share/doc/fudemaru/copyright; do
    grep -q " \./$path\$" <<<"$contents" || fail "fudemaru lacks /$path"
done
data_contents=$(dpkg-deb -c "$data_deb")
for path in usr/share/fudemaru/DATA/CREDITS.txt usr/share/fudemaru/DATA/山.mem usr/share/fudemaru/DATA/山.wav \
    usr/share/fudemaru/DATA/行書体/あ.mem usr/share/doc/fudemaru-data/copyright; do
    grep -q " \./$path\$" <<<"$data_contents" || fail "fudemaru-data lacks /$path"
done
! grep -q 'report\.txt$\|\.build-stamp$' <<<"$data_contents" || fail "fudemaru-data ships a build report or stamp"
grep -q 'usr/share/fudemaru' <<<"$contents" && fail "fudemaru ships the data fudemaru-data holds"
depends=$(dpkg-deb -f "$deb" Depends)
for dependency in libqt6widgets6 libqt6multimedia6 fonts-kouzan-mouhitsu "fudemaru-data (= "; do
    [[ $depends == *"$dependency"* ]] || fail "Depends lacks $dependency: $depends"
done
[[ $(dpkg-deb -f "$data_deb" Architecture) == all ]] || fail "fudemaru-data is not Architecture: all"

work=$(mktemp -d)
program=
installed=
cleanup() {
    [[ -n $program ]] && kill "$program" 2>/dev/null
    if [[ -n $installed ]]; then
        DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get purge -y -qq "${packages[@]}" >/dev/null || true
    fi
    rm -rf "$work"
}
trap cleanup EXIT

installed=yes
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq "$deb" "$data_deb" >"$work/apt.log" 2>&1 ||
    { cat "$work/apt.log"; fail "apt could not install $deb and $data_deb"; }
step "installing both packages"

# The programs answer --help and --version; each has its manual page.
for program in fudemaru fudemaru-trace fudemaru-sheet; do
    env -u DISPLAY -u QT_QPA_PLATFORM "$program" --help | grep -q "^usage: $program" ||
        fail "$program --help gives no usage"
    [[ $(env -u DISPLAY -u QT_QPA_PLATFORM "$program" --version) == "$program "* ]] ||
        fail "$program --version gives no version"
    dpkg -L fudemaru | grep -q "/man1/$program\.1\.gz\$" || fail "no manual page for $program"
done
echo "installed programs: --help, --version and a manual page each"

# The spoken readings are 22,050 Hz mono.
format=$(file -b /usr/share/fudemaru/DATA/山.wav)
[[ $format == *"mono 22050 Hz"* ]] || fail "山.wav is not 22,050 Hz mono: $format"
desktop_file=/usr/share/applications/$app_id.desktop
desktop-file-validate "$desktop_file" && echo "desktop-file-validate: no complaint about $desktop_file"
appstreamcli validate --no-net "/usr/share/metainfo/$app_id.metainfo.xml"

# The installed trace tool in an empty folder draws 山 from the installed DATA/: the same calls
# as in a folder holding a copy of that DATA/, with strokes in the pen's colours.
mkdir "$work/empty" "$work/copy"
(cd "$work/empty" && fudemaru-trace kanji1 山 >"$work/installed.trace")
cp -r /usr/share/fudemaru/DATA "$work/copy/"
(cd "$work/copy" && fudemaru-trace kanji1 山 >"$work/copy.trace")
[[ $(tail -1 "$work/installed.trace") == "sound /usr/share/fudemaru/DATA/山.wav" ]] ||
    fail "the installed trace does not read the installed data: $(tail -1 "$work/installed.trace")"
[[ $(tail -1 "$work/copy.trace") == "sound DATA/山.wav" ]] || fail "a folder's own DATA/ is not read"
cmp -s <(head -n -1 "$work/installed.trace") <(head -n -1 "$work/copy.trace") ||
    fail "the installed data draws otherwise than a copy of it"
strokes=$(grep -c '^circle Picture1 .* 0 0 \(192\|96\)$' "$work/installed.trace" || true)
((strokes > 1000)) || fail "only $strokes pen circles drawn for 山"
[[ -z $(ls -A "$work/empty") ]] || fail "the trace wrote into its folder"
echo "installed fudemaru-trace: 山 from /usr/share/fudemaru/DATA, $(wc -l <"$work/installed.trace") calls, $strokes pen circles"

# The installed sheet tool, in an empty folder, prints 山 and 川 from the installed DATA/.
mkdir "$work/sheets"
(cd "$work/sheets" && fudemaru-sheet kanji1 山 川 -o 山川.pdf) || fail "fudemaru-sheet could not print 山 and 川"
pages=$(pdfinfo "$work/sheets/山川.pdf" | sed -n 's/^Pages: *//p')
[[ $pages == 1 ]] || fail "the sheet of 山 and 川 has ${pages:-no} pages, not 1"
pdftotext "$work/sheets/山川.pdf" - | grep -q 'やま' || fail "the sheet does not give 山's reading"
echo "installed fudemaru-sheet: 山 and 川 on one page, with their readings"

# The menu entry's command, then the program typed in a terminal in a folder without DATA/: both
# make the user's data folder and stay up, and neither writes into the folder it was started in.
menu_command=$(sed -n 's/^Exec=//p' "$desktop_file" | sed 's/ %[fFuUick]//g')
mkdir "$work/home" "$work/elsewhere"
export HOME=$work/home
for command in "$menu_command" fudemaru; do
    export XDG_DATA_HOME=$work/xdg-${command%% *}-${#command}
    (cd "$work/elsewhere" && QT_QPA_PLATFORM=offscreen exec $command >"$work/program.log" 2>&1) &
    program=$!
    sleep 5
    kill -0 "$program" 2>/dev/null || { cat "$work/program.log"; fail "'$command' did not stay up"; }
    [[ $(readlink "/proc/$program/exe") == /usr/bin/fudemaru ]] || fail "not the installed program"
    [[ $(readlink "/proc/$program/cwd") == "$work/elsewhere" ]] || fail "the program changed folder"
    [[ -d $XDG_DATA_HOME/fudemaru ]] || fail "'$command' did not make the user's data folder"
    kill "$program"
    wait "$program" 2>/dev/null || true
    program=
    [[ -z $(ls -A "$work/elsewhere") ]] || fail "'$command' wrote into the folder it was started in"
    echo "installed fudemaru: '$command' stayed up 5 s and made \$XDG_DATA_HOME/fudemaru"
done

# The user's files stay as they are when the package goes.
user=$XDG_DATA_HOME/fudemaru
printf ' 5 \r\n 1 \r\n 1 \r\n 1 \r\n 150 \r\n 0 \r\n 0 \r\n 192 \r\n' >"$user/設定.dat"
printf '\x8e\x52\r\n' >"$user/１文字目.dat"
mkdir -p "$user/DATA"
echo "the user's own" >"$user/DATA/山.mem"
before=$(cd "$user" && find . -type f -exec sha256sum {} + | sort)
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get purge -y -qq "${packages[@]}" >"$work/apt.log" 2>&1 ||
    { cat "$work/apt.log"; fail "apt could not remove the packages"; }
installed=
for package in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q ' installed' && fail "$package still installed"
done
for path in /usr/bin/fudemaru /usr/bin/fudemaru-trace /usr/bin/fudemaru-sheet /usr/share/fudemaru "$desktop_file" \
    /usr/share/doc/fudemaru /usr/share/doc/fudemaru-data /usr/share/man/man1/fudemaru.1.gz; do
    [[ ! -e $path ]] || fail "$path is left after the package was removed"
done
[[ $before == "$(cd "$user" && find . -type f -exec sha256sum {} + | sort)" ]] ||
    fail "removing the package changed the user's files"
echo "removed: no file of the package is left; the user's 設定.dat, １文字目.dat and DATA/ are untouched"
step "trying the installed packages and purging them"
