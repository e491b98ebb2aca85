#!/usr/bin/env bash
# Installs the build tree into folders below WORK_DIR (DESTDIR) for several
# prefixes and checks what a desktop needs from the install: the desktop entry
# (valid, starting the installed program through pkexec, with its icon, the
# Network category and a comment in English, Russian and Chinese), the icon in
# the hicolor theme with every PNG in the folder of its real size, the small
# logo the About pages load, the manual page and the Debian documentation.
#
#   install_layout_test.sh BUILD_DIR WORK_DIR
set -euo pipefail
build=$1 work=$2
# The comments' scripts are told apart by Unicode properties.
export LC_ALL=C.UTF-8
mkdir -p -- "$work"
failures=0
fail() { printf 'FAIL: %s\n' "$*" >&2; failures=$((failures + 1)); }

command -v desktop-file-validate >/dev/null ||
    { echo "FAIL: desktop-file-validate (desktop-file-utils, see scripts/install-deps.sh) is needed" >&2; exit 1; }

# A PNG's width and height from its IHDR chunk ("W H"), or nothing when the
# file is no PNG.
png_size() {
    local magic
    magic=$(od -An -tx1 -N8 "$1" | tr -d ' \n')
    [[ $magic == 89504e470d0a1a0a ]] || return 0
    local w h
    w=$(od -An -tu1 -j16 -N4 "$1" | awk '{print $1*16777216 + $2*65536 + $3*256 + $4}')
    h=$(od -An -tu1 -j20 -N4 "$1" | awk '{print $1*16777216 + $2*65536 + $3*256 + $4}')
    echo "$w $h"
}

