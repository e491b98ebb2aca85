#!/usr/bin/env bash
# Runs inside tools/aeriso-sandbox and checks that the desktop's real
# components start there through tools/sandbox/*.sh as the tests of the
# activation expect them:
#   * the private system bus answers;
#   * NetworkManager has eth0 connected through DHCP (the lease of the
#     uplink's dnsmasq) and wlan0 managed but disconnected, gives wlan0 up
#     and takes it back on request, and ends with its DHCP server;
#   * firewalld runs in its default zone "public", which keeps a DHCP
#     DISCOVER sent to wlan0 from the server there, until wlan0 is put in
#     the zone "trusted";
#   * ufw's defaults drop that DISCOVER too (INPUT policy DROP through its
#     chains), and ACCEPT rules for DHCP and DNS on wlan0 put first in INPUT
#     let it through.
#
#   sandbox_components_selftest.sh PATH/TO/tools/sandbox
set -uo pipefail

scripts=${1:?usage: sandbox_components_selftest.sh PATH/TO/tools/sandbox}
if [[ ${AERISO_SANDBOX-} != 1 ]]; then
    echo "sandbox_components_selftest: runs inside tools/aeriso-sandbox only" >&2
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
now_us() { printf '%s\n' "${EPOCHREALTIME//[!0-9]/}"; }
# wait_until SECONDS COMMAND...: polls every 50 ms, fails at the deadline.
wait_until() {
    local deadline=$(($(now_us) + $1 * 1000000))
    shift
    until "$@" >/dev/null 2>&1; do
        (($(now_us) < deadline)) || return 1
        sleep 0.05
    done
}
# timed NAME COMMAND...: runs COMMAND, prints how long it took.
timed() {
    local what=$1 start status=0
    shift
    start=$(now_us)
    "$@" || status=$?
    printf 'TIME: %s took %d ms (status %d)\n' "$what" $((($(now_us) - start) / 1000)) "$status"
    return "$status"
}
state_dir=/run/aeriso-sandbox/components
pid_of() { cat "$state_dir/$1.pid" 2>/dev/null; }
# A process runs while its stat file shows a state other than zombie (Z) or
# dead (X); one whose stat file is gone, or vanishes while it is read, has
# ended (the same rule as the scripts' own pid_alive).
runs() {
    local state
    [[ -n $1 ]] || return 1
    state=$(awk '{print $3}' "/proc/$1/stat" 2>/dev/null) || return 1
    [[ -n $state && $state != Z && $state != X ]]
}
ended() { ! runs "$1"; }

tmp=$(mktemp -d /tmp/components-selftest.XXXXXX)
chmod 0755 "$tmp"
wlan_dnsmasq=
cleanup() {
    [[ -n $wlan_dnsmasq ]] && kill "$wlan_dnsmasq" 2>/dev/null
    "$scripts/networkmanager.sh" stop >/dev/null 2>&1
    "$scripts/firewalld.sh" stop >/dev/null 2>&1
}
trap cleanup EXIT

# --- refused outside the sandbox ------------------------------------------------
for call in "system-bus.sh start" "networkmanager.sh start" "firewalld.sh start" "ufw.sh enable"; do
    script=${call%% *}
    out=$(env -u AERISO_SANDBOX "$scripts/$script" "${call#* }" 2>&1)
    status=$?
    check "$script refuses to run without the sandbox (status $status: $out)" \
        contains "$status:$out" '^1:.*only inside tools/aeriso-sandbox'
done

# --- the system bus ---------------------------------------------------------------
bus_id() {
    dbus-send --system --print-reply=literal --dest=org.freedesktop.DBus /org/freedesktop/DBus \
        org.freedesktop.DBus.GetId 2>/dev/null | tr -d ' '
}
check "system-bus.sh start succeeds" timed "system-bus.sh start" "$scripts/system-bus.sh" start
id1=$(bus_id)
check "the system bus answers with its id ('$id1')" contains "$id1" '^[0-9a-f]{32}$'
check "system-bus.sh start again succeeds" "$scripts/system-bus.sh" start
expect "the bus id after a second start" "$(bus_id)" "$id1"
expect "dbus-daemon processes" "$(pgrep -c -x dbus-daemon)" 1

# --- NetworkManager -----------------------------------------------------------------
eth0_mac=$(cat /sys/class/net/eth0/address)
check "networkmanager.sh start succeeds" timed "networkmanager.sh start" "$scripts/networkmanager.sh" start
nm_pid=$(pid_of NetworkManager)
dhcp_pid=$(pid_of uplink-dhcp)
check "NetworkManager runs (pid '$nm_pid')" runs "$nm_pid"
check "the uplink's DHCP server runs (pid '$dhcp_pid')" runs "$dhcp_pid"
devices=$(nmcli -t -f DEVICE,STATE,CONNECTION device 2>&1)
check "eth0 is connected with the profile Uplink: $(tr '\n' ' ' <<<"$devices")" \
    contains "$devices" '^eth0:connected:Uplink$'
