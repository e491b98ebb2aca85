#!/bin/sh
# Re-render every Aeriso picture from its hand-written SVG source.
# Needs rsvg-convert (Debian package librsvg2-bin).
set -eu
cd "$(dirname "$0")"

command -v rsvg-convert >/dev/null 2>&1 || {
    echo "render.sh: rsvg-convert not found (install librsvg2-bin)" >&2
    exit 1
}

render() { # size source target
    rsvg-convert -w "$1" -h "$1" -f png -o "$3" "$2"
    echo "$3 (${1}x${1})"
}

render 256 src/WiFi_logo.svg WiFi_logo.png
render 64 src/WiFi_logo_litle.svg WiFi_logo_litle.png

mkdir -p icons
for svg in src/icons/*.svg; do
    name=$(basename "$svg" .svg)
    render 48 "$svg" "icons/$name.png"
done
