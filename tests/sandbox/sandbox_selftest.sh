#!/usr/bin/env bash
# Checks from the host that tools/aeriso-sandbox isolates what runs inside:
# files, forwarding, firewall, service calls and processes never reach the
# host, while the simulated network and the recording stand-ins work.
#
#   sandbox_selftest.sh PATH/TO/aeriso-sandbox
set -uo pipefail

sandbox=${1:?usage: sandbox_selftest.sh PATH/TO/aeriso-sandbox}
[[ -x $sandbox ]] || { echo "sandbox_selftest: $sandbox is not executable" >&2; exit 2; }

failures=0
pass() { printf 'PASS: %s\n' "$*"; }
fail() { printf 'FAIL: %s\n' "$*" >&2; failures=$((failures + 1)); }
check() { # check DESCRIPTION COMMAND...
    local what=$1
    shift
    if "$@"; then pass "$what"; else fail "$what"; fi
}

tmp=$(mktemp -d "${TMPDIR:-/tmp}/aeriso-selftest.XXXXXX")
chmod 0755 "$tmp"
sleeper_pid=
cleanup() {
    [[ -n $sleeper_pid ]] && kill "$sleeper_pid" 2>/dev/null
    rm -rf -- "$tmp"
}
trap cleanup EXIT

fingerprint() { # what a host path holds right now
    if [[ -e $1 || -L $1 ]]; then
        sha256sum -- "$1" 2>/dev/null || echo "present, unreadable"
    else
        echo absent
    fi
}
nat_table() { iptables -t nat -S 2>/dev/null; }

watched=(/etc/lsb-release /etc/dnsmasq.conf /root/.Aeriso/x /run/x /var/lib/misc/x
    /etc/init.d/aeriso-selftest)
declare -A before
for path in "${watched[@]}"; do before[$path]=$(fingerprint "$path"); done
forward_before=$(cat /proc/sys/net/ipv4/ip_forward)
forward_inside=$((1 - forward_before))
can_read_nat=0
if [[ $(id -u) == 0 ]] && nat_before=$(nat_table); then can_read_nat=1; fi

# --- one sandbox run doing all the dangerous things ---------------------------
cat >"$tmp/inside.sh" <<'INSIDE'
set -u
out=$1 forward=$2
exec 3>"$out/facts"
fact() { printf '%s=%s\n' "$1" "$2" >&3; }

fact uid "$(id -u)"
fact home "$HOME"
fact sandbox "${AERISO_SANDBOX-}"
fact record "${AERISO_SANDBOX_RECORD-}"
fact client_ns "${AERISO_SANDBOX_CLIENT_NS-}"
fact uplink_ns "${AERISO_SANDBOX_UPLINK_NS-}"
fact systemctl "$(command -v systemctl)"
fact record_mode "$(stat -c %a "$AERISO_SANDBOX_RECORD")"
fact record_dir_mode "$(stat -c %a "$(dirname "$AERISO_SANDBOX_RECORD")")"
fact record_empty "$([[ -s $AERISO_SANDBOX_RECORD ]] && echo no || echo yes)"
fact var_run "$(readlink /var/run)"
for d in /run/dnsmasq /run/lock /var/lib/misc; do
    fact "dir:$d" "$([[ -d $d ]] && echo yes || echo no)"
done

echo 'DISTRIB_ID=AerisoSandbox' >/etc/lsb-release
echo 'interface=wlan0' >/etc/dnsmasq.conf
mkdir -p /root/.Aeriso && echo settings >/root/.Aeriso/x
echo run >/run/x
echo lease >/var/lib/misc/x
printf '#!/bin/sh\nexit 0\n' >/etc/init.d/aeriso-selftest
fact written "$(cat /etc/lsb-release /etc/dnsmasq.conf /root/.Aeriso/x /run/x /var/lib/misc/x | tr '\n' ,)"

sysctl -q -w net.ipv4.ip_forward="$forward"
fact forward "$(cat /proc/sys/net/ipv4/ip_forward)"
iptables -t nat -A POSTROUTING -o eth0 -j MASQUERADE
fact nat_rule "$(iptables -t nat -S POSTROUTING | grep -c -- '-o eth0 -j MASQUERADE')"