check "wlan0 is managed and disconnected: $(tr '\n' ' ' <<<"$devices")" contains "$devices" '^wlan0:disconnected:$'
addr=$(ip -4 -o addr show dev eth0)
check "eth0's address 198.18.0.1/24 has a lease's lifetime: $addr" \
    contains "$addr" 'inet 198\.18\.0\.1/24 .*dynamic.*valid_lft [0-9]+sec'
check "eth0 has exactly one IPv4 address" test "$(wc -l <<<"$addr")" = 1
route=$(ip -4 route show default)
check "the default route comes from DHCP: $route" contains "$route" '^default via 198\.18\.0\.2 dev eth0 proto dhcp '
dhcp4=$(nmcli -g DHCP4.OPTION device show eth0 2>&1)
check "NetworkManager holds the lease of 198.18.0.1" contains "$dhcp4" '(^| )ip_address = 198\.18\.0\.1( |$)'
check "NetworkManager's lease comes from the uplink's server 198.18.0.2" \
    contains "$dhcp4" '(^| )dhcp_server_identifier = 198\.18\.0\.2( |$)'
leases=$(cat "$state_dir/uplink-dhcp.leases" 2>/dev/null)
check "the uplink's server has leased 198.18.0.1 to eth0 ($eth0_mac): $leases" \
    contains "$leases" "^[0-9]+ $eth0_mac 198\.18\.0\.1 "
check "networkmanager.sh start again succeeds" timed "networkmanager.sh start (running)" \
    "$scripts/networkmanager.sh" start
expect "NetworkManager's pid after a second start" "$(pid_of NetworkManager)" "$nm_pid"
# What the activation does on a desktop: wlan0 unmanaged for the run, then
# managed again.
wlan0_state() { nmcli -g GENERAL.STATE device show wlan0 2>/dev/null; }
wlan0_is() { [[ $(wlan0_state) == "$1" ]]; }
check "nmcli device set wlan0 managed no" nmcli device set wlan0 managed no
wait_until 10 wlan0_is "10 (unmanaged)"
expect "wlan0's state after managed no" "$(wlan0_state)" "10 (unmanaged)"
check "nmcli device set wlan0 managed yes" nmcli device set wlan0 managed yes
wait_until 10 wlan0_is "30 (disconnected)"
expect "wlan0's state after managed yes" "$(wlan0_state)" "30 (disconnected)"
expect "eth0's state meanwhile" "$(nmcli -g GENERAL.STATE device show eth0)" "100 (connected)"
check "networkmanager.sh stop succeeds" timed "networkmanager.sh stop" "$scripts/networkmanager.sh" stop
check "NetworkManager has ended" ended "$nm_pid"
check "the uplink's DHCP server has ended" ended "$dhcp_pid"
check "nmcli finds no NetworkManager" eval '! nmcli -t general status >/dev/null 2>&1'
check "networkmanager.sh stop again succeeds" "$scripts/networkmanager.sh" stop

# --- a DHCP server on wlan0 and a client in the client namespace ----------------------
ip -4 addr flush dev wlan0
ip addr add 192.168.112.1/24 dev wlan0
ip link set wlan0 up
dnsmasq --keep-in-foreground --conf-file=/dev/null --port=0 --interface=wlan0 --bind-interfaces --no-ping \
    --dhcp-range=192.168.112.100,192.168.112.150,1h --dhcp-leasefile="$tmp/leases" --pid-file="$tmp/dnsmasq.pid" \
    --log-dhcp --log-facility="$tmp/dnsmasq.log" </dev/null >/dev/null 2>&1 &
wlan_dnsmasq=$!
wlan_dhcp_listens() { ss -Hlun 'sport = :67' | grep -q .; }
check "dnsmasq serves DHCP on wlan0" wait_until 5 wlan_dhcp_listens
discovers() { grep -c 'DHCPDISCOVER(wlan0)' "$tmp/dnsmasq.log" 2>/dev/null; }
# dhcp_outcome: one DISCOVER round of busybox udhcpc (two tries, 1 s apart);
# prints "lease" or "none", and "seen" or "unseen" by dnsmasq.
dhcp_outcome() {
    local before out
    before=$(discovers)
    out=$(ip netns exec aeriso-client busybox udhcpc -i wlan0c -n -q -f -t 2 -T 1 -s /bin/true 2>&1)
    if contains "$out" 'lease of 192\.168\.112\.1[0-5][0-9] obtained'; then printf 'lease'; else printf 'none'; fi
    if (($(discovers) > before)); then printf ' seen\n'; else printf ' unseen\n'; fi
}
expect "DHCP on wlan0 without a firewall" "$(dhcp_outcome)" "lease seen"

