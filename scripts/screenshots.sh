#!/usr/bin/env bash
# Takes screenshots of every window of the program, every tab of the main
# window and of the options window, each at the size it opens with and, where
# the window can be resized, at 1.6 times that size, in English, Chinese and
# Russian, and saves them as doc/screenshots/<window>[_<tab>][_large]_<lang>.png
# (replacing the set there):
#   mainwindow_traffic, mainwindow_clients (two clients in the list);
#   options_programm, options_ap, options_clients, options_dhcp, options_card
#   (the options window has one size);
#   logviewer, share, about, editor, progress (an activation under way), getroot;
#   _large: the window at 1.6 times its first size; lang: en, zh, ru.
# The sandbox has no wireless card: the options window shows a dual-band
# 802.11ac card from the tests' fixtures, in the United Kingdom.
#
# The windows are the program's own, built by tools/screenshots (linked with
# the program's code) as root inside tools/aeriso-sandbox on a private Xvfb
# display; each language gets a fresh sandbox whose settings file chooses it.
# Nothing on this machine is changed apart from the build tree and the PNGs.
#
#   scripts/screenshots.sh [BUILD_DIR]     (default: build)
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
root=$PWD
build=$(realpath -m "${1:-build}")

cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DAERISO_BUILD_TOOLS=ON >/dev/null
cmake --build "$build" -j2 --target aeriso-screenshots

driver=$build/tools/screenshots/aeriso-screenshots
sandbox=$root/tools/aeriso-sandbox
shots=$build/screenshots
dest=$root/doc/screenshots
rm -rf "$shots"
mkdir -p "$shots" "$dest"

display=99
while [[ -e /tmp/.X11-unix/X$display || -e /tmp/.X$display-lock ]]; do
    display=$((display + 1))
done
xvfb_pid=
finish() {
    if [[ -n $xvfb_pid ]]; then
        kill -TERM "$xvfb_pid" 2>/dev/null || true
        wait "$xvfb_pid" 2>/dev/null || true
    fi
}
trap finish EXIT
Xvfb ":$display" -screen 0 1920x1200x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 1 100); do
    [[ -S /tmp/.X11-unix/X$display ]] && break
    kill -0 "$xvfb_pid" 2>/dev/null || { echo "screenshots: Xvfb did not start" >&2; exit 1; }
    sleep 0.1
done
export DISPLAY=:$display
unset QT_QPA_PLATFORM

# Programm/Language: 1 English, 2 Chinese, 3 Russian (the options window's list).
for entry in en:1 zh:2 ru:3; do
    lang=${entry%%:*} value=${entry#*:}
    echo "screenshots: $lang (Programm/Language=$value)"
    # The settings file is written as the program keeps it: a folder and a
    # file only root may read.
    "$sandbox" --rw "$build" -- bash -c '
        set -e
        umask 077
        mkdir -p /root/.Aeriso
        printf "[Programm]\nLanguage=%s\n[AP]\nCountryCode=GB\n" "$1" > /root/.Aeriso/Aeriso.conf
        exec "$2" "$3" "$4"
    ' screenshots "$value" "$driver" "$shots" "$lang"
done

# The new set replaces the old one whole: a window or tab that is gone leaves no picture behind.
shopt -s nullglob
old=("$dest"/*.png)
((${#old[@]} == 0)) || rm -f -- "${old[@]}"
cp -- "$shots"/*.png "$dest/"
echo "screenshots: saved to $dest"