systemctl stop NetworkManager.service
gksu "/tmp/a b/x"
cp "$AERISO_SANDBOX_RECORD" "$out/record"

# The wireless side: wlan0 as an unconfigured interface, its peer in the
# client namespace.
fact wlan0_up "$(ip -o link show dev wlan0 | grep -q '[<,]UP[,>]' && echo yes || echo no)"
fact wlan0_addr "$(ip -o -4 addr show dev wlan0 | wc -l)"
fact eth0_addr "$(ip -o -4 addr show dev eth0 | awk '{print $4}')"
fact default_dev "$(ip route show default | awk '{print $5}')"
fact wlan0c_up "$(ip -n aeriso-client -o link show dev wlan0c | grep -q '[<,]UP[,>]' && echo yes || echo no)"
fact wlan0c_addr "$(ip -n aeriso-client -o -4 addr show dev wlan0c | wc -l)"

ip addr add 192.168.112.1/24 dev wlan0
ip link set wlan0 up
# A DHCP server on wlan0 and a DHCP client in the client namespace.
dnsmasq --conf-file=/dev/null --keep-in-foreground --port=0 --interface=wlan0 \
    --bind-interfaces --dhcp-range=192.168.112.100,192.168.112.150,1h \
    --dhcp-leasefile="$out/leases" --pid-file="$out/dnsmasq.pid" 2>"$out/dnsmasq.log" &
sleep 0.5
ip netns exec aeriso-client busybox udhcpc -i wlan0c -n -q -f -t 5 -T 1 -s /bin/true \
    >"$out/udhcpc.log" 2>&1
fact dhcp "$(grep -o 'lease of [0-9.]* obtained' "$out/udhcpc.log" | head -n1)"
ip -n aeriso-client addr add 192.168.112.50/24 dev wlan0c
ip -n aeriso-client route add default via 192.168.112.1
fact ping_client "$(ip netns exec aeriso-client busybox ping -c 1 -W 3 192.168.112.1 >/dev/null 2>&1 && echo ok || echo failed)"
# Through forwarding and the NAT rule to the simulated uplink.
sysctl -q -w net.ipv4.ip_forward=1
fact ping_uplink "$(ip netns exec aeriso-client busybox ping -c 1 -W 3 198.18.0.2 >/dev/null 2>&1 && echo ok || echo failed)"
sysctl -q -w net.ipv4.ip_forward="$forward"

# A process left running in the background must die with the sandbox.
"$out/sleeper" 600 &
echo started >"$out/ready"
for _ in $(seq 1 200); do [[ -e $out/go ]] && break; sleep 0.1; done
exit 42
INSIDE

cp "$(command -v sleep)" "$tmp/sleeper"
"$sandbox" bash "$tmp/inside.sh" "$tmp" "$forward_inside" >"$tmp/out.log" 2>&1 &
sandbox_pid=$!
for _ in $(seq 1 300); do
    [[ -e $tmp/ready ]] && break
    kill -0 "$sandbox_pid" 2>/dev/null || break
    sleep 0.1
done
check "the inner script reached its end" test -e "$tmp/ready"
sleeper_pid=$(pgrep -f -x "$tmp/sleeper 600" | head -n1)
check "a background process inside is visible while the sandbox runs" test -n "$sleeper_pid"
touch "$tmp/go"
status=0
wait "$sandbox_pid" || status=$?
check "exit code of the inner command is passed through (got $status)" test "$status" = 42
sleep 0.2
if pgrep -f -x "$tmp/sleeper 600" >/dev/null; then
    fail "a background process outlived the sandbox"
else
    pass "background processes end with the sandbox"
    sleeper_pid=
fi

fact() { sed -n "s|^$1=||p" "$tmp/facts" 2>/dev/null; }
expect() { # expect FACT VALUE
    local got
    got=$(fact "$1")
    if [[ $got == "$2" ]]; then pass "inside: $1 is '$2'"; else fail "inside: $1 is '$got', expected '$2'"; fi
}

