#!/bin/sh
# udhcpc's event script for the demonstration's client (tools/demo/client.sh):
# on a lease, gives the client's interface the address and the default route
# through the access point and notes the address next to the client's log.
# udhcpc passes the event as $1 and the lease in the environment; the notes
# go to $AERISO_DEMO_CLIENT_STATE.
# shellcheck disable=SC2154 # interface, ip, mask, router: set by udhcpc
case $1 in
bound | renew)
    ip -4 addr flush dev "$interface"
    ip addr add "$ip/${mask:-24}" dev "$interface"
    [ -n "$router" ] && ip route replace default via "${router%% *}" dev "$interface"
    [ -n "$AERISO_DEMO_CLIENT_STATE" ] && echo "$ip" >"$AERISO_DEMO_CLIENT_STATE/ip"
    ;;
deconfig)
    ip -4 addr flush dev "$interface"
    ;;
esac
exit 0
