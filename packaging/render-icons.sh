#!/bin/sh
# Renders the application icon's sizes that the program's own pictures do not
# already provide (64x64 and 256x256 are src/resources/pic/WiFi_logo_litle.png
# and WiFi_logo.png), from the same hand-written SVG sources: the simplified
# logo for the small sizes, the full one for the large.
# Needs rsvg-convert (Debian package librsvg2-bin).
set -eu
cd "$(dirname "$0")"
pic=../src/resources/pic/src

command -v rsvg-convert >/dev/null 2>&1 || {
    echo "render-icons.sh: rsvg-convert not found (install librsvg2-bin)" >&2
    exit 1
}

render() { # size source
    mkdir -p "icons/${1}x${1}"
    rsvg-convert -w "$1" -h "$1" -f png -o "icons/${1}x${1}/aeriso.png" "$2"
    echo "icons/${1}x${1}/aeriso.png"
}

render 16 "$pic/WiFi_logo_litle.svg"
render 32 "$pic/WiFi_logo_litle.svg"
render 48 "$pic/WiFi_logo_litle.svg"
render 128 "$pic/WiFi_logo.svg"
