#!/usr/bin/env bash
# An uplink with IPv6 inside the sandbox, as an ISP's router gives it: the
# namespace aeriso-uplink gets an IPv6 address, announces its network to the
# host's eth0 with router advertisements (so eth0 takes its own address and
# IPv6 default route from them, as a desktop does), answers DNS, AAAA names
# included, and serves a small web page on its IPv6 address.
#
#   tools/sandbox/ipv6-uplink.sh start|stop|facts
#
# Runs only inside tools/aeriso-sandbox, as root.
#
# start  eth0u gets 2001:db8:18::2/64 and dnsmasq in aeriso-uplink sends
#        router advertisements for 2001:db8:18::/64 on it (SLAAC; router
#        lifetime 25 s, so that a test sees the default route outlive one
#        lifetime only where the host keeps taking advertisements: in its
#        first minute dnsmasq advertises every 5 to 20 s, later every 3 to 4 s)
#        and answers
#        DNS on eth0u: web.aeriso.test is 198.18.0.2 and 2001:db8:18::2. The
#        host's /etc/resolv.conf (the sandbox's copy) names 2001:db8:18::2.
#        busybox httpd serves "aeriso-uplink ipv6" on [2001:db8:18::2]:80 (and
#        on 198.18.0.2:80). eth0 solicits again (its disable_ipv6 switched on
#        and off), and start waits until it has an address in the network and
#        a default route through eth0u's link-local address; fails after 10 s.
#        Nothing happens when it runs already.
# stop   Ends both daemons; eth0's address and route expire on their own.
# facts  Prints the values a test needs, one "NAME=VALUE" a line.
#
# Output: only on failure, with the end of the daemons' logs
# (/run/aeriso-sandbox/components/uplink-ra.log, uplink-httpd.log).
set -euo pipefail
here=$(dirname "${BASH_SOURCE[0]}")
# shellcheck source=tools/sandbox/components-lib.sh
source "$here/components-lib.sh"

readonly uplink_ns=${AERISO_SANDBOX_UPLINK_NS:-aeriso-uplink}
readonly network=2001:db8:18::
readonly uplink_address=2001:db8:18::2
readonly web_name=web.aeriso.test
readonly ra_interval=4
readonly router_lifetime=25
readonly www=$component_dir/uplink-www
readonly ready_limit=10

in_uplink() { ip netns exec "$uplink_ns" "$@"; }

eth0_ready() {
    ip -6 -o addr show dev eth0 scope global -tentative | grep -q "inet6 2001:db8:18:" || return 1
    ip -6 route show default dev eth0 | grep -q 'via fe80::'
}

facts() {
    printf 'UPLINK_ADDRESS=%s\nUPLINK_NETWORK=%s/64\nWEB_NAME=%s\nRA_INTERVAL=%s\nROUTER_LIFETIME=%s\n' \
        "$uplink_address" "$network" "$web_name" "$ra_interval" "$router_lifetime"
}

start() {
    [[ -e /run/netns/$uplink_ns ]] || die "the sandbox has no namespace $uplink_ns"
    if ! pid_alive "$component_dir/uplink-ra.pid" dnsmasq; then
        # A router: it forwards and takes no advertisements itself (its own
        # would give it a default route through itself, and dnsmasq then
        # advertises a router lifetime of 0).
        in_uplink sysctl -qw net.ipv6.conf.eth0u.disable_ipv6=0 net.ipv6.conf.eth0u.accept_ra=0 \
            net.ipv6.conf.all.forwarding=1
        in_uplink ip -6 addr replace "$uplink_address/64" dev eth0u nodad
        # A router announces itself only while it has a way on: dnsmasq gives
        # a router lifetime of 0 without a default route of its own.
        in_uplink ip -6 route replace default dev lo metric 2048
        start_daemon uplink-ra ip netns exec "$uplink_ns" dnsmasq --keep-in-foreground \
            --conf-file=/dev/null --interface=eth0u --bind-dynamic --no-resolv --no-hosts \
            --enable-ra --dhcp-range="$network,ra-only,64" \
            --ra-param="eth0u,high,$ra_interval,$router_lifetime" \
            --host-record="$web_name,198.18.0.2,$uplink_address" --log-queries --log-facility=- \
            --pid-file="$component_dir/uplink-ra.dnsmasq.pid"
        uplink_dns_listens() { in_uplink ss -Hlun 'sport = :53' | grep -q '2001:db8:18::2'; }
        wait_for 5 uplink_dns_listens ||
            { show_log uplink-ra; die "dnsmasq in $uplink_ns did not start within 5 s"; }
    fi
    if ! pid_alive "$component_dir/uplink-httpd.pid" httpd; then
        mkdir -p "$www"
        printf 'aeriso-uplink ipv6\n' >"$www/index.html"
        start_daemon uplink-httpd ip netns exec "$uplink_ns" busybox httpd -f -p "[::]:80" -h "$www"
        uplink_http_listens() { in_uplink ss -Hltn 'sport = :80' | grep -q .; }
        wait_for 5 uplink_http_listens ||
            { show_log uplink-httpd; die "busybox httpd in $uplink_ns did not start within 5 s"; }
    fi
    printf 'nameserver %s\n' "$uplink_address" >/etc/resolv.conf
    if ! eth0_ready; then
        # eth0 was up before the advertisements began: it asks again, as a
        # desktop does when it joins a network.
        sysctl -qw net.ipv6.conf.eth0.accept_ra=1
        sysctl -qw net.ipv6.conf.eth0.disable_ipv6=1
        sysctl -qw net.ipv6.conf.eth0.disable_ipv6=0
        wait_for "$ready_limit" eth0_ready || {
            show_log uplink-ra
            ip -6 addr show dev eth0 >&2
            ip -6 route show dev eth0 >&2
            die "eth0 took no IPv6 address and default route from the uplink's advertisements within $ready_limit s"
        }
    fi
}

stop() {
    stop_daemon uplink-httpd 5
    stop_daemon uplink-ra 5
}

require_sandbox
case ${1-} in
start) start ;;
stop) stop ;;
facts) facts ;;
*) die "usage: ${0##*/} start|stop|facts" ;;
esac
