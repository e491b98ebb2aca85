#!/usr/bin/env bash
# Installs the build tree into folders below itself (DESTDIR) and checks the
# polkit action that lets pkexec start the installed program: it is where
# polkit reads actions, it is valid against polkit's document type, and it
# names the program's installed path, whatever the install prefix.
#
#   polkit_install_test.sh BUILD_DIR WORK_DIR
set -euo pipefail
build=$1 work=$2
action=org.aeriso.pkexec.aeriso.policy
dtd=/usr/share/polkit-1/policyconfig-1.dtd
failures=0
fail() { printf 'FAIL: %s\n' "$*" >&2; failures=$((failures + 1)); }

command -v xmllint >/dev/null || { echo "FAIL: xmllint (libxml2-utils) is needed" >&2; exit 1; }
[[ -r $dtd ]] || { echo "FAIL: $dtd (polkitd) is needed" >&2; exit 1; }

# One annotation's or element's text, read from the file.
value() { xmllint --nonet --xpath "string($2)" "$1"; }

for prefix in /usr /opt/aeriso "/usr/local/my apps"; do
    root="$work/install-root"
    rm -rf -- "$root"
    DESTDIR="$root" cmake --install "$build" --prefix "$prefix" >"$work/install.log" ||
        { fail "cmake --install --prefix $prefix"; cat "$work/install.log" >&2; continue; }

    file="$root/usr/share/polkit-1/actions/$action"
    [[ -f $file ]] || { fail "prefix $prefix: no $file"; continue; }
    [[ -x $root$prefix/bin/aeriso && -f $root$prefix/bin/aeriso ]] ||
        fail "prefix $prefix: the program is not at $prefix/bin/aeriso"

    xmllint --nonet --noout --dtdvalid "$dtd" "$file" || fail "prefix $prefix: not valid against $dtd"

    path=$(value "$file" '//action/annotate[@key="org.freedesktop.policykit.exec.path"]')
    [[ $path == "$prefix/bin/aeriso" ]] || fail "prefix $prefix: exec.path is '$path'"
    gui=$(value "$file" '//action/annotate[@key="org.freedesktop.policykit.exec.allow_gui"]')
    [[ $gui == true ]] || fail "prefix $prefix: allow_gui is '$gui'"
    active=$(value "$file" '//action/defaults/allow_active')
    [[ $active == auth_admin_keep ]] || fail "prefix $prefix: allow_active is '$active'"
    for key in allow_any allow_inactive; do
        got=$(value "$file" "//action/defaults/$key")
        [[ $got == auth_admin ]] || fail "prefix $prefix: $key is '$got' (only an administrator may run it)"
    done
    actions=$(xmllint --nonet --xpath 'count(//action)' "$file")
    [[ $actions == 1 ]] || fail "prefix $prefix: $actions actions"
    # The file is for every user to read: polkitd runs as its own user.
    mode=$(stat -c %a "$file")
    [[ $mode == 644 ]] || fail "prefix $prefix: mode $mode"
done
rm -rf -- "$work/install-root"

if ((failures)); then
    echo "$failures check(s) failed" >&2
    exit 1
fi
echo "polkit action: all checks passed"
