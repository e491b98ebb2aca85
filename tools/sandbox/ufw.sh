#!/usr/bin/env bash
# Debian's real ufw inside the sandbox, with the package's defaults
# (/etc/default/ufw: incoming DROP, outgoing ACCEPT, routed DROP).
#
#   tools/sandbox/ufw.sh enable|disable
#
# Runs only inside tools/aeriso-sandbox, as root. ufw is no daemon: it loads
# its rules through iptables (the variant /usr/sbin/iptables stands for, the
# nf_tables one on Debian 12) and is done.
#
# enable   `ufw --force enable`, then checks that INPUT has the policy DROP and
#          goes through ufw's chains (ufw-before-input first among them).
# disable  `ufw disable`, then checks that INPUT's policy is ACCEPT again (ufw
#          leaves its chains in place, empty of effect).
# Both may be repeated. Each fails with ufw's output when ufw fails or does
# not finish within 30 s, or when the rules are not what they should be.
set -euo pipefail
here=$(dirname "${BASH_SOURCE[0]}")
# shellcheck source=tools/sandbox/components-lib.sh
source "$here/components-lib.sh"

readonly limit=30

# run_ufw ARGS...: ufw with a bounded time, its output kept for a failure.
run_ufw() {
    local out status=0
    out=$(timeout "$limit" ufw "$@" 2>&1 </dev/null) || status=$?
    printf -- '--- %s: ufw %s (status %s)\n%s\n' "$(date '+%F %T')" "$*" "$status" "$out" >>"$component_dir/ufw.log"
    ((status == 124)) && die "ufw $* did not finish within $limit s: $out"
    ((status == 0)) || die "ufw $* failed (status $status): $out"
}

input_policy() { iptables -S INPUT | sed -n 's/^-P INPUT //p'; }

enable() {
    require_sandbox
    command -v ufw >/dev/null || die "ufw is not installed (package ufw)"
    run_ufw --force enable
    local rules
    rules=$(iptables -S INPUT) || die "iptables -S INPUT failed"
    [[ $(input_policy) == DROP ]] || die "after ufw enable, INPUT's policy is not DROP:"$'\n'"$rules"
    grep -qx -- '-A INPUT -j ufw-before-input' <<<"$rules" ||
        die "after ufw enable, INPUT does not go through ufw-before-input:"$'\n'"$rules"
}

disable() {
    require_sandbox
    command -v ufw >/dev/null || die "ufw is not installed (package ufw)"
    run_ufw disable
    [[ $(input_policy) == ACCEPT ]] || die "after ufw disable, INPUT's policy is not ACCEPT:"$'\n'"$(iptables -S INPUT)"
}

case ${1-} in
enable) enable ;;
disable) disable ;;
*) die "usage: $component_prog enable|disable" ;;
esac
