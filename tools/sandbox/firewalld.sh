#!/usr/bin/env bash
# Debian's real firewalld inside the sandbox, as it runs on a desktop: the
# package's configuration (/etc/firewalld/firewalld.conf: default zone
# "public", nftables backend), on the private system bus.
#
#   tools/sandbox/firewalld.sh start|stop
#
# Runs only inside tools/aeriso-sandbox, as root.
#
# start  Starts the private system bus (system-bus.sh) and
#        `firewalld --nofork --nopid`, then waits until `firewall-cmd --state`
#        says "running"; fails after 20 s. polkitd, which firewalld asks about
#        its callers, is started by the bus when first needed. Nothing
#        happens when firewalld runs already.
# stop   Ends firewalld, which takes its rules (the nftables table
#        "inet firewalld") away as it goes (CleanupOnExit=yes). Nothing
#        happens when it does not run.
#
# Output: only on failure, with the end of firewalld's log
# (/run/aeriso-sandbox/components/firewalld.log).
set -euo pipefail
here=$(dirname "${BASH_SOURCE[0]}")
# shellcheck source=tools/sandbox/components-lib.sh
source "$here/components-lib.sh"

readonly ready_limit=20

firewalld_runs() { [[ $(firewall-cmd --state 2>/dev/null) == running ]]; }

start() {
    require_sandbox
    command -v firewalld >/dev/null || die "firewalld is not installed (package firewalld)"
    "$here/system-bus.sh" start
    if ! pid_alive "$component_dir/firewalld.pid" firewalld; then
        if firewalld_runs; then
            die "another firewalld already answers on the system bus"
        fi
        # Its log goes to the standard error, kept in firewalld.log.
        start_daemon firewalld firewalld --nofork --nopid --log-target=console
    fi
    if ! wait_for "$ready_limit" firewalld_runs; then
        printf '%s: firewalld is not running after %s s (firewall-cmd --state: %s)\n' "$component_prog" \
            "$ready_limit" "$(firewall-cmd --state 2>&1)" >&2
        show_log firewalld
        exit 1
    fi
}

stop() {
    require_sandbox
    stop_daemon firewalld 15
}

case ${1-} in
start) start ;;
stop) stop ;;
*) die "usage: $component_prog start|stop" ;;
esac