# The value of KEY in the entry's [Desktop Entry] group.
entry_value() {
    awk -v key="$2" '
        /^\[/ { group = $0; next }
        group == "[Desktop Entry]" && index($0, key "=") == 1 { print substr($0, length(key) + 2); exit }
    ' "$1"
}

# Prefix, then the Exec line the entry must carry for it, written out by hand:
# a path with blanks or "$" is quoted and escaped as the desktop entry format
# wants (inside the quotes "$" takes a backslash, which the string escape
# doubles).
cases=(
    "/usr"                 'pkexec /usr/bin/aeriso'
    "/usr/local"           'pkexec /usr/local/bin/aeriso'
    "/opt/my apps"         'pkexec "/opt/my apps/bin/aeriso"'
    '/opt/odd$name'        'pkexec "/opt/odd\\$name/bin/aeriso"'
)

for ((i = 0; i < ${#cases[@]}; i += 2)); do
    prefix=${cases[i]} exec_line=${cases[i + 1]}
    root="$work/install-root"
    rm -rf -- "$root"
    DESTDIR="$root" cmake --install "$build" --prefix "$prefix" >"$work/install.log" ||
        { fail "cmake --install --prefix $prefix"; cat "$work/install.log" >&2; continue; }
    at="$root$prefix"

    [[ -f $at/bin/aeriso && -x $at/bin/aeriso ]] || fail "prefix $prefix: no program at $prefix/bin/aeriso"
    # The notice helper lies where the program looks for it: ../libexec/aeriso.
    [[ -f $at/libexec/aeriso/aeriso-notify && -x $at/libexec/aeriso/aeriso-notify ]] ||
        fail "prefix $prefix: no notice helper at $prefix/libexec/aeriso/aeriso-notify"

    entry="$at/share/applications/aeriso.desktop"
    if [[ ! -f $entry ]]; then
        fail "prefix $prefix: no desktop entry at $prefix/share/applications/aeriso.desktop"
    else
        out=$(desktop-file-validate "$entry" 2>&1) || fail "prefix $prefix: desktop-file-validate: $out"
        [[ -z $out ]] || printf 'prefix %s: desktop-file-validate says:\n%s\n' "$prefix" "$out"
        got=$(entry_value "$entry" Exec)
        [[ $got == "$exec_line" ]] || fail "prefix $prefix: Exec is '$got', expected '$exec_line'"
        [[ $(entry_value "$entry" Type) == Application ]] || fail "prefix $prefix: Type is not Application"
        [[ $(entry_value "$entry" Icon) == aeriso ]] || fail "prefix $prefix: Icon is '$(entry_value "$entry" Icon)'"
        [[ $(entry_value "$entry" Terminal) == false ]] || fail "prefix $prefix: Terminal is not false"
        categories=";$(entry_value "$entry" Categories)"
        [[ $categories == *";Network;"* ]] || fail "prefix $prefix: Categories '$categories' lack Network"
        for key in 'Comment' 'Comment[ru]' 'Comment[zh_CN]'; do
            [[ -n $(entry_value "$entry" "$key") ]] || fail "prefix $prefix: no $key"
        done
        # The translated comments are in their own scripts, not English copies.
        entry_value "$entry" 'Comment[ru]' | grep -qP '\p{Cyrillic}' || fail "prefix $prefix: Comment[ru] has no Cyrillic"
        entry_value "$entry" 'Comment[zh_CN]' | grep -qP '\p{Han}' || fail "prefix $prefix: Comment[zh_CN] has no Han"
        mode=$(stat -c %a "$entry")
        [[ $mode == 644 ]] || fail "prefix $prefix: desktop entry mode $mode"
    fi

    # The icon theme: every PNG lies in the folder named after its size, and
    # the entry's icon exists at the usual menu and launcher sizes and as SVG.
    hicolor="$at/share/icons/hicolor"
    for size in 16 32 48 64 128 256; do
        icon="$hicolor/${size}x${size}/apps/aeriso.png"
        [[ -f $icon ]] || { fail "prefix $prefix: no ${size}x${size}/apps/aeriso.png"; continue; }
    done
    while IFS= read -r -d '' png; do
        folder=$(basename "$(dirname "$(dirname "$png")")")
        dims=$(png_size "$png")
        [[ -n $dims ]] || { fail "prefix $prefix: ${png#"$hicolor"/} is no PNG"; continue; }
        if [[ $folder == scalable ]]; then
            # Only the About pages' logo, which they load by this exact path.
            [[ ${png#"$hicolor"/} == scalable/apps/WiFi_logo_litle.png ]] ||
                fail "prefix $prefix: raster ${png#"$hicolor"/} in scalable/"
        else
            [[ "${dims% *}x${dims#* }" == "$folder" ]] ||
                fail "prefix $prefix: ${png#"$hicolor"/} is ${dims% *}x${dims#* }"
        fi
    done < <(find "$hicolor" -name '*.png' -print0)
    svg="$hicolor/scalable/apps/aeriso.svg"
    [[ -f $svg ]] && grep -q '<svg' "$svg" || fail "prefix $prefix: no SVG at scalable/apps/aeriso.svg"
    logo="$hicolor/scalable/apps/WiFi_logo_litle.png"
    [[ -f $logo && -n $(png_size "$logo") ]] ||
        fail "prefix $prefix: no About logo at $prefix/share/icons/hicolor/scalable/apps/WiFi_logo_litle.png"

    # The manual page and the Debian documentation, compressed without a time
    # stamp (gzip's header then has 0 in its four time bytes).
    for gz in "$at/share/man/man1/aeriso.1.gz" "$at/share/doc/aeriso/changelog.gz"; do
        [[ -f $gz ]] || { fail "prefix $prefix: no ${gz#"$at"/}"; continue; }
        gzip -t "$gz" || fail "prefix $prefix: ${gz#"$at"/} is no gzip file"
        [[ $(od -An -tx1 -j4 -N4 "$gz" | tr -d ' \n') == 00000000 ]] ||
            fail "prefix $prefix: ${gz#"$at"/} carries a time stamp"
    done
    [[ -f $at/share/doc/aeriso/copyright ]] || fail "prefix $prefix: no share/doc/aeriso/copyright"
done
rm -rf -- "$work/install-root"

if ((failures)); then
    echo "$failures check(s) failed" >&2
    exit 1
fi
echo "install layout: all checks passed"
