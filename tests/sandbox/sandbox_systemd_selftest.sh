#!/usr/bin/env bash
# Checks from the host the sandbox's systemd mode (tools/aeriso-sandbox
# --systemd) with Debian's real init scripts and unit files: the starting
# point (hostapd.service masked, dnsmasq.service running on the package's
# configuration), the init scripts handing their work to systemctl, the
# daemons started and stopped as their unit files say, masking as systemd
# keeps it, every call recorded; and that none of it reaches the host.
#
#   sandbox_systemd_selftest.sh PATH/TO/aeriso-sandbox
set -uo pipefail

sandbox=${1:?usage: sandbox_systemd_selftest.sh PATH/TO/aeriso-sandbox}
[[ -x $sandbox ]] || { echo "sandbox_systemd_selftest: $sandbox is not executable" >&2; exit 2; }

failures=0
pass() { printf 'PASS: %s\n' "$*"; }
fail() { printf 'FAIL: %s\n' "$*" >&2; failures=$((failures + 1)); }
check() { # check DESCRIPTION COMMAND...
    local what=$1
    shift
    if "$@"; then pass "$what"; else fail "$what"; fi
}

# Started by an ordinary user, the sandbox maps only that user: the package's
# dnsmasq cannot become the user "dnsmasq" there, so the starting point this
# test checks exists only in a sandbox started as root.
if [[ $(id -u) != 0 ]]; then
    echo "SKIP: the systemd mode's starting point needs the sandbox started as root"
    exit 77
fi
for tool in hostapd dnsmasq busybox; do
    command -v "$tool" >/dev/null || [[ -x /usr/sbin/$tool ]] || {
        echo "sandbox_systemd_selftest: $tool is not installed" >&2
        exit 2
    }
done
for file in /etc/init.d/hostapd /etc/init.d/dnsmasq /lib/systemd/system/hostapd.service \
    /lib/systemd/system/dnsmasq.service /lib/lsb/init-functions.d/40-systemd; do
    [[ -r $file ]] || { echo "sandbox_systemd_selftest: $file is missing" >&2; exit 2; }
done

tmp=$(mktemp -d "${TMPDIR:-/tmp}/aeriso-systemd-selftest.XXXXXX")
chmod 0755 "$tmp"
trap 'rm -rf -- "$tmp"' EXIT

source "$(dirname "${BASH_SOURCE[0]}")/fingerprint.sh"
watched=(/etc/systemd/system/hostapd.service /etc/systemd/system/dnsmasq.service /etc/systemd/system
    /etc/dnsmasq.conf /etc/hostapd /etc/hostapd/hostapd.conf /run/hostapd.pid /run/systemd/system
    /run/aeriso-sandbox /var/lib/misc/dnsmasq.leases)
declare -A before=()
for path in "${watched[@]}"; do before[$path]=$(fingerprint "$path"); done
# Processes of a pid namespace, seen from the host.
in_namespace() {
    local link
    for link in /proc/[0-9]*/ns/pid; do
        [[ $(readlink "$link" 2>/dev/null) == "$1" ]] && echo "${link%/ns/pid}"
    done
}
package_conf=$(sha256sum </etc/dnsmasq.conf)

# --- one systemd-mode sandbox going through the whole road ---------------------
cat >"$tmp/inside.sh" <<'INSIDE'
set -u
out=$1
exec 3>"$out/facts"
fact() { printf '%s=%s\n' "$1" "$2" >&3; }
oneline() { tr '\n' '|' | sed 's/|$//'; }
# call NAME COMMAND...: the command's status, stdout and stderr as facts. The
# time limit turns a daemon that kept the caller's pipe open into a failure.
call() {
    local name=$1 status
    shift
    timeout 30 "$@" >"$out/call.out" 2>"$out/call.err"
    status=$?
    fact "$name.status" "$status"
    fact "$name.out" "$(oneline <"$out/call.out")"
    fact "$name.err" "$(oneline <"$out/call.err")"
}
alive() { [[ -n $1 && -d /proc/$1 ]] && ! grep -q '^State:[[:space:]]*Z' "/proc/$1/status" 2>/dev/null; }
exe() { readlink "/proc/$1/exe" 2>/dev/null; }
hostapd_runs() { pgrep -x hostapd >/dev/null && echo yes || echo no; }

