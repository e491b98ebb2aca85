#!/usr/bin/env bash
# Takes screenshots of the main window (as it opens, and its client list with
# two clients), the options window (its access point
# tab, its card panel, its program tab and its clients tab), the log viewer and the Share dialog in English,
# Chinese and Russian and saves them as doc/screenshots/<window>_<lang>.png
# (window: mainwindow, clients, options, cardpanel, programm, options_clients, logviewer, share;
# lang: en, zh, ru).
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
Xvfb ":$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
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

for window in mainwindow clients options cardpanel programm options_clients logviewer share; do
    for lang in en zh ru; do
        cp "$shots/${window}_$lang.png" "$dest/"
    done
done
echo "screenshots: saved to $dest"
