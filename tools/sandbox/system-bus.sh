#!/usr/bin/env bash
# A private system D-Bus inside the sandbox, for NetworkManager, firewalld and
# their command-line clients (and polkitd, which the bus starts on demand).
#
#   tools/sandbox/system-bus.sh start
#
# Runs only inside tools/aeriso-sandbox, as root. Does nothing when a system
# bus already answers; otherwise starts Debian's dbus-daemon on its system
# configuration (socket /run/dbus/system_bus_socket, the sandbox's own /run)
# and waits until it answers. Fails (status 1, with the reason) when it does
# not answer within 5 s.
set -euo pipefail
# shellcheck source=tools/sandbox/components-lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/components-lib.sh"

bus_answers() {
    dbus-send --system --print-reply --reply-timeout=2000 --dest=org.freedesktop.DBus \
        /org/freedesktop/DBus org.freedesktop.DBus.GetId
}

start() {
    require_sandbox
    command -v dbus-daemon >/dev/null || die "dbus-daemon is not installed (package dbus-daemon)"
    bus_answers >/dev/null 2>&1 && return 0
    mkdir -p /run/dbus
    # A pid file or socket in the copy of the host's /run would stop the
    # daemon ("pid file exists"); neither belongs to a bus of this sandbox.
    rm -f /run/dbus/pid /run/dbus/system_bus_socket
    dbus-daemon --system --fork --print-pid=3 3>"$component_dir/system-bus.pid" \
        </dev/null >>"$component_dir/system-bus.log" 2>&1 ||
        { show_log system-bus; die "dbus-daemon --system did not start"; }
    wait_for 5 bus_answers || { show_log system-bus; die "the system bus does not answer after 5 s"; }
}

case ${1-} in
start) start ;;
*) die "usage: $component_prog start" ;;
esac
