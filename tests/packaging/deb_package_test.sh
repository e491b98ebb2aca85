#!/usr/bin/env bash
# Builds the Debian package with CPack into WORK_DIR (the build tree is only
# read; CPack stages the install below WORK_DIR) and checks it: its control
# fields and dependencies, its exact file list with owners and modes, the
# installed paths its desktop entry, polkit action and systemd unit name, its
# Debian documentation, that no maintainer script enables or starts the unit,
# and lintian's verdict (no error). The package is never installed.
#
#   deb_package_test.sh BUILD_DIR WORK_DIR PROJECT_VERSION
set -euo pipefail
build=$1 work=$2 version=$3
failures=0
fail() { printf 'FAIL: %s\n' "$*" >&2; failures=$((failures + 1)); }

for tool in cpack dpkg-deb dpkg-shlibdeps lintian; do
    command -v "$tool" >/dev/null ||
        { echo "FAIL: $tool is needed (scripts/install-deps.sh installs it)" >&2; exit 1; }
done

pkgdir="$work/deb"
rm -rf -- "$pkgdir"
mkdir -p -- "$pkgdir"
cpack -G DEB -B "$pkgdir" --config "$build/CPackConfig.cmake" >"$work/cpack.log" 2>&1 ||
    { cat "$work/cpack.log" >&2; echo "FAIL: cpack" >&2; exit 1; }
arch=$(dpkg --print-architecture)
deb="$pkgdir/aeriso_${version}_${arch}.deb"
[[ -f $deb ]] || { ls -l "$pkgdir" >&2; echo "FAIL: no $deb" >&2; exit 1; }

