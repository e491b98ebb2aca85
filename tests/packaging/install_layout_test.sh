#!/usr/bin/env bash
# Installs the build tree into folders below WORK_DIR (DESTDIR) for several
# prefixes and checks what a desktop needs from the install: the desktop entry
# (valid, starting the installed program through pkexec, with its icon, the
# Network category and a comment in English, Russian and Chinese), the icon in
# the hicolor theme with every PNG in the folder of its real size, the small
# logo the About pages load, the manual page and the Debian documentation;
# the AppStream metainfo (valid, in step with the desktop entry, the
# screenshots and the changelog) and the systemd unit aeriso-ap.service
# (running the installed program, and passing systemd-analyze verify on the
# installed tree).
#
#   install_layout_test.sh BUILD_DIR WORK_DIR
set -euo pipefail
build=$1 work=$2
source_dir=$(cd -- "$(dirname -- "${BASH_SOURCE[0]}")/../.." && pwd)
# The comments' scripts are told apart by Unicode properties.
export LC_ALL=C.UTF-8
mkdir -p -- "$work"
failures=0
fail() { printf 'FAIL: %s\n' "$*" >&2; failures=$((failures + 1)); }

for tool in desktop-file-validate:desktop-file-utils appstreamcli:appstream xmllint:libxml2-utils \
            systemd-analyze:systemd man:man-db lexgrog:man-db; do
    command -v "${tool%%:*}" >/dev/null ||
        { echo "FAIL: ${tool%%:*} (${tool#*:}, see scripts/install-deps.sh) is needed" >&2; exit 1; }
done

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