# The starting point.
fact pid_namespace "$(readlink /proc/self/ns/pid)"
fact flag "${AERISO_SANDBOX_SYSTEMD-}"
fact run_systemd "$([[ -d /run/systemd/system && ! -L /run/systemd/system ]] && echo folder || echo missing)"
fact record_empty "$([[ -s $AERISO_SANDBOX_RECORD ]] && echo no || echo yes)"
fact ppid_is_1 "$([[ $PPID == 1 ]] && echo yes || echo no)"
fact systemctl "$(command -v systemctl)"
fact usr_bin_systemctl "$(cmp -s /usr/bin/systemctl "$(command -v systemctl)" && echo player || echo other)"
fact hostapd_link "$(readlink /etc/systemd/system/hostapd.service)"
fact dnsmasq_conf "$(sha256sum </etc/dnsmasq.conf)"
call load_hostapd systemctl -p LoadState --value show hostapd.service
call load_dnsmasq systemctl show --value -p LoadState dnsmasq
call load_other systemctl show -p LoadState --value NetworkManager.service
call reload_hostapd systemctl show -p CanReload --value hostapd.service
call reload_dnsmasq systemctl -p CanReload --value show dnsmasq.service
call active_dnsmasq systemctl is-active dnsmasq.service
call running systemctl is-system-running
call daemon_reload systemctl --no-ask-password daemon-reload
dnsmasq_first=$(cat /run/dnsmasq/dnsmasq.pid 2>/dev/null)
fact dnsmasq_first_alive "$(alive "$dnsmasq_first" && echo yes || echo no)"
fact dnsmasq_first_exe "$(exe "$dnsmasq_first")"
# The package's configuration serves DNS on port 53 (Aeriso's files say port=0).
fact dnsmasq_first_dns "$(ss -Hlnup 'sport = :53' 2>/dev/null | grep -c "pid=$dnsmasq_first,")"
fact dnsmasq_first_env "$(tr '\0' '\n' <"/proc/$dnsmasq_first/environ" | grep -c '^AERISO_')"

# A masked hostapd: the init script does nothing and says nothing, systemctl
# refuses.
mkdir -p /etc/hostapd
printf 'interface=wlan0\ndriver=wired\n' >/etc/hostapd/hostapd.conf
call init_masked /etc/init.d/hostapd start
fact init_masked_runs "$(hostapd_runs)"
fact init_masked_pidfile "$([[ -e /run/hostapd.pid ]] && echo yes || echo no)"
call start_masked systemctl start hostapd.service
call restart_masked systemctl restart hostapd
call active_masked systemctl is-active hostapd.service

# Unmasked, the init script starts the real daemon through the unit file.
call unmask systemctl unmask hostapd.service
fact unmasked_link "$([[ -e /etc/systemd/system/hostapd.service || -L /etc/systemd/system/hostapd.service ]] && echo yes || echo no)"
call unmask_again systemctl unmask hostapd.service
call init_start /etc/init.d/hostapd start
hostapd_pid=$(cat /run/hostapd.pid 2>/dev/null)
fact hostapd_pid "$hostapd_pid"
fact hostapd_alive "$(alive "$hostapd_pid" && echo yes || echo no)"
fact hostapd_exe "$(exe "$hostapd_pid")"
fact hostapd_cmdline "$(tr '\0' ' ' <"/proc/$hostapd_pid/cmdline" 2>/dev/null)"
call active_hostapd systemctl is-active hostapd.service
call quiet_active systemctl --quiet is-active hostapd
call main_pid systemctl show -p MainPID --value hostapd.service
call start_again systemctl --no-pager start hostapd.service
fact hostapd_same "$([[ $(pgrep -x hostapd) == "$hostapd_pid" ]] && echo yes || echo no)"
call init_stop /etc/init.d/hostapd stop
fact hostapd_stopped "$(alive "$hostapd_pid" && echo no || echo yes)"
fact hostapd_pidfile_after "$([[ -e /run/hostapd.pid ]] && echo yes || echo no)"
call active_stopped systemctl is-active hostapd.service

# Unit conditions and failures, as systemd treats them.
: >/etc/hostapd/hostapd.conf
call start_empty systemctl start hostapd.service
fact start_empty_runs "$(hostapd_runs)"
call active_empty systemctl is-active hostapd.service
printf 'interface=wlan0\ndriver=wired\nno_such_setting=1\n' >/etc/hostapd/hostapd.conf
call start_broken systemctl start hostapd.service
fact start_broken_runs "$(hostapd_runs)"
call active_broken systemctl is-active hostapd.service
# A daemon that dies on its own leaves its unit failed.
printf 'interface=wlan0\ndriver=wired\n' >/etc/hostapd/hostapd.conf
call start_good systemctl start hostapd
killed=$(cat /run/hostapd.pid 2>/dev/null)
kill -KILL "$killed" 2>/dev/null
for _ in $(seq 1 100); do alive "$killed" || break; sleep 0.05; done
call active_killed systemctl is-active hostapd.service
# A running unit masked meanwhile still stops.
call restart_good systemctl restart hostapd.service
running=$(cat /run/hostapd.pid 2>/dev/null)
fact restart_good_alive "$(alive "$running" && echo yes || echo no)"
call mask_running systemctl --quiet mask hostapd.service
call stop_masked systemctl stop hostapd.service
fact stop_masked_gone "$(alive "$running" && echo no || echo yes)"