# Control fields.
field() { dpkg-deb -f "$deb" "$1"; }
[[ $(field Package) == aeriso ]] || fail "Package is '$(field Package)'"
[[ $(field Version) == "$version" ]] || fail "Version is '$(field Version)', the project's is $version"
[[ $(field Architecture) == "$arch" ]] || fail "Architecture is '$(field Architecture)'"
[[ $(field Section) == net ]] || fail "Section is '$(field Section)'"
[[ $(field Priority) == optional ]] || fail "Priority is '$(field Priority)'"
[[ $(field Maintainer) =~ ^[^\<]+\ \<[^@\>]+@[^\>]+\>$ ]] || fail "Maintainer is '$(field Maintainer)'"
description=$(field Description)
synopsis=${description%%$'\n'*}
[[ -n $synopsis && ${#synopsis} -le 80 ]] || fail "Description's synopsis '$synopsis'"
[[ $description == *$'\n'* ]] || fail "Description has no extended text"

# Dependencies: the package names of Depends, alternatives included.
depends=$(field Depends)
names=" $(sed -e 's/([^)]*)//g' -e 's/[,|]/ /g' <<<"$depends" | tr -s ' ') "
for name in hostapd dnsmasq net-tools iptables procps pkexec wireless-regdb \
            libqt6core6 libqt6gui6 libqt6widgets6 libqt6dbus6 libnl-3-200 libnl-genl-3-200 libnl-route-3-200 libqrencode4 \
            libc6 libstdc++6; do
    [[ $names == *" $name "* ]] || fail "Depends lacks $name: $depends"
done
# The countries' translated names and the toolkit's own texts in the program's languages.
[[ $(field Recommends) == "iso-codes, qt6-translations-l10n" ]] || fail "Recommends is '$(field Recommends)'"
# Each Qt library with a version bound from its symbols file.
for lib in libqt6core6 libqt6gui6 libqt6widgets6; do
    [[ $depends =~ $lib\ \(\>=\ [0-9] ]] || fail "Depends has no version bound for $lib: $depends"
done

# The file list, exactly: everything below /usr, owned by root.
listing=$(dpkg-deb -c "$deb")
expected_files=(
    ./usr/bin/aeriso
    ./usr/lib/systemd/system/aeriso-ap.service
    ./usr/libexec/aeriso/aeriso-notify
    ./usr/share/applications/aeriso.desktop
    ./usr/share/doc/aeriso/changelog.gz
    ./usr/share/doc/aeriso/copyright
    ./usr/share/icons/hicolor/128x128/apps/aeriso.png
    ./usr/share/icons/hicolor/16x16/apps/aeriso.png
    ./usr/share/icons/hicolor/256x256/apps/aeriso.png
    ./usr/share/icons/hicolor/32x32/apps/aeriso.png
    ./usr/share/icons/hicolor/48x48/apps/aeriso.png
    ./usr/share/icons/hicolor/64x64/apps/aeriso.png
    ./usr/share/icons/hicolor/scalable/apps/WiFi_logo_litle.png
    ./usr/share/icons/hicolor/scalable/apps/aeriso.svg
    ./usr/share/man/man1/aeriso.1.gz
    ./usr/share/metainfo/org.aeriso.Aeriso.metainfo.xml
    ./usr/share/polkit-1/actions/org.aeriso.pkexec.aeriso.policy
)
files=$(awk '$1 !~ /^d/ { print $6 }' <<<"$listing" | LC_ALL=C sort)
want=$(printf '%s\n' "${expected_files[@]}" | LC_ALL=C sort)
if [[ $files != "$want" ]]; then
    fail "file list differs from the expected one:"
    diff <(echo "$want") <(echo "$files") >&2 || true
fi
while read -r perms owner _ _ _ path _; do
    [[ $owner == root/root ]] || fail "$path is owned by $owner"
    [[ $path == ./usr/* || $path == ./ ]] || fail "$path lies outside /usr"
    case $perms in
        d*) [[ $perms == drwxr-xr-x ]] || fail "folder $path has mode $perms" ;;
        *) if [[ $path == ./usr/bin/aeriso || $path == ./usr/libexec/aeriso/aeriso-notify ]]; then
               want_perms=-rwxr-xr-x
           else
               want_perms=-rw-r--r--
           fi
           [[ $perms == "$want_perms" ]] || fail "$path has mode $perms, expected $want_perms" ;;
    esac
done <<<"$listing"

# What the package's files say about where the program lies.
tree="$work/deb-tree"
rm -rf -- "$tree"
mkdir -p -- "$tree"
dpkg-deb -x "$deb" "$tree"
exec_line=$(grep '^Exec=' "$tree/usr/share/applications/aeriso.desktop" || true)
[[ $exec_line == 'Exec=pkexec /usr/bin/aeriso' ]] || fail "the desktop entry's line is '$exec_line'"
grep -q '<annotate key="org.freedesktop.policykit.exec.path">/usr/bin/aeriso</annotate>' \
    "$tree/usr/share/polkit-1/actions/org.aeriso.pkexec.aeriso.policy" ||
    fail "the polkit action does not name /usr/bin/aeriso"
for line in 'ExecStart=/usr/bin/aeriso --activate' 'ExecStop=/usr/bin/aeriso --deactivate'; do
    grep -qxF "$line" "$tree/usr/lib/systemd/system/aeriso-ap.service" || fail "the unit has no line '$line'"
done
# The newest changelog entry is this version; the copyright file is in the
# machine-readable format.
head=$(gzip -dc "$tree/usr/share/doc/aeriso/changelog.gz" | head -n1)
[[ $head == "aeriso ($version) "* ]] || fail "the changelog begins with '$head'"
grep -q '^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' \
    "$tree/usr/share/doc/aeriso/copyright" || fail "the copyright file has no Format line"
# The program is stripped: no debugging sections left.
if command -v readelf >/dev/null; then
    for program in usr/bin/aeriso usr/libexec/aeriso/aeriso-notify; do
        ! readelf -S --wide "$tree/$program" | grep -q '\.debug_' || fail "$program keeps debugging sections"
    done
fi
rm -rf -- "$tree"

# The unit is installed, not enabled: no link in a .wants folder (the file
# list above has none) and no maintainer script that enables or starts it
# (debhelper's snippets would call deb-systemd-helper and deb-systemd-invoke).
control="$work/deb-control"
rm -rf -- "$control"
mkdir -p -- "$control"
dpkg-deb -e "$deb" "$control"
for script in preinst postinst prerm postrm config; do
    [[ -e $control/$script ]] || continue
    if grep -nE 'systemctl|deb-systemd-(helper|invoke)|invoke-rc\.d|update-rc\.d|aeriso-ap' "$control/$script" >&2; then
        fail "the maintainer script $script touches services (above)"
    fi
done
rm -rf -- "$control"

# lintian: any "E:" line fails; everything it says is shown.
lintian_out=$(lintian --pedantic --display-info "$deb" 2>&1) || true
echo "lintian says:"
echo "${lintian_out:-(nothing)}"
if grep -q '^E: ' <<<"$lintian_out"; then
    fail "lintian reports errors"
fi
# lintian must have looked at the package at all.
lintian --print-version >/dev/null || fail "lintian does not run"

if ((failures)); then
    echo "$failures check(s) failed" >&2
    exit 1
fi
echo "Debian package $(basename "$deb"): all checks passed"
