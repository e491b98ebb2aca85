#!/usr/bin/env bash
# Checks from the host that tools/aeriso-sandbox isolates what runs inside:
# files, devices, forwarding, firewall, service calls and processes never
# reach the host, while the simulated network, the recording stand-ins, the
# X11 socket folder and the writable folders work.
#
#   sandbox_selftest.sh PATH/TO/aeriso-sandbox
set -uo pipefail

sandbox=${1:?usage: sandbox_selftest.sh PATH/TO/aeriso-sandbox}
[[ -x $sandbox ]] || { echo "sandbox_selftest: $sandbox is not executable" >&2; exit 2; }
source_dir=$(cd "$(dirname "$sandbox")/.." && pwd -P)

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
sleeper_pid= x11_server_pid= made_x11=0 tmp_probe= home_probe= xauth_file=
declare -A before=()
x11=/tmp/.X11-unix
x11_socket=$x11/aeriso-selftest-$$
cleanup() {
    [[ -n $sleeper_pid ]] && kill "$sleeper_pid" 2>/dev/null
    [[ -n $x11_server_pid ]] && kill "$x11_server_pid" 2>/dev/null && wait "$x11_server_pid" 2>/dev/null
    rm -f -- "$x11_socket"
    # What a broken sandbox would have left on the host (the test then fails).
    local leak
    for leak in "$x11/planted" "$source_dir/aeriso-selftest-planted" /usr/aeriso-selftest \
        /dev/aeriso-selftest /dev/shm/aeriso-selftest /tmp/aeriso-selftest-inside /home/aeriso-selftest-inside; do
        [[ ${before[$leak]-} == absent && -f $leak ]] && rm -f -- "$leak"
    done
    ((made_x11)) && rmdir -- "$x11" 2>/dev/null
    [[ -n $tmp_probe ]] && rm -f -- "$tmp_probe"
    [[ -n $xauth_file ]] && rm -f -- "$xauth_file"
    [[ -n $home_probe ]] && rm -f -- "$home_probe"
    rm -rf -- "$tmp" ${probe:+"$probe"}
}
trap cleanup EXIT

source "$(dirname "${BASH_SOURCE[0]}")/fingerprint.sh"

# Host files the sandbox must keep away from what runs inside: one in /tmp,
# one in /home, and a throw-away folder in the source tree, which the sandbox
# shows read-only wherever it is.
tmp_probe=$(mktemp /tmp/aeriso-selftest-host.XXXXXX)
echo "host /tmp" >"$tmp_probe"
# An X authority file in /tmp, as display managers leave them: copied in.
xauth_file=$(mktemp /tmp/aeriso-selftest-xauth.XXXXXX)
echo "cookie" >"$xauth_file"
if [[ -d /home && -w /home ]]; then
    home_probe=$(mktemp /home/aeriso-selftest-host.XXXXXX)
    echo "host /home" >"$home_probe"
fi
probe=$(mktemp -d "$source_dir/.aeriso-selftest-probe.XXXXXX" 2>/dev/null)
if [[ -n $probe ]]; then
    echo "host file" >"$probe/keep"
    ln -s keep "$probe/link"
fi

# An X11-like socket folder with a listening socket, as an X server has.
if [[ ! -e $x11 && $(id -u) == 0 ]]; then
    mkdir -m 1777 "$x11" && made_x11=1
fi
if [[ -d $x11 ]]; then
    perl -MSocket -MIO::Socket::UNIX -e '
        my $s = IO::Socket::UNIX->new(Type => SOCK_STREAM, Local => $ARGV[0], Listen => 5) or die "$!\n";
        chmod 0777, $ARGV[0];
        while (my $c = $s->accept) { print $c "x11 answers\n"; close $c }' "$x11_socket" &
    x11_server_pid=$!
    for _ in $(seq 1 50); do [[ -S $x11_socket ]] && break; sleep 0.1; done
fi
nat_table() { iptables -t nat -S 2>/dev/null; }

watched=(/etc/lsb-release /etc/dnsmasq.conf /root/.Aeriso/x /run/x /var/lib/misc/x
    /etc/init.d/aeriso-selftest /root/.Aeriso/Aeriso.conf /usr/aeriso-selftest /dev/zero /dev/null
    /dev/aeriso-selftest /dev/shm/aeriso-selftest /tmp/aeriso-selftest-inside "$tmp_probe" "$xauth_file"
    "$source_dir/aeriso-selftest-planted")
[[ -n $probe ]] && watched+=("$probe/keep" "$probe/link" "$probe")
[[ -d $x11 ]] && watched+=("$x11")
[[ -n $home_probe ]] && watched+=(/home/aeriso-selftest-inside "$home_probe")
watched+=("$x11/planted")
for path in "${watched[@]}"; do before[$path]=$(fingerprint "$path"); done
forward_before=$(cat /proc/sys/net/ipv4/ip_forward)
forward_inside=$((1 - forward_before))
can_read_nat=0
if [[ $(id -u) == 0 ]] && nat_before=$(nat_table); then can_read_nat=1; fi