# The value of KEY in the unit's section SECTION.
unit_value() {
    awk -v section="[$2]" -v key="$3" '
        /^\[/ { group = $0; next }
        group == section && index($0, key "=") == 1 { print substr($0, length(key) + 2); exit }
    ' "$1"
}

# What an XPath expression yields in the metainfo, one value a line.
meta_values() {
    xmllint --xpath "$2" "$1" 2>/dev/null | sed -e 's/^ *//' -e '/^$/d' || true
}

# appstreamcli's verdict on a metainfo file: its exit status, and the lines
# it prints kept in VALIDATOR_OUT. An error, a warning or an information line
# counts against the file; pedantic remarks are shown only.
VALIDATOR_OUT=
metainfo_valid() {
    local status=0
    VALIDATOR_OUT=$(appstreamcli validate --pedantic --no-net --no-color "$1" 2>&1) || status=$?
    ((status == 0)) && ! grep -qE '^[EWI]: ' <<<"$VALIDATOR_OUT"
}

# Whether systemd-analyze verify finds nothing wrong with the unit as systemd
# would load it from the tree ROOT (the unit's commands and the manual page
# of its Documentation= looked for below ROOT). Prints what it says.
unit_verifies() {
    local root=$1 at=$2 out status=0
    out=$(MANPATH="$at/share/man" systemd-analyze verify --recursive-errors=no --root="$root" aeriso-ap.service 2>&1) || status=$?
    [[ -z $out ]] || printf '%s\n' "$out"
    ((status == 0)) && ! grep -q 'aeriso-ap\.service' <<<"$out"
}

# The lines of the section NAME of the formatted manual page in $text.
section() { awk -v name="$1" '/^[A-Z]/ { inside = ($0 == name); next } inside' <<<"$text"; }

# The metainfo names the changelog's releases, each with its date.
changelog_releases=$(awk '
    /^aeriso \(/ { version = substr($2, 2, length($2) - 2) }
    /^ -- / && version != "" { sub(/^.*>  /, ""); print version "\t" $0; version = "" }
' "$source_dir/packaging/changelog")
[[ -n $changelog_releases ]] || fail "no release found in packaging/changelog"

# Prefix, then the Exec line the entry must carry for it and the program as
# the unit's commands name it, written out by hand. The desktop entry format
# quotes a path with blanks, quotes or "$" and escapes it (inside the quotes
# "$" takes a backslash, which the string escape doubles) and doubles "%".
# A unit quotes a path with blanks, keeps "$" as it is and doubles "%"; a
# path with a quote, which systemd refuses to run, gets no unit ("-").
cases=(
    "/usr"            'pkexec /usr/bin/aeriso'                '/usr/bin/aeriso'
    "/usr/local"      'pkexec /usr/local/bin/aeriso'          '/usr/local/bin/aeriso'
    "/opt/my apps"    'pkexec "/opt/my apps/bin/aeriso"'      '"/opt/my apps/bin/aeriso"'
    '/opt/odd$name'   'pkexec "/opt/odd\\$name/bin/aeriso"'   '/opt/odd$name/bin/aeriso'
    '/opt/50%'        'pkexec /opt/50%%/bin/aeriso'           '/opt/50%%/bin/aeriso'
    "/opt/it's"       $'pkexec "/opt/it\'s/bin/aeriso"'       '-'
)

for ((i = 0; i < ${#cases[@]}; i += 3)); do
    prefix=${cases[i]} exec_line=${cases[i + 1]} unit_program=${cases[i + 2]}
    root="$work/install-root"
    rm -rf -- "$root"
    DESTDIR="$root" cmake --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1 ||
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

    # The manual page: no warning from man (as lintian runs it), a NAME line
    # whatis can read, an item for each option of the command line and each
    # exit status, and the unit among the files.
    page="$at/share/man/man1/aeriso.1.gz"
    if [[ -f $page ]]; then
        out=$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$page" 2>&1 >/dev/null) ||
            fail "prefix $prefix: man cannot format the manual page: $out"
        [[ -z $out ]] || fail "prefix $prefix: man warns about the manual page: $out"
        lexgrog "$page" | grep -q '"aeriso - .' || fail "prefix $prefix: lexgrog reads no NAME line: $(lexgrog "$page" 2>&1)"
        text=$(MANWIDTH=80 man -P cat -E UTF-8 -l "$page" 2>/dev/null | sed 's/\x1b\[[0-9;]*m//g' || true)
        options=$(section OPTIONS)
        for option in -su --activate --deactivate --status --json --share --show-passphrase --disconnect --block --let-back --help --version; do
            grep -qE "^ {7}$option( |\$)" <<<"$options" || fail "prefix $prefix: the manual page's OPTIONS have no item $option"
        done
        exits=$(section 'EXIT STATUS')
        for code in 0 1 2 3 4; do
            grep -qE "^ {7}$code( |\$)" <<<"$exits" || fail "prefix $prefix: the manual page's EXIT STATUS has no item $code"
        done
        grep -q 'aeriso-ap\.service' <<<"$(section FILES)" || fail "prefix $prefix: the manual page's FILES lack the unit"
        grep -q 'systemctl enable --now aeriso-ap\.service' <<<"$text" ||
            fail "prefix $prefix: the manual page does not say how to start the access point at boot"
    fi

    # The AppStream metainfo.
    metainfo="$at/share/metainfo/org.aeriso.Aeriso.metainfo.xml"
    if [[ ! -f $metainfo ]]; then
        fail "prefix $prefix: no metainfo at $prefix/share/metainfo/org.aeriso.Aeriso.metainfo.xml"
    else
        # The file is the same for every prefix: what appstreamcli says is
        # shown once, and whenever it rejects the file.
        if ! metainfo_valid "$metainfo"; then
            fail "prefix $prefix: appstreamcli rejects the metainfo:"$'\n'"$VALIDATOR_OUT"
        elif ((i == 0)); then
            printf 'appstreamcli validate --pedantic --no-net says:\n%s\n' "$VALIDATOR_OUT"
        fi
        mode=$(stat -c %a "$metainfo")
        [[ $mode == 644 ]] || fail "prefix $prefix: metainfo mode $mode"
        [[ $(meta_values "$metainfo" '/component/id/text()') == org.aeriso.Aeriso ]] ||
            fail "prefix $prefix: the metainfo's id is not org.aeriso.Aeriso, the stem of its file name"
        # It names the installed desktop entry and the installed program.
        launchable=$(meta_values "$metainfo" '/component/launchable[@type="desktop-id"]/text()')
        [[ -n $launchable && -f $at/share/applications/$launchable ]] ||
            fail "prefix $prefix: the metainfo's launchable '$launchable' is no installed desktop entry"
        binary=$(meta_values "$metainfo" '/component/provides/binary/text()')
        [[ -n $binary && -x $at/bin/$binary ]] || fail "prefix $prefix: the metainfo provides '$binary', which is not installed"
        # The same categories as the desktop entry.
        meta_categories=$(meta_values "$metainfo" '/component/categories/category/text()' | LC_ALL=C sort | paste -sd';')
        entry_categories=
        [[ -f $entry ]] && entry_categories=$(entry_value "$entry" Categories | tr ';' '\n' | sed '/^$/d' | LC_ALL=C sort | paste -sd';')
        [[ -n $meta_categories && $meta_categories == "$entry_categories" ]] ||
            fail "prefix $prefix: the metainfo's categories '$meta_categories' differ from the desktop entry's '$entry_categories'"
        # Translated name and summary, in their own scripts.
        for lang in ru zh_CN; do
            for tag in name summary; do
                [[ -n $(meta_values "$metainfo" "/component/${tag}[@xml:lang=\"$lang\"]/text()") ]] ||
                    fail "prefix $prefix: the metainfo has no $tag in $lang"
            done
        done
        meta_values "$metainfo" '/component/summary[@xml:lang="ru"]/text()' | grep -qP '\p{Cyrillic}' ||
            fail "prefix $prefix: the Russian summary has no Cyrillic"
        meta_values "$metainfo" '/component/summary[@xml:lang="zh_CN"]/text()' | grep -qP '\p{Han}' ||
            fail "prefix $prefix: the Chinese summary has no Han"
        # Each screenshot is one of doc/screenshots/, with its real size, and
        # one of them is the default.
        [[ $(meta_values "$metainfo" 'count(/component/screenshots/screenshot[@type="default"])') == 1 ]] ||
            fail "prefix $prefix: the metainfo has not exactly one default screenshot"
        count=$(meta_values "$metainfo" 'count(//screenshot/image)')
        [[ $count -gt 0 ]] || fail "prefix $prefix: the metainfo shows no screenshot"
        for ((n = 1; n <= count; n++)); do
            url=$(meta_values "$metainfo" "string((//screenshot/image)[$n])")
            width=$(meta_values "$metainfo" "string((//screenshot/image)[$n]/@width)")
            height=$(meta_values "$metainfo" "string((//screenshot/image)[$n]/@height)")
            name=${url#https://aeriso.example.org/screenshots/}
            shot="$source_dir/doc/screenshots/$name"
            if [[ $name == "$url" || $name == */* || ! -f $shot ]]; then
                fail "prefix $prefix: screenshot $url is none of doc/screenshots/"
            elif dims=$(png_size "$shot") && [[ $dims != "$width $height" ]]; then
                fail "prefix $prefix: screenshot $name is ${dims% *}x${dims#* }, the metainfo says ${width}x$height"
            fi
        done
        # Every release of the changelog, with its date.
        while IFS=$'\t' read -r version stamp; do
            day=$(date -u -d "$stamp" +%Y-%m-%d 2>/dev/null) || { fail "changelog date '$stamp' of $version"; continue; }
            got=$(meta_values "$metainfo" "string(/component/releases/release[@version=\"$version\"]/@date)")
            [[ $got == "$day" ]] || fail "prefix $prefix: the metainfo's release $version is dated '$got', the changelog's $day"
        done <<<"$changelog_releases"
    fi

    # The systemd unit, in the folder systemd reads below the prefix.
    unit="$at/lib/systemd/system/aeriso-ap.service"
    if [[ $unit_program == - ]]; then
        [[ ! -e $unit ]] || fail "prefix $prefix: a unit systemd would refuse is installed"
        grep -q 'aeriso-ap.service is not installed' "$work/install.log" ||
            fail "prefix $prefix: the install does not say that it leaves the unit out"
    elif [[ ! -f $unit ]]; then
        fail "prefix $prefix: no unit at $prefix/lib/systemd/system/aeriso-ap.service"
    else
        mode=$(stat -c %a "$unit")
        [[ $mode == 644 ]] || fail "prefix $prefix: unit mode $mode"
        got=$(unit_value "$unit" Service ExecStart)
        [[ $got == "$unit_program --activate" ]] ||
            fail "prefix $prefix: ExecStart is '$got', expected '$unit_program --activate'"
        got=$(unit_value "$unit" Service ExecStop)
        [[ $got == "$unit_program --deactivate" ]] ||
            fail "prefix $prefix: ExecStop is '$got', expected '$unit_program --deactivate'"
        [[ $(unit_value "$unit" Service Type) == oneshot ]] || fail "prefix $prefix: the unit is not Type=oneshot"
        [[ $(unit_value "$unit" Service RemainAfterExit) == yes ]] || fail "prefix $prefix: the unit lacks RemainAfterExit=yes"
        [[ $(unit_value "$unit" Unit Documentation) == *'man:aeriso(1)'* ]] ||
            fail "prefix $prefix: the unit's Documentation lacks man:aeriso(1)"
        [[ $(unit_value "$unit" Install WantedBy) == multi-user.target ]] ||
            fail "prefix $prefix: the unit is not wanted by multi-user.target"

        # systemd-analyze verify on the installed tree as the root: it looks
        # for the commands and the manual page there, and for the units the
        # unit depends on in a copy of this host's unit folder. A unit below
        # a prefix systemd does not read goes where an administrator would
        # put it, /etc/systemd/system.
        mkdir -p -- "$root/lib/systemd"
        cp -a /usr/lib/systemd/system "$root/lib/systemd/"
        rm -f -- "$root/lib/systemd/system/aeriso-ap.service"
        case $prefix in
            /usr | /usr/local) ;;
            *) mkdir -p -- "$root/etc/systemd/system" && cp -- "$unit" "$root/etc/systemd/system/" ;;
        esac
        unit_verifies "$root" "$at" || fail "prefix $prefix: systemd-analyze verify finds faults in the unit"
        # The same check must notice a program that is not there.
        if ((i == 0)); then
            mv -- "$at/bin/aeriso" "$at/bin/aeriso.away"
            ! unit_verifies "$root" "$at" >/dev/null ||
                fail "systemd-analyze verify passes a unit whose program is missing: it does not check the installed tree"
            mv -- "$at/bin/aeriso.away" "$at/bin/aeriso"
        fi
    fi
done
rm -rf -- "$work/install-root"

# The validator must reject a metainfo without what a desktop application
# needs (here: its launchable), or its verdict above says nothing.
broken="$work/broken.metainfo.xml"
grep -v '<launchable ' "$source_dir/packaging/org.aeriso.Aeriso.metainfo.xml" >"$broken"
! metainfo_valid "$broken" || fail "appstreamcli accepts a metainfo without its launchable"
rm -f -- "$broken"

if ((failures)); then
    echo "$failures check(s) failed" >&2
    exit 1
fi
echo "install layout: all checks passed"
