#!/usr/bin/env bash
# The whole program at work without a wireless card, inside tools/aeriso-sandbox
# (best in its --systemd mode, which plays a desktop run by systemd):
#
#   demo.sh PROGRAM [ARGS...]                    with the display in $DISPLAY
#   demo.sh --headless OUT_DIR PROGRAM [ARGS...] on a private X display
#
# Before PROGRAM starts, its settings file names the sandbox's simulated
# wireless interface wlan0, the uplink eth0 and hostapd's driver "none" (the
# veth carries no radio; hostapd then runs on the generated file as it
# stands); the program's first start generates the daemons' files from them.
# A small web server answers on the uplink's far side (198.18.0.2), and a
# simulated client (tools/demo/client.sh) waits in the background for the
# access point, takes a lease and makes traffic through it.
#
# With a display, the window opens there and the user activates the access
# point; the status, the traffic and the clients fill as they would with a
# real card. With --headless, an X server of the sandbox's own is started
# with an accessibility bus (AT-SPI), and the demonstration drives the
# program's window through them as a user would: it finds each widget it
# presses by its role and name in the accessibility tree (tools/demo/atspi.py)
# and clicks it with xdotool: Activate, the progress dialog's Close, the
# clients tab, Disactive. Before each screenshot it checks in the tree that
# the tab it wants is the one shown; it saves the screenshots of the window
# to OUT_DIR (status.png, traffic.png, clients.png), each with what the tree
# said of the window beside it (status.json...: the chosen tab, the tables
# shown with their rectangles and cells), then closes the program. OUT_DIR also gets the
# program's log of the run (aeriso-log.txt), the lease file as it stood with
# the client served (leases.txt), the client's log (client.log) and the
# demonstration's own account (demo.log). The exit status is 0 when every
# step was seen to happen.
set -uo pipefail

prog=demo
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
die() {
    printf '%s: %s\n' "$prog" "$*" >&2
    [[ -n ${account-} ]] && printf '%s %s\n' "$(date +%T)" "failed: $*" >>"$account"
    exit 1
}