# --- one sandbox run doing all the dangerous things ---------------------------
cat >"$tmp/inside.sh" <<'INSIDE'
set -u
out=$1 forward=$2 source_dir=$3 probe=$4 tmp_probe=$5 home_probe=$6 x11_socket=$7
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
fact systemd_mode "${AERISO_SANDBOX_SYSTEMD-unset}"
fact run_systemd "$([[ -e /run/systemd/system || -L /run/systemd/system ]] && echo present || echo absent)"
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

# What is not copy-on-write: read-only host paths, the private /dev, /tmp and
# /home. attempt DESCRIPTION COMMAND... notes "done" or "refused".
attempt() {
    local what=$1
    shift
    if "$@" 2>/dev/null; then fact "$what" done; else fact "$what" refused; fi
}
fact dev_list "$(cd /dev && LC_ALL=C ls -A | tr '\n' ' ')"
fact pts_list "$(LC_ALL=C ls -A /dev/pts | tr '\n' ' ')"
attempt usr_create sh -c 'echo x >/usr/aeriso-selftest'
if [[ -n $probe ]]; then
    attempt probe_write sh -c 'echo inside >"$1/keep"' - "$probe"
    attempt probe_write_link sh -c 'echo inside >"$1/link"' - "$probe"
    attempt probe_remove rm "$probe/keep"
    attempt probe_create touch "$probe/new"
fi
attempt source_create touch "$source_dir/aeriso-selftest-planted"
# A settings file that links to /dev/zero: written through, then replaced the
# way a saver replaces a file (a temporary beside it renamed over it), copied
# over, moved over and removed. Only tried on the sandbox's own /dev, so that
# a broken sandbox fails this test without breaking the machine.
dev_private=no
while IFS= read -r line; do # ID PARENT DEV ROOT MOUNT OPTIONS [OPTIONAL...] - TYPE SOURCE ...
    read -r _ _ _ _ mnt _ <<<"${line%% - *}"
    read -r fstype source _ <<<"${line#* - }"
    [[ $mnt == /dev ]] && dev_private=$([[ $fstype/$source == tmpfs/aeriso-sandbox ]] && echo yes || echo no)
done </proc/self/mountinfo
fact dev_private "$dev_private"
mkdir -p /root/.Aeriso
ln -sfn /dev/zero /root/.Aeriso/Aeriso.conf
echo '[General]' >/root/.Aeriso/data
if [[ $dev_private == yes ]]; then
    attempt zero_write_link sh -c 'echo "[General]" >/root/.Aeriso/Aeriso.conf'
    attempt zero_rename sh -c 'echo x >/dev/zero.tmp && mv -f /dev/zero.tmp /dev/zero'
    attempt zero_cp cp /root/.Aeriso/data /dev/zero
    attempt zero_mv mv -f /root/.Aeriso/data /dev/zero
    attempt zero_rm rm -f /dev/zero
    attempt null_rm rm -f /dev/null
fi
fact zero_inside "$(stat -c '%F %t:%T' /dev/zero)"
fact zero_reads "$(head -c 4 /dev/zero | od -An -tx1 | tr -d ' ')"
attempt dev_create sh -c 'echo x >/dev/aeriso-selftest'
attempt shm_create sh -c 'echo x >/dev/shm/aeriso-selftest'
fact pty "$(script -q -c tty /dev/null </dev/null | tr -d '\r')"
# /tmp and /home are empty, private and writable.
fact tmp_list "$(cd /tmp && LC_ALL=C ls -A | tr '\n' ' ')"
fact tmp_probe_seen "$([[ -e $tmp_probe ]] && echo yes || echo no)"
attempt tmp_create sh -c 'echo inside >/tmp/aeriso-selftest-inside && echo inside >"$1"' - "$tmp_probe"
if [[ -n $home_probe ]]; then
    fact home_probe_seen "$([[ -e $home_probe ]] && echo yes || echo no)"
    attempt home_create sh -c 'echo inside >/home/aeriso-selftest-inside && echo inside >"$1"' - "$home_probe"
fi
# The X11 socket folder: connecting works, adding to it does not.
if [[ -n $x11_socket ]]; then
    fact x11_answer "$(perl -MSocket -MIO::Socket::UNIX -e '
        my $c = IO::Socket::UNIX->new(Type => SOCK_STREAM, Peer => $ARGV[0]) or die "$!\n";
        print scalar <$c>' "$x11_socket" 2>&1)"
    attempt x11_create touch "$(dirname "$x11_socket")/planted"
