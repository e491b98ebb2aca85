#!/usr/bin/env bash
# Runs inside tools/aeriso-sandbox and checks the IPv6 uplink that
# tools/sandbox/ipv6-uplink.sh sets up, as the IPv6 tests of the access point
# expect it:
#   * eth0 takes an address in the uplink's network and a default route
#     through eth0u's link-local address from the router advertisements of
#     the uplink's dnsmasq, and keeps the route after its lifetime has passed
#     (the advertisements renew it);
#   * the uplink's DNS server answers the web server's AAAA name (and its A
#     name), and the host's resolver asks it;
#   * the web server answers on the uplink's IPv6 address;
#   * stop ends both daemons, and start is idempotent.
#
#   ipv6_uplink_selftest.sh PATH/TO/tools/sandbox
set -uo pipefail

scripts=${1:?usage: ipv6_uplink_selftest.sh PATH/TO/tools/sandbox}
if [[ ${AERISO_SANDBOX-} != 1 ]]; then
    echo "ipv6_uplink_selftest: runs inside tools/aeriso-sandbox only" >&2
    exit 2
fi

failures=0
pass() { printf 'PASS: %s\n' "$*"; }
fail() { printf 'FAIL: %s\n' "$*" >&2; failures=$((failures + 1)); }
check() { # check DESCRIPTION COMMAND...
    local what=$1
    shift
    if "$@"; then pass "$what"; else fail "$what"; fi
}
expect() { # expect DESCRIPTION GOT WANTED
    if [[ $2 == "$3" ]]; then pass "$1 is '$3'"; else fail "$1 is '$2', expected '$3'"; fi
}
contains() { grep -qE -- "$2" <<<"$1"; }
# fetch URL: the page, or nothing (busybox wget fails on an IPv6 literal with -T).
fetch() {
    python3 -c 'import sys, urllib.request; print(urllib.request.urlopen(sys.argv[1], timeout=5).read().decode(), end="")' \
        "$1" 2>/dev/null
}
now_us() { printf '%s\n' "${EPOCHREALTIME//[!0-9]/}"; }
state_dir=/run/aeriso-sandbox/components
uplink_ns=${AERISO_SANDBOX_UPLINK_NS:-aeriso-uplink}

# Before: eth0 has no IPv6 default route and no global address.
expect "eth0's IPv6 default route before start" "$(ip -6 route show default dev eth0)" ""
check "ipv6-uplink.sh start succeeds" "$scripts/ipv6-uplink.sh" start
eval "$("$scripts/ipv6-uplink.sh" facts)"
expect "the uplink's address" "$UPLINK_ADDRESS" "2001:db8:18::2"

eth0_global=$(ip -6 -o addr show dev eth0 scope global | awk '{print $4}')
check "eth0 has a SLAAC address in $UPLINK_NETWORK ($eth0_global)" contains "$eth0_global" '^2001:db8:18:0:[0-9a-f:]+/64$'
uplink_link=$(ip -n "$uplink_ns" -6 -o addr show dev eth0u scope link | awk '{sub("/.*", "", $4); print $4}')
route=$(ip -6 route show default dev eth0)
check "eth0's default route goes through eth0u's link-local address $uplink_link ($route)" \
    contains "$route" "^default via $uplink_link .*proto ra"

# The advertisements' router lifetime passes once: the route stays, renewed.
lifetime_end=$(($(now_us) + (ROUTER_LIFETIME + 1) * 1000000))
while (($(now_us) < lifetime_end)); do
    [[ -n $(ip -6 route show default dev eth0) ]] || break
    sleep 0.2
done
check "eth0's default route is still there after the router lifetime ($ROUTER_LIFETIME s)" \
    contains "$(ip -6 route show default dev eth0)" "^default via $uplink_link "

aaaa=$(busybox nslookup -type=AAAA "$WEB_NAME" "$UPLINK_ADDRESS" 2>&1)
check "the uplink's DNS answers $WEB_NAME AAAA" contains "$aaaa" "Address: $UPLINK_ADDRESS"
a=$(busybox nslookup -type=A "$WEB_NAME" "$UPLINK_ADDRESS" 2>&1)
check "the uplink's DNS answers $WEB_NAME A" contains "$a" 'Address: 198\.18\.0\.2'
expect "the host's resolver" "$(cat /etc/resolv.conf)" "nameserver $UPLINK_ADDRESS"
expect "the host's resolver's AAAA answer" \
    "$(python3 -c 'import socket, sys; print(socket.getaddrinfo(sys.argv[1], 80, socket.AF_INET6)[0][4][0])' "$WEB_NAME")" \
    "$UPLINK_ADDRESS"
expect "the web page over IPv6" "$(fetch "http://[$UPLINK_ADDRESS]/")" "aeriso-uplink ipv6"

ra_pid=$(cat "$state_dir/uplink-ra.pid" 2>/dev/null)
check "ipv6-uplink.sh start again succeeds" "$scripts/ipv6-uplink.sh" start
expect "the daemon kept by a second start" "$(cat "$state_dir/uplink-ra.pid" 2>/dev/null)" "$ra_pid"
check "ipv6-uplink.sh stop succeeds" "$scripts/ipv6-uplink.sh" stop
check "the uplink's dnsmasq has ended" test ! -e "/proc/$ra_pid"
expect "the web server after stop" "$(fetch "http://[$UPLINK_ADDRESS]/")" ""

if ((failures)); then
    for log in "$state_dir"/uplink-*.log; do
        [[ -s $log ]] || continue
        printf -- '--- %s (end) ---\n' "$log" >&2
        tail -n 30 -- "$log" >&2
    done
    echo "ipv6_uplink_selftest: $failures check(s) failed" >&2
    exit 1
fi
echo "ipv6_uplink_selftest: all checks passed"