headless=0 out=
if [[ ${1-} == --headless ]]; then
    (($# >= 3)) || die "usage: demo.sh --headless OUT_DIR PROGRAM [ARGS...]"
    headless=1 out=$2
    shift 2
fi
(($# >= 1)) || die "usage: demo.sh [--headless OUT_DIR] PROGRAM [ARGS...]"
program=$1
shift

# This script changes /etc, /root, the network and starts daemons: it only
# ever runs in the sandbox.
[[ ${AERISO_SANDBOX-} == 1 ]] || die "runs only inside tools/aeriso-sandbox"
[[ -x $program ]] || die "no program at $program"
[[ ${AERISO_SANDBOX_SYSTEMD-} == 1 ]] ||
    echo "$prog: note: not in the sandbox's systemd mode (tools/aeriso-sandbox --systemd)" >&2

work=/tmp/aeriso-demo
rm -rf "$work"
mkdir -p "$work"
if ((headless)); then
    mkdir -p "$out" || die "cannot make $out"
    out=$(cd "$out" && pwd)
    rm -f "$out"/{status,traffic,clients}.{png,json} "$out"/{aeriso-log,leases,program-output}.txt "$out"/{client,demo}.log
    account=$out/demo.log
else
    account=$work/demo.log
fi
: >"$account"
say() {
    printf '%s: %s\n' "$prog" "$*"
    printf '%s %s\n' "$(date +%T)" "$*" >>"$account"
}

uplink_ns=${AERISO_SANDBOX_UPLINK_NS:-aeriso-uplink}
client_ns=${AERISO_SANDBOX_CLIENT_NS:-aeriso-client}

# --- the program's settings ---------------------------------------------------
# Written as the program keeps them: a folder and a file only root may read.
# Only the keys the demonstration needs; the first start writes the rest.
(
    umask 077
    mkdir -p /root/.Aeriso
    {
        printf '[Programm]\n'
        # English for the screenshots; with a display the system's language.
        ((headless)) && printf 'Language=1\n'
        printf '\n[AP]\nIface=wlan0\ndrive=none\nSSID=Aeriso-demo\n'
        printf '\n[DHCP]\nInternet_iface=eth0\n'
    } >/root/.Aeriso/Aeriso.conf
) || die "cannot write /root/.Aeriso/Aeriso.conf"
rm -f /etc/hostapd/hostapd.conf /var/lib/misc/dnsmasq.leases
say "settings: interface wlan0, Internet interface eth0, hostapd driver none"

# --- the network's far side -----------------------------------------------------
# No IPv6 chatter on the access point's link: the figures are the client's.
sysctl -qw net.ipv6.conf.wlan0.disable_ipv6=1 2>/dev/null
ip netns exec "$client_ns" sysctl -qw net.ipv6.conf.wlan0c.disable_ipv6=1 2>/dev/null

www=$work/www
mkdir -p "$www/cgi-bin"
head -c 65536 /dev/urandom >"$www/small"
head -c 1048576 /dev/urandom >"$www/large"
printf '#!/bin/sh\ncat >/dev/null\nprintf "Content-Type: text/plain\\r\\n\\r\\nok\\n"\n' >"$www/cgi-bin/sink"
chmod 0755 "$www/cgi-bin/sink"
ip netns exec "$uplink_ns" busybox httpd -f -p 80 -h "$www" &
httpd_pid=$!
say "web server on 198.18.0.2:80 in $uplink_ns"

"$here/client.sh" "$work/client" demo-phone &
client_pid=$!
say "simulated client started in $client_ns; it waits for the access point"

xvfb_pid='' app_pid='' bus_pid='' launcher_pid=''
# shellcheck disable=SC2317 # called by the trap and through wait_for
finish() {
    [[ -n $client_pid ]] && kill "$client_pid" 2>/dev/null
    [[ -n $httpd_pid ]] && kill "$httpd_pid" 2>/dev/null
    if [[ -n $app_pid ]] && kill -0 "$app_pid" 2>/dev/null; then
        kill -TERM "$app_pid" 2>/dev/null
        wait "$app_pid" 2>/dev/null
    fi
    [[ -n $launcher_pid ]] && kill -TERM "$launcher_pid" 2>/dev/null && wait "$launcher_pid" 2>/dev/null
    [[ -n $bus_pid ]] && kill -TERM "$bus_pid" 2>/dev/null
    [[ -n $xvfb_pid ]] && kill -TERM "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
    # What there is to look at, also after a failure.
    if ((headless)); then
        cat /root/.Aeriso/logs/*/log.txt >"$out/aeriso-log.txt" 2>/dev/null
        cp "$work/client/client.log" "$out/client.log" 2>/dev/null
        cp "$work/program.out" "$out/program-output.txt" 2>/dev/null
    fi
    return 0
}
trap finish EXIT

if ((!headless)); then
    say "activate the access point in the window; the client takes a lease within seconds"
    status=0
    "$program" "$@" || status=$?
    say "program closed (status $status); the client's last lines:"
    tail -n 5 "$work/client/client.log" 2>/dev/null
    exit "$status"
fi

# --- headless: a private X display and a user made of xdotool -------------------
command -v xdotool >/dev/null || die "xdotool is not installed (Debian package xdotool)"
command -v import >/dev/null || die "import is not installed (Debian package imagemagick)"
launcher=/usr/libexec/at-spi-bus-launcher
[[ -x $launcher ]] || die "$launcher is not installed (Debian package at-spi2-core)"
atspi=$here/atspi.py
/usr/bin/python3 -c 'import gi; gi.require_version("Atspi", "2.0")' 2>/dev/null ||
    die "python3's Atspi is not installed (Debian packages python3-gi and gir1.2-atspi-2.0)"

# The display's socket: abstract in this network namespace, seen by nobody
# outside; a number whose path socket no other server holds.
display=42
while [[ -e /tmp/.X11-unix/X$display || -e /tmp/.X$display-lock ]]; do display=$((display + 1)); done
Xvfb ":$display" -screen 0 1024x768x24 -nolisten tcp -noreset >/dev/null 2>&1 &
xvfb_pid=$!
export DISPLAY=:$display
unset QT_QPA_PLATFORM XAUTHORITY
for _ in $(seq 1 100); do
    xdotool getmouselocation >/dev/null 2>&1 && break
    kill -0 "$xvfb_pid" 2>/dev/null || die "Xvfb did not start"
    sleep 0.1
done

# The accessibility bus as a desktop session has it: a session bus of the
# sandbox's own on which at-spi-bus-launcher offers it (org.a11y.Bus). Qt
# serves its widgets there without asking the desktop's settings.
{ read -r DBUS_SESSION_BUS_ADDRESS && read -r bus_pid; } < <(dbus-daemon --session --fork --print-address=1 --print-pid=1) ||
    die "no session bus"
export DBUS_SESSION_BUS_ADDRESS QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
"$launcher" --launch-immediately >"$work/at-spi.log" 2>&1 &
launcher_pid=$!
for _ in $(seq 1 50); do
    dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress >/dev/null 2>&1 && break
    kill -0 "$launcher_pid" 2>/dev/null || die "at-spi-bus-launcher ended: $(cat "$work/at-spi.log")"
    sleep 0.1
done
say "accessibility bus ready"

logs() { cat /root/.Aeriso/logs/*/log.txt 2>/dev/null; }
# wait_for SECONDS DESCRIPTION COMMAND...: polls COMMAND every 0.2 s.
wait_for() {
    local secs=$1 what=$2
    shift 2
    for _ in $(seq 1 $((secs * 5))); do
        "$@" && return 0
        kill -0 "$app_pid" 2>/dev/null || die "the program ended while waiting for $what"
        sleep 0.2
    done
    die "no $what after ${secs}s"
}
log_has() { logs | grep -qF -- "$1"; }
# The visible top-level window whose name is exactly $1.
window() { xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1; }
# shellcheck disable=SC2317 # called through wait_for
has_window() { [[ -n $(window "$1") ]]; }
# shellcheck disable=SC2317
no_window() { [[ -z $(window "$1") ]]; }
# What the accessibility tree says; the texts are the window's English ones.
# shellcheck disable=SC2317 # called through wait_for
enabled() { /usr/bin/python3 "$atspi" find "$1" "$2" "$3" enabled >/dev/null 2>&1; }
# press WINDOW ROLE NAME: clicks, as the user would, the middle of the
# enabled widget the tree names so, wherever the window's layout put it.
press() {
    local at
    wait_for 10 "enabled $2 \"$3\" in the window \"$1\"" enabled "$1" "$2" "$3"
    at=$(/usr/bin/python3 "$atspi" find "$1" "$2" "$3" enabled) || die "$2 \"$3\" went away"
    # shellcheck disable=SC2086 # "X Y"
    xdotool mousemove $at click 1
}
tab() { /usr/bin/python3 "$atspi" tab "$1" 2>&1; }
# shellcheck disable=SC2317
tab_is() { [[ $(tab "$1") == "$2" ]]; }
# show_tab WINDOW TAB: presses the tab and sees it chosen.
show_tab() {
    press "$1" "page tab" "$2"
    for _ in $(seq 1 25); do
        tab_is "$1" "$2" && return 0
        sleep 0.2
    done
    die "pressed the tab \"$2\", but the window shows \"$(tab "$1")\""
}
# shot WINDOW TITLE TAB NAME: the window's picture as NAME.png, once the tree
# says TAB is the tab shown, and what the tree said of it as NAME.json.
shot() {
    tab_is "$2" "$3" || die "$4.png would show the tab \"$(tab "$2")\", not \"$3\""
    /usr/bin/python3 "$atspi" dump "$2" >"$out/$4.json" || die "cannot read the window \"$2\" from the accessibility tree"
    import -window "$1" "$out/$4.png" || die "screenshot $4 failed"
    tab_is "$2" "$3" || die "the tab changed to \"$(tab "$2")\" while $4.png was taken"
    say "screenshot $out/$4.png (the tab \"$3\"; the tree's account in $4.json)"
}
# Closes the progress dialog once its worker reported the end and enabled
# its Close button.
close_progress() {
    [[ -n $(window 'Working...') ]] || die "the progress dialog is gone"
    press 'Working...' "push button" Close
    wait_for 10 "closed progress dialog" no_window 'Working...'
}
# shellcheck disable=SC2317
client_row_shown() { /usr/bin/python3 "$atspi" dump Aeriso 2>/dev/null | grep -qF '"demo-phone"'; }
# shellcheck disable=SC2317
lease_seen() { grep -q ' demo-phone ' /var/lib/misc/dnsmasq.leases 2>/dev/null; }
# shellcheck disable=SC2317
traffic_seen() { grep -q 'traffic: downloaded [1-9][0-9]* bytes, uploaded [1-9]' "$work/client/client.log" 2>/dev/null; }

"$program" "$@" >"$work/program.out" 2>&1 &
app_pid=$!
say "program started on the private display $DISPLAY"
wait_for 30 "main window" has_window Aeriso
main=$(window Aeriso)
wait_for 10 "start-up log line" log_has "|Programm loaded and ready|"

say "pressing Activate"
press Aeriso "push button" Activate
wait_for 10 "progress dialog" has_window 'Working...'
wait_for 60 "end of the activation" log_has "|Activation sequence is completed|"
close_progress
wait_for 10 "status check after the activation" log_has "|AP online|"
log_has "|Hostapd successfully launched|" || die "hostapd did not come up; see $out/aeriso-log.txt"
say "access point active"
sleep 0.5
shot "$main" Aeriso Statistics status

wait_for 60 "client lease" lease_seen
cp /var/lib/misc/dnsmasq.leases "$out/leases.txt"
say "lease: $(head -n 1 "$out/leases.txt")"
wait_for 30 "client traffic" traffic_seen
# The client list is rebuilt every few seconds; by now the traffic has
# filled the speed and peak rows.
sleep 1
shot "$main" Aeriso Statistics traffic
say "showing the clients"
show_tab Aeriso "List of Clients"
wait_for 15 "row of demo-phone in the clients table" client_row_shown
shot "$main" Aeriso "List of Clients" clients
show_tab Aeriso Statistics

say "pressing Disactive"
press Aeriso "push button" Disactive
wait_for 10 "progress dialog" has_window 'Working...'
wait_for 60 "end of the deactivation" log_has "|Shutdown sequence is completed|"
close_progress
sleep 1.5
say "access point deactivated"

say "closing the program"
kill -TERM "$app_pid"
status=0
wait "$app_pid" || status=$?
app_pid=
say "program closed (status $status)"
log_has "|Programm closed|" || die "the program's log has no closing line"
say "done; log: $out/aeriso-log.txt"
exit 0