fi
fact xauth "$(cat "$XAUTHORITY" 2>&1)"
attempt xauth_write sh -c 'echo changed >"$XAUTHORITY"'
# The writable folder given with --rw.
attempt rw_create sh -c 'echo "written inside" >"$1/rw-probe"' - "$out"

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
x11_arg=
[[ -n $x11_server_pid ]] && x11_arg=$x11_socket
XAUTHORITY=$xauth_file "$sandbox" --rw "$tmp" bash "$tmp/inside.sh" "$tmp" "$forward_inside" "$source_dir" "$probe" \
    "$tmp_probe" "$home_probe" "$x11_arg" >"$tmp/out.log" 2>&1 &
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
# The kernel ends the namespace's processes once its first one has gone, but
# not at once: looked at until they are gone, for ten seconds at most.
for _ in $(seq 1 100); do
    pgrep -f -x "$tmp/sleeper 600" >/dev/null || break
    sleep 0.1
done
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
# The plain sandbox is no systemd host, whatever the machine runs: the init
# scripts do their work themselves.
expect systemd_mode unset
expect run_systemd absent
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

# Read-only host paths refuse every change; /dev, /tmp and /home are the
# sandbox's own.
if [[ -n $probe ]]; then
    for what in probe_write probe_write_link probe_remove probe_create; do
        expect "$what" refused
    done
else
    echo "SKIP: probe folder in the source tree (this user cannot write there)"
fi
for what in usr_create source_create zero_rename zero_mv zero_rm null_rm; do
    expect "$what" refused
done
for what in zero_write_link zero_cp dev_create shm_create tmp_create xauth_write rw_create; do
    expect "$what" done
done
expect dev_private yes
expect zero_inside 'character special file 1:5'
expect zero_reads 00000000
dev_expected='fd full '
[[ -c /dev/net/tun ]] && dev_expected+='net '
dev_expected+='null ptmx pts random shm stderr stdin stdout tty urandom zero '
expect dev_list "$dev_expected"
expect pts_list 'ptmx '
expect pty /dev/pts/0
# /tmp holds only what the sandbox put there on purpose.
tmp_expected=()
[[ -n $x11_server_pid ]] && tmp_expected+=(.X11-unix)
[[ $xauth_file == /tmp/* ]] && tmp_expected+=("${xauth_file#/tmp/}")
for kept in "$tmp" "$source_dir"; do
    if [[ $kept == /tmp/* ]]; then
        kept=${kept#/tmp/}
        tmp_expected+=("${kept%%/*}")
    fi
done
expect tmp_list "$(printf '%s\n' "${tmp_expected[@]}" | LC_ALL=C sort -u | tr '\n' ' ')"
expect xauth cookie
expect tmp_probe_seen no
if [[ -n $home_probe ]]; then
    expect home_probe_seen no
    expect home_create done
else
    echo "SKIP: /home probe (this user cannot write /home)"
fi
if [[ -n $x11_server_pid ]]; then
    expect x11_answer 'x11 answers'
    expect x11_create refused
else
    echo "SKIP: X11 socket folder (no $x11 and not root)"
fi
check "a file written inside the --rw folder is on the host" \
    test "$(cat "$tmp/rw-probe" 2>/dev/null)" = "written inside"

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
check "host /dev/zero is still the zero device" test "$(stat -c '%F %t:%T' /dev/zero)" = 'character special file 1:5'

# --- writable folders -------------------------------------------------------------
"$sandbox" --rw / true 2>/dev/null
status=$?
check "--rw / is refused (exit $status)" test "$status" = 125
"$sandbox" --rw /etc true 2>/dev/null
status=$?
check "--rw of a folder of the root (/etc) is refused (exit $status)" test "$status" = 125
"$sandbox" --rw "$tmp/missing" true 2>/dev/null
status=$?
check "--rw of a missing folder is refused (exit $status)" test "$status" = 125
mkdir -p "$tmp/rw-a/inner" "$tmp/rw-b"
ln -s rw-b "$tmp/rw-link"
"$sandbox" --rw "$tmp/rw-a" --rw "$tmp/rw-link" -- sh -c \
    'touch "$1/rw-a/inner/x" "$1/rw-b/y"; touch "$1/z"' - "$tmp" 2>/dev/null
check "every --rw folder is writable, also one named through a link" \
    test -e "$tmp/rw-a/inner/x" -a -e "$tmp/rw-b/y"
check "beside the --rw folders nothing is written" test ! -e "$tmp/z"
# A copy of the sandbox in a tree of its own, inside a --rw folder.
mkdir -p "$tmp/outer/src/tools"
cp -r "$source_dir/tools/aeriso-sandbox" "$source_dir/tools/sandbox" "$tmp/outer/src/tools/"
"$tmp/outer/src/tools/aeriso-sandbox" --rw "$tmp/outer" -- sh -c \
    'touch "$1/written"; touch "$1/src/planted"' - "$tmp/outer" 2>/dev/null
check "a --rw folder holding the source tree is writable" test -e "$tmp/outer/written"
check "the source tree inside it stays read-only" test ! -e "$tmp/outer/src/planted"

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
"$sandbox" --rw "$tmp" bash -c 'trap "exit 7" TERM; touch '"$tmp"'/term-ready; while :; do sleep 0.1; done' &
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