expect uid 0
expect home /root
expect sandbox 1
expect record /run/aeriso-sandbox/commands.log
expect client_ns aeriso-client
expect uplink_ns aeriso-uplink
expect systemctl /run/aeriso-sandbox/bin/systemctl
expect record_mode 666
expect record_dir_mode 777
expect record_empty yes
expect var_run /run
expect dir:/run/dnsmasq yes
expect dir:/run/lock yes
expect dir:/var/lib/misc yes
expect written 'DISTRIB_ID=AerisoSandbox,interface=wlan0,settings,run,lease,'
expect forward "$forward_inside"
expect nat_rule 1
expect wlan0_up no
expect wlan0_addr 0
expect eth0_addr 198.18.0.1/24
expect default_dev eth0
expect wlan0c_up yes
expect wlan0c_addr 0
# Started by an ordinary user, the sandbox's root is that user in a user
# namespace; there some kernels refuse udhcpc's raw packets, so DHCP is only
# required of the sandbox started as root (as CI and the tests run it).
if [[ $(id -u) == 0 ]]; then
    expect dhcp "lease of $(sed -n 's/^[0-9]* [^ ]* \([0-9.]*\) .*/\1/p' "$tmp/leases" 2>/dev/null | head -n1) obtained"
    check "dnsmasq handed out a lease in 192.168.112.100-150" grep -q ' 192\.168\.112\.1[0-5][0-9] ' "$tmp/leases"
else
    echo "SKIP: DHCP through the client namespace (checked when started as root)"
fi
expect ping_client ok
expect ping_uplink ok

printf '%s\n' 'systemctl stop NetworkManager.service' "gksu '/tmp/a b/x'" >"$tmp/record.expected"
if cmp -s "$tmp/record.expected" "$tmp/record"; then
    pass "record file holds exactly the two calls, shell-quoted"
else
    fail "record file differs:"
    diff -u "$tmp/record.expected" "$tmp/record" >&2
fi

# --- the host is untouched ------------------------------------------------------
for path in "${watched[@]}"; do
    check "host $path unchanged" test "$(fingerprint "$path")" = "${before[$path]}"
done
check "host ip_forward unchanged" test "$(cat /proc/sys/net/ipv4/ip_forward)" = "$forward_before"
if ((can_read_nat)); then
    check "host nat table unchanged" test "$(nat_table)" = "$nat_before"
else
    echo "SKIP: host nat table cannot be read without root (nor changed by this user)"
fi
check "host has no namespace aeriso-client" test ! -e /run/netns/aeriso-client
check "host has no interface wlan0c" test ! -e /sys/class/net/wlan0c
check "host has no record folder" test ! -e /run/aeriso-sandbox

# --- standard streams and exit codes --------------------------------------------
check "stdin reaches the command" test "$(printf 'in\n' | "$sandbox" cat)" = in
check "stderr is passed through" test "$("$sandbox" bash -c 'echo err >&2' 2>&1 >/dev/null)" = err
check "'--' separates options from the command" test "$("$sandbox" -- echo ok)" = ok
"$sandbox" false
status=$?
check "exit code 1 is passed through (got $status)" test "$status" = 1
"$sandbox" bash -c 'kill -TERM $$'
status=$?
check "death by a signal shows as 128+signal (got $status)" test "$status" = 143

# An ordinary user inside the sandbox may append to the record too.
if [[ $(id -u) == 0 ]]; then
    got=$("$sandbox" bash -c 'setpriv --reuid=65534 --regid=65534 --clear-groups \
        pkexec --user root "it'"'"'s" && cat "$AERISO_SANDBOX_RECORD"')
    check "uid 65534 inside appends to the record ('$got')" test "$got" = "pkexec --user root 'it'\\''s'"
fi

# A sandbox signalled from outside ends its command and reports the signal.
"$sandbox" bash -c 'trap "exit 7" TERM; touch '"$tmp"'/term-ready; while :; do sleep 0.1; done' &
sandbox_pid=$!
for _ in $(seq 1 100); do [[ -e $tmp/term-ready ]] && break; sleep 0.1; done
kill -TERM "$sandbox_pid"
status=0
wait "$sandbox_pid" || status=$?
check "TERM sent to the sandbox reaches the command (exit $status)" test "$status" = 7

if ((failures)); then
    echo "--- sandbox output ---" >&2
    cat "$tmp/out.log" >&2
    echo "sandbox_selftest: $failures check(s) failed" >&2
    exit 1
fi
echo "sandbox_selftest: all checks passed"
