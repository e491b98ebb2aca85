#!/usr/bin/env bash
# Debian's real NetworkManager inside the sandbox, managing the network as on
# a desktop: the uplink eth0 connected through DHCP, the Wi-Fi side wlan0
# managed but without a connection.
#
#   tools/sandbox/networkmanager.sh start|stop
#
# Runs only inside tools/aeriso-sandbox, as root.
#
# start  Starts the private system bus (system-bus.sh), a DHCP server for the
#        uplink in the namespace aeriso-uplink (dnsmasq on eth0u: eth0 gets
#        198.18.0.1/24, router 198.18.0.2, for an hour), and
#        `NetworkManager --no-daemon` on its own configuration
#        (/etc/NetworkManager/conf.d/99-aeriso-sandbox.conf and the profile
#        /etc/NetworkManager/system-connections/uplink.nmconnection, in the
#        sandbox's copy-on-write /etc). eth0's static address is taken away
#        first, so the address it ends with is NetworkManager's lease. Waits
#        until `nmcli device` shows eth0 "connected" with that lease and wlan0
#        "disconnected"; fails after 20 s. Nothing happens when it runs
#        already (the state is checked again).
# stop   Ends NetworkManager (which leaves eth0's address and route as they
#        are) and the uplink's DHCP server. Nothing happens when neither runs.
#
# Output: only on failure, with the end of the daemons' logs
# (/run/aeriso-sandbox/components/NetworkManager.log, uplink-dhcp.log).
set -euo pipefail
here=$(dirname "${BASH_SOURCE[0]}")
# shellcheck source=tools/sandbox/components-lib.sh
source "$here/components-lib.sh"

readonly uplink_ns=${AERISO_SANDBOX_UPLINK_NS:-aeriso-uplink}
readonly conf=/etc/NetworkManager/conf.d/99-aeriso-sandbox.conf
readonly profile=/etc/NetworkManager/system-connections/uplink.nmconnection
readonly leases=$component_dir/uplink-dhcp.leases
readonly ready_limit=20

nm_answers() { nmcli -t -f RUNNING general status | grep -qx running; }

# The state start promises: eth0 connected with an address of the uplink's
# lease (the kernel marks it "dynamic": it has a lifetime), wlan0 managed and
# without a connection.
nm_ready() {
    local states
    states=$(nmcli -t -f DEVICE,STATE device) || return 1
    grep -qx 'eth0:connected' <<<"$states" || return 1
    grep -qx 'wlan0:disconnected' <<<"$states" || return 1
    ip -4 -o addr show dev eth0 | grep -q 'inet 198\.18\.0\.1/24 .*dynamic'
}

# The DHCP server of the uplink: only eth0's hardware address gets
# 198.18.0.1, the address the sandbox gave it statically, so that what else
# runs in the sandbox finds the uplink where it always is. --no-ping: dnsmasq
# would wait 3 s for an answer to a ping before each offer.
start_uplink_dhcp() {
    local mac
    pid_alive "$component_dir/uplink-dhcp.pid" dnsmasq && return 0
    mac=$(cat /sys/class/net/eth0/address) || die "the sandbox has no interface eth0"
    [[ -e /run/netns/$uplink_ns ]] || die "the sandbox has no namespace $uplink_ns"
    : >"$leases"
    start_daemon uplink-dhcp ip netns exec "$uplink_ns" dnsmasq --keep-in-foreground \
        --conf-file=/dev/null --port=0 --interface=eth0u --bind-dynamic \
        --dhcp-range=198.18.0.100,198.18.0.199,255.255.255.0,1h \
        --dhcp-host="$mac,198.18.0.1" --dhcp-option=option:router,198.18.0.2 \
        --dhcp-authoritative --no-ping --log-dhcp --log-facility=- \
        --dhcp-leasefile="$leases" --pid-file="$component_dir/uplink-dhcp.dnsmasq.pid"
    # Ready once the socket for DHCP is bound in the uplink's namespace.
    uplink_dhcp_listens() { ip netns exec "$uplink_ns" ss -Hlun 'sport = :67' | grep -q .; }
    wait_for 5 uplink_dhcp_listens ||
        { show_log uplink-dhcp; die "the uplink's DHCP server (dnsmasq in $uplink_ns) did not start within 5 s"; }
}