# dnsmasq restarted through its init script serves Aeriso's file.
ip addr add 192.168.112.1/24 dev wlan0
ip link set wlan0 up
printf 'interface=wlan0\nbind-interfaces\nport=0\ndhcp-range=192.168.112.100,192.168.112.150,1h\n' >/etc/dnsmasq.conf
call init_restart /etc/init.d/dnsmasq restart
dnsmasq_second=$(cat /run/dnsmasq/dnsmasq.pid 2>/dev/null)
fact dnsmasq_first_gone "$(alive "$dnsmasq_first" && echo no || echo yes)"
fact dnsmasq_new_pid "$([[ -n $dnsmasq_second && $dnsmasq_second != "$dnsmasq_first" ]] && echo yes || echo no)"
fact dnsmasq_second_exe "$(exe "$dnsmasq_second")"
fact dnsmasq_second_dns "$(ss -Hlnup 'sport = :53' 2>/dev/null | grep -c "pid=$dnsmasq_second,")"
call active_restarted systemctl is-active dnsmasq
ip netns exec aeriso-client busybox udhcpc -i wlan0c -n -q -t 5 -T 1 -s /bin/true >"$out/udhcpc.log" 2>&1
fact dhcp "$(grep -o 'lease of [0-9.]* obtained' "$out/udhcpc.log" | head -n1)"
cp /var/lib/misc/dnsmasq.leases "$out/leases" 2>/dev/null
call init_stop_dnsmasq /etc/init.d/dnsmasq stop
fact dnsmasq_second_gone "$(alive "$dnsmasq_second" && echo no || echo yes)"
call active_dnsmasq_stopped systemctl is-active dnsmasq.service

# Masking as systemd keeps it.
call unmask_quiet systemctl --quiet unmask hostapd.service
call mask systemctl mask hostapd.service
fact mask_link "$(readlink /etc/systemd/system/hostapd.service)"
call mask_twice systemctl mask hostapd.service
rm -f /etc/systemd/system/hostapd.service
cp /lib/systemd/system/hostapd.service /etc/systemd/system/hostapd.service
call mask_file systemctl mask hostapd.service
fact mask_file_kept "$([[ -f /etc/systemd/system/hostapd.service && ! -L /etc/systemd/system/hostapd.service ]] && echo yes || echo no)"
rm -f /etc/systemd/system/hostapd.service
call mask_last systemctl --quiet mask hostapd.service

# Other units and verbs: recorded and nothing else.
call other_stop systemctl stop NetworkManager.service
call other_verb systemctl enable --now hostapd.service

cp "$AERISO_SANDBOX_RECORD" "$out/record"
exit 42
INSIDE

printf '%s\n' go | "$sandbox" --rw "$tmp" --systemd -- bash "$tmp/inside.sh" "$tmp" >"$tmp/out.log" 2>&1
status=$?
check "the exit code of the command is passed through (got $status)" test "$status" = 42

fact() { sed -n "s|^$1=||p" "$tmp/facts" 2>/dev/null; }
expect() { # expect FACT VALUE
    local got
    got=$(fact "$1")
    if [[ $got == "$2" ]]; then pass "inside: $1 is '$2'"; else fail "inside: $1 is '$got', expected '$2'"; fi
}
expect_call() { # expect_call NAME STATUS STDOUT STDERR
    expect "$1.status" "$2"
    expect "$1.out" "$3"
    expect "$1.err" "$4"
}

# The starting point.
expect flag 1
expect run_systemd folder
expect record_empty yes
expect ppid_is_1 no
expect systemctl /run/aeriso-sandbox/bin/systemctl
expect usr_bin_systemctl player
expect hostapd_link /dev/null
expect dnsmasq_conf "$package_conf"
expect_call load_hostapd 0 masked ''
expect_call load_dnsmasq 0 loaded ''
expect_call load_other 0 '' ''
expect_call reload_hostapd 0 no ''
expect_call reload_dnsmasq 0 yes ''
expect_call active_dnsmasq 0 active ''
expect_call running 0 running ''
expect_call daemon_reload 0 '' ''
expect dnsmasq_first_alive yes
expect dnsmasq_first_exe /usr/sbin/dnsmasq
if command -v ss >/dev/null; then
    check "the package's dnsmasq listens for DNS (got $(fact dnsmasq_first_dns) UDP sockets)" \
        test "$(fact dnsmasq_first_dns)" -ge 1
