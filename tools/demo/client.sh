#!/usr/bin/env bash
# A simulated Wi-Fi client for the demonstration, run in the background inside
# tools/aeriso-sandbox. It behaves like a phone near the access point:
#
#   1. it waits until the access point is up: hostapd runs (its pid file names
#      a live hostapd) and the link to the client's interface has a carrier;
#   2. it takes a DHCP lease with busybox udhcpc in the client namespace,
#      sending a host name, as a phone does;
#   3. it makes steady, modest traffic through the access point and its NAT:
#      several times a second it downloads a file from the web server on the
#      uplink's far side and uploads a smaller one to it;
#   4. when the access point goes down or hostapd is started anew, it drops
#      its address and goes back to 1, so a restarted access point sees it
#      take a new lease.
#
#   client.sh STATE_DIR [HOST_NAME]
#
# STATE_DIR holds the event script's notes (the address of the lease) and
# the client's log, client.log: one line per event, which the demo shows and
# its test reads. The web server (tools/demo/demo.sh starts it) serves
# /small, /large and /cgi-bin/sink on 198.18.0.2:80.
set -uo pipefail

state=${1:?usage: client.sh STATE_DIR [HOST_NAME]}
host_name=${2:-demo-phone}
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
ns=${AERISO_SANDBOX_CLIENT_NS:-aeriso-client}
iface=wlan0c
server=198.18.0.2
log=$state/client.log
mkdir -p "$state"
export AERISO_DEMO_CLIENT_STATE=$state

note() { printf '%s client: %s\n' "$(date +%T)" "$*" >>"$log"; }

[[ ${AERISO_SANDBOX-} == 1 ]] || { echo "client.sh: runs only inside tools/aeriso-sandbox" >&2; exit 2; }

in_ns() { ip netns exec "$ns" "$@"; }

# The pid of the running hostapd, empty when there is none.
hostapd_pid() {
    local pid name
    pid=$(cat /run/hostapd.pid 2>/dev/null) || return 0
    [[ $pid =~ ^[0-9]+$ ]] || return 0
    name=$(sed -n 's/^Name:[[:space:]]*//p' "/proc/$pid/status" 2>/dev/null)
    [[ $name == hostapd ]] && echo "$pid"
    return 0
}

carrier() { [[ $(in_ns cat "/sys/class/net/$iface/carrier" 2>/dev/null) == 1 ]]; }

drop_address() {
    in_ns ip -4 addr flush dev "$iface" 2>/dev/null
    in_ns ip route flush dev "$iface" 2>/dev/null
    rm -f "$state/ip"
}

# The upload, made once: text, since busybox wget sends a posted file only up
# to its first NUL byte.
head -c 12288 /dev/urandom | base64 -w 64 | head -c 16384 >"$state/upload"
upload_bytes=$(wc -c <"$state/upload")

drop_address
in_ns ip link set "$iface" up
while :; do
    note "waiting for the access point"
    until [[ -n $(hostapd_pid) ]] && carrier; do sleep 0.5; done
    ap=$(hostapd_pid)
    note "access point seen (hostapd pid $ap); asking for a lease as $host_name"
    drop_address
    if ! in_ns busybox udhcpc -i "$iface" -n -q -t 6 -T 2 -x "hostname:$host_name" \
        -s "$here/lease-event.sh" >>"$state/udhcpc.log" 2>&1 || [[ ! -s $state/ip ]]; then
        note "no lease offered; trying again"
        sleep 2
        continue
    fi
    note "lease $(cat "$state/ip") taken"

    # Steady traffic while the same hostapd runs and the link stays: four
    # rounds a second, each a download of 64 KiB and an upload of 16 KiB;
    # every 20th round downloads 1 MiB instead, so the speed varies as a
    # person's would. A line of the log sums up every 20 rounds.
    rounds=0 got_sum=0 sent_sum=0
    while [[ $(hostapd_pid) == "$ap" ]] && carrier; do
        rounds=$((rounds + 1))
        file=small
        ((rounds % 20 == 0)) && file=large
        got=$(in_ns timeout 5 busybox wget -q -O - "http://$server/$file" 2>/dev/null | wc -c)
        got_sum=$((got_sum + got))
        if in_ns timeout 5 busybox wget -q -O /dev/null --post-file "$state/upload" \
            "http://$server/cgi-bin/sink" 2>/dev/null; then
            sent_sum=$((sent_sum + upload_bytes))
        fi
        if ((rounds % 20 == 0)); then
            note "traffic: downloaded $got_sum bytes, uploaded $sent_sum bytes in the last 20 rounds"
            got_sum=0 sent_sum=0
        fi
        sleep 0.25
    done
    note "access point gone or restarted; dropping the lease"
    drop_address
done