write_configuration() {
    mkdir -p "${conf%/*}" "${profile%/*}"
    cat >"$conf" <<'CONF'
# NetworkManager in the Aeriso sandbox (tools/sandbox/networkmanager.sh).
[main]
# Profiles only from keyfiles: an /etc/network/interfaces copied from the host
# would make its interfaces unmanaged through the ifupdown plugin.
plugins=keyfile
# No automatic "Wired connection" on any device: eth0 has its profile,
# wlan0 (the access point's card) none, so it stays "disconnected".
no-auto-default=*
# The sandbox shares the host's host name (no UTS namespace) and keeps its
# own resolv.conf: NetworkManager touches neither.
hostname-mode=none
dns=none
rc-manager=unmanaged

[keyfile]
# Nothing strictly unmanaged, whatever the host's configuration says.
unmanaged-devices=

# Both veth interfaces are managed as a desktop's Ethernet and Wi-Fi cards
# are. Debian's udev rule (85-nm-unmanaged.rules) marks every veth not named
# eth* with NM_UNMANAGED=1, which would leave wlan0 "unmanaged"; a device
# section's managed= overrides udev.
[device-aeriso-sandbox]
match-device=interface-name:eth0;interface-name:wlan0
managed=1
CONF
    cat >"$profile" <<'PROFILE'
# The uplink, as a desktop's wired connection: IPv4 through DHCP.
[connection]
id=Uplink
uuid=7b749b6a-e26a-47a9-83cc-8050aa7b43a4
type=ethernet
interface-name=eth0
autoconnect=true

[ethernet]

[ipv4]
method=auto

[ipv6]
method=disabled
PROFILE
    # NetworkManager ignores a profile that others may read.
    chmod 0600 "$profile"
}

# NetworkManager takes a network device for initialised once udev has
# processed it (udev's database /run/udev/data/n<ifindex>), and does nothing
# with it before: with a writable /sys it expects udev to run. No udevd runs
# in the sandbox (it would listen for the whole machine's device events), so
# the entries udevd writes for the sandbox's interfaces are written here, with
# what Debian's rules put there for NetworkManager: ID_NET_DRIVER, and
# NM_UNMANAGED=1 for a veth not named eth* (85-nm-unmanaged.rules).
write_udev_database() {
    local dev name ifindex driver
    mkdir -p /run/udev/data
    for dev in /sys/class/net/*; do
        name=${dev##*/}
        read -r ifindex <"$dev/ifindex" || continue
        driver=
        ip -d -o link show dev "$name" | grep -q ' veth ' && driver=veth
        {
            printf 'I:%s\n' "$(now_us)"
            [[ -n $driver ]] && printf 'E:ID_NET_DRIVER=%s\n' "$driver"
            [[ $driver == veth && $name != eth[0-9]* ]] && printf 'E:NM_UNMANAGED=1\n'
        } >"/run/udev/data/n$ifindex"
    done
}

# What the copy of the host's /etc, /var and /run brings along that would
# make this NetworkManager differ from a fresh desktop: profiles of the host
# (one without an interface name would take wlan0, an Ethernet device here),
# the host's runtime state, and dispatcher hooks of other packages, which
# would run on every change of state (and call the recording stand-ins).
clear_host_state() {
    find /etc/NetworkManager/system-connections -mindepth 1 -maxdepth 1 ! -path "$profile" \
        -exec rm -rf -- {} + 2>/dev/null || true
    rm -rf -- /run/NetworkManager
    find /etc/NetworkManager/dispatcher.d -type f -exec rm -f -- {} + 2>/dev/null || true
    rm -f -- "$component_dir/NetworkManager.state"
}

start() {
    require_sandbox
    command -v NetworkManager >/dev/null || die "NetworkManager is not installed (package network-manager)"
    command -v dnsmasq >/dev/null || die "dnsmasq is not installed"
    "$here/system-bus.sh" start
    if ! pid_alive "$component_dir/NetworkManager.pid" NetworkManager; then
        if nm_answers >/dev/null 2>&1; then
            die "another NetworkManager already answers on the system bus"
        fi
        start_uplink_dhcp
        clear_host_state
        write_configuration
        write_udev_database
        # The static address (and with it the default route) goes: the
        # address eth0 ends with is the lease NetworkManager takes.
        ip -4 addr flush dev eth0
        start_daemon NetworkManager NetworkManager --no-daemon --debug \
            --state-file="$component_dir/NetworkManager.state"
    fi
    if ! wait_for "$ready_limit" nm_ready; then
        {
            printf '%s: NetworkManager is not ready after %s s; nmcli device says:\n' "$component_prog" "$ready_limit"
            nmcli device 2>&1 || true
            ip -4 addr show dev eth0 2>&1 || true
        } >&2
        show_log uplink-dhcp
        show_log NetworkManager
        exit 1
    fi
}

stop() {
    require_sandbox
    stop_daemon NetworkManager 10
    stop_daemon uplink-dhcp 5
}

case ${1-} in
start) start ;;
stop) stop ;;
*) die "usage: $component_prog start|stop" ;;
esac