else
    echo "SKIP: DNS sockets of dnsmasq (ss is not installed)"
fi
expect dnsmasq_first_env 0

# hostapd masked, then unmasked.
expect_call init_masked 0 '' ''
expect init_masked_runs no
expect init_masked_pidfile no
expect_call start_masked 1 '' 'Failed to start hostapd.service: Unit hostapd.service is masked.'
expect_call restart_masked 1 '' 'Failed to restart hostapd.service: Unit hostapd.service is masked.'
expect_call active_masked 3 inactive ''
expect_call unmask 0 '' 'Removed "/etc/systemd/system/hostapd.service".'
expect unmasked_link no
expect_call unmask_again 0 '' ''
expect_call init_start 0 'Starting hostapd (via systemctl): hostapd.service.' ''
expect hostapd_alive yes
expect hostapd_exe /usr/sbin/hostapd
expect hostapd_cmdline '/usr/sbin/hostapd -B -P /run/hostapd.pid /etc/hostapd/hostapd.conf '
expect_call active_hostapd 0 active ''
expect_call quiet_active 0 '' ''
check "MainPID is the pid in /run/hostapd.pid ($(fact hostapd_pid))" test -n "$(fact hostapd_pid)" -a "$(fact main_pid.out)" = "$(fact hostapd_pid)"
expect_call start_again 0 '' ''
expect hostapd_same yes
expect_call init_stop 0 'Stopping hostapd (via systemctl): hostapd.service.' ''
expect hostapd_stopped yes
expect hostapd_pidfile_after no
expect_call active_stopped 3 inactive ''
expect_call start_empty 0 '' ''
expect start_empty_runs no
expect_call active_empty 3 inactive ''
expect_call start_broken 1 '' 'Job for hostapd.service failed because the control process exited with error code.|See "systemctl status hostapd.service" and "journalctl -xeu hostapd.service" for details.'
expect start_broken_runs no
expect_call active_broken 3 failed ''
expect_call start_good 0 '' ''
expect_call active_killed 3 failed ''
expect_call restart_good 0 '' ''
expect restart_good_alive yes
expect_call mask_running 0 '' ''
expect_call stop_masked 0 '' ''
expect stop_masked_gone yes

# dnsmasq on the new file.
expect_call init_restart 0 'Restarting dnsmasq (via systemctl): dnsmasq.service.' ''
expect dnsmasq_first_gone yes
expect dnsmasq_new_pid yes
expect dnsmasq_second_exe /usr/sbin/dnsmasq
expect dnsmasq_second_dns 0
expect_call active_restarted 0 active ''
check "a DHCP client in the client namespace got a lease in 192.168.112.100-150 ($(fact dhcp))" \
    grep -q '^lease of 192\.168\.112\.1[0-5][0-9] obtained$' <<<"$(fact dhcp)"
leased=$(fact dhcp | awk '{print $3}')
check "the restarted dnsmasq wrote that lease" grep -q " ${leased//./\\.} " "$tmp/leases"
expect_call init_stop_dnsmasq 0 'Stopping dnsmasq (via systemctl): dnsmasq.service.' ''
expect dnsmasq_second_gone yes
expect_call active_dnsmasq_stopped 3 inactive ''

# Masking.
expect_call unmask_quiet 0 '' ''
expect_call mask 0 '' 'Created symlink /etc/systemd/system/hostapd.service → /dev/null.'
expect mask_link /dev/null
expect_call mask_twice 0 '' ''
expect_call mask_file 1 '' 'Failed to mask unit: File /etc/systemd/system/hostapd.service already exists.'
expect mask_file_kept yes
expect_call mask_last 0 '' ''
expect_call other_stop 0 '' ''
expect_call other_verb 0 '' ''