# --- firewalld ------------------------------------------------------------------------
check "firewalld.sh start succeeds" timed "firewalld.sh start" "$scripts/firewalld.sh" start
fw_pid=$(pid_of firewalld)
check "firewalld runs (pid '$fw_pid')" runs "$fw_pid"
expect "firewall-cmd --state" "$(firewall-cmd --state 2>&1)" running
expect "firewall-cmd --get-default-zone" "$(firewall-cmd --get-default-zone 2>&1)" public
expect "firewall-cmd --get-zone-of-interface=wlan0" "$(firewall-cmd --get-zone-of-interface=wlan0 2>&1)" "no zone"
check "firewalld.sh start again succeeds" timed "firewalld.sh start (running)" "$scripts/firewalld.sh" start
expect "firewalld's pid after a second start" "$(pid_of firewalld)" "$fw_pid"
expect "DHCP on wlan0 with wlan0 in no zone (default zone public)" "$(dhcp_outcome)" "none unseen"
expect "firewall-cmd --zone=trusted --change-interface=wlan0" \
    "$(firewall-cmd --zone=trusted --change-interface=wlan0 2>&1)" success
expect "firewall-cmd --get-zone-of-interface=wlan0" "$(firewall-cmd --get-zone-of-interface=wlan0 2>&1)" trusted
expect "DHCP on wlan0 in the zone trusted" "$(dhcp_outcome)" "lease seen"
expect "firewall-cmd --zone=trusted --remove-interface=wlan0" \
    "$(firewall-cmd --zone=trusted --remove-interface=wlan0 2>&1)" success
expect "DHCP on wlan0 taken out of trusted" "$(dhcp_outcome)" "none unseen"
check "firewalld.sh stop succeeds" timed "firewalld.sh stop" "$scripts/firewalld.sh" stop
check "firewalld has ended" ended "$fw_pid"
check "firewalld took its nftables table away" eval '! nft list table inet firewalld >/dev/null 2>&1'
check "firewalld.sh stop again succeeds" "$scripts/firewalld.sh" stop
expect "DHCP on wlan0 after firewalld" "$(dhcp_outcome)" "lease seen"

# --- ufw ------------------------------------------------------------------------------
check "ufw.sh enable succeeds" timed "ufw.sh enable" "$scripts/ufw.sh" enable
input=$(iptables -S INPUT 2>&1)
check "INPUT's policy is DROP" contains "$input" '^-P INPUT DROP$'
for chain in ufw-before-input ufw-after-input ufw-reject-input; do
    check "INPUT jumps to $chain" contains "$input" "^-A INPUT -j $chain\$"
done
check "ufw says it is active" contains "$(ufw status 2>&1)" '^Status: active$'
expect "DHCP on wlan0 under ufw" "$(dhcp_outcome)" "none unseen"
accept_rules=("-p udp --dport 67" "-p udp --dport 53" "-p tcp --dport 53")
for rule in "${accept_rules[@]}"; do
    # shellcheck disable=SC2086
    iptables -I INPUT -i wlan0 $rule -j ACCEPT
done
expect "DHCP on wlan0 under ufw with the ACCEPT rules first in INPUT" "$(dhcp_outcome)" "lease seen"
for rule in "${accept_rules[@]}"; do
    # shellcheck disable=SC2086
    iptables -D INPUT -i wlan0 $rule -j ACCEPT
done
check "ufw.sh enable again succeeds" "$scripts/ufw.sh" enable
check "ufw.sh disable succeeds" timed "ufw.sh disable" "$scripts/ufw.sh" disable
check "INPUT's policy is ACCEPT after ufw disable" contains "$(iptables -S INPUT 2>&1)" '^-P INPUT ACCEPT$'
expect "DHCP on wlan0 after ufw" "$(dhcp_outcome)" "lease seen"

if ((failures)); then
    for log in "$state_dir"/*.log "$tmp/dnsmasq.log"; do
        [[ -s $log ]] || continue
        printf -- '--- %s (end) ---\n' "$log" >&2
        tail -n 30 -- "$log" >&2
    done
    echo "sandbox_components_selftest: $failures check(s) failed" >&2
    exit 1
fi
echo "sandbox_components_selftest: all checks passed"