# Every call, the init scripts' own included, in order and shell-quoted.
cat >"$tmp/record.expected" <<'RECORD'
systemctl -p LoadState --value show hostapd.service
systemctl show --value -p LoadState dnsmasq
systemctl show -p LoadState --value NetworkManager.service
systemctl show -p CanReload --value hostapd.service
systemctl -p CanReload --value show dnsmasq.service
systemctl is-active dnsmasq.service
systemctl is-system-running
systemctl --no-ask-password daemon-reload
systemctl -p LoadState --value show hostapd.service
systemctl start hostapd.service
systemctl restart hostapd
systemctl is-active hostapd.service
systemctl unmask hostapd.service
systemctl unmask hostapd.service
systemctl -p LoadState --value show hostapd.service
systemctl -p CanReload --value show hostapd.service
systemctl --quiet is-system-running
systemctl --no-pager start hostapd.service
systemctl is-active hostapd.service
systemctl --quiet is-active hostapd
systemctl show -p MainPID --value hostapd.service
systemctl --no-pager start hostapd.service
systemctl -p LoadState --value show hostapd.service
systemctl -p CanReload --value show hostapd.service
systemctl --quiet is-system-running
systemctl --no-pager stop hostapd.service
systemctl is-active hostapd.service
systemctl start hostapd.service
systemctl is-active hostapd.service
systemctl start hostapd.service
systemctl is-active hostapd.service
systemctl start hostapd
systemctl is-active hostapd.service
systemctl restart hostapd.service
systemctl --quiet mask hostapd.service
systemctl stop hostapd.service
systemctl -p LoadState --value show dnsmasq.service
systemctl -p CanReload --value show dnsmasq.service
systemctl --quiet is-system-running
systemctl --no-pager restart dnsmasq.service
systemctl is-active dnsmasq
systemctl -p LoadState --value show dnsmasq.service
systemctl -p CanReload --value show dnsmasq.service
systemctl --quiet is-system-running
systemctl --no-pager stop dnsmasq.service
systemctl is-active dnsmasq.service
systemctl --quiet unmask hostapd.service
systemctl mask hostapd.service
systemctl mask hostapd.service
systemctl mask hostapd.service
systemctl --quiet mask hostapd.service
systemctl stop NetworkManager.service
systemctl enable --now hostapd.service
RECORD
if cmp -s "$tmp/record.expected" "$tmp/record"; then
    pass "the record holds every call, in order"
else
    fail "the record differs:"
    diff -u "$tmp/record.expected" "$tmp/record" >&2
fi

# --- the option's place, signals ----------------------------------------------------
got=$("$sandbox" --systemd -- sh -c 'systemctl is-active dnsmasq; echo "${AERISO_SANDBOX_SYSTEMD-}"' 2>&1)
check "--systemd before the command alone works ('${got//$'\n'/|}')" test "$got" = "active"$'\n'"1"
got=$("$sandbox" --rw "$tmp" --systemd --rw "$tmp" -- sh -c 'systemctl is-active hostapd; touch "$1/rw-ok"' - "$tmp" 2>&1)
check "--systemd among --rw options works ('$got')" test "$got" = inactive -a -e "$tmp/rw-ok"
# Only what the service manager starts has pid 1 as its parent: an init
# script run as the sandbox's command itself is handed to systemctl too.
got=$("$sandbox" --systemd /etc/init.d/dnsmasq status 2>&1 | head -n1)
check "an init script as the command is handed to systemctl ('$got')" \
    test "$got" = "● dnsmasq.service - dnsmasq - A lightweight DHCP and caching DNS server"
"$sandbox" --systemd false
status=$?
check "exit code 1 is passed through in the systemd mode (got $status)" test "$status" = 1
"$sandbox" --systemd --rw "$tmp" bash -c 'trap "exit 7" TERM; touch '"$tmp"'/term-ready; while :; do sleep 0.1; done' &
sandbox_pid=$!
for _ in $(seq 1 100); do [[ -e $tmp/term-ready ]] && break; sleep 0.1; done
kill -TERM "$sandbox_pid"
status=0
wait "$sandbox_pid" || status=$?
check "TERM sent to the sandbox reaches the command in the systemd mode (exit $status)" test "$status" = 7

# --- the host is untouched --------------------------------------------------------------
# The kernel ends a pid namespace's processes once its first process has gone,
# but not at once: looked at until they are gone, for ten seconds at most.
namespace=$(fact pid_namespace)
for _ in $(seq 1 100); do
    [[ -z $namespace || -z $(in_namespace "$namespace") ]] && break
    sleep 0.1
done
check "the daemons started inside ended with the sandbox ($namespace)" \
    test -n "$namespace" -a -z "$(in_namespace "$namespace")"
for path in "${watched[@]}"; do
    check "host $path unchanged" test "$(fingerprint "$path")" = "${before[$path]}"
done

if ((failures)); then
    echo "--- sandbox output ---" >&2
    cat "$tmp/out.log" >&2
    echo "sandbox_systemd_selftest: $failures check(s) failed" >&2
    exit 1
fi
echo "sandbox_systemd_selftest: all checks passed"
