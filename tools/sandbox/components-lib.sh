# shellcheck shell=bash
# Shared by the scripts that start a desktop's real components inside the
# sandbox (system-bus.sh, networkmanager.sh, firewalld.sh, ufw.sh). Sourced,
# never run. Each daemon keeps its pid file and output in $component_dir, so
# that a later call (another script, another process of the same test) finds
# it again; the sandbox ends every process with it.

component_prog=${0##*/}
readonly component_dir=/run/aeriso-sandbox/components

die() {
    printf '%s: %s\n' "$component_prog" "$*" >&2
    exit 1
}

# These scripts change interfaces, routes, firewalls and files in /etc: only
# ever inside tools/aeriso-sandbox, as its root.
require_sandbox() {
    if [[ ${AERISO_SANDBOX-} != 1 || ! -d /run/aeriso-sandbox ]]; then
        die "runs only inside tools/aeriso-sandbox; on this machine it would change the real network and firewall"
    fi
    [[ $(id -u) == 0 ]] || die "needs root inside the sandbox (uid is $(id -u))"
    mkdir -p "$component_dir"
}

# Microseconds since the epoch, whatever the locale's decimal point.
now_us() { printf '%s\n' "${EPOCHREALTIME//[!0-9]/}"; }

# wait_for SECONDS COMMAND [ARGS...]
# Runs COMMAND (its output dropped) every 50 ms until it succeeds; fails once
# SECONDS have passed without success.
wait_for() {
    local deadline=$(($(now_us) + $1 * 1000000))
    shift
    until "$@" >/dev/null 2>&1; do
        (($(now_us) < deadline)) || return 1
        sleep 0.05
    done
}

# pid_alive PIDFILE [NAME]
# The process named in PIDFILE runs (a zombie does not count), and its
# command line holds NAME when one is given (pids are not reused by chance).
pid_alive() {
    local pid state
    [[ -r $1 ]] || return 1
    read -r pid <"$1" 2>/dev/null || return 1
    [[ $pid =~ ^[0-9]+$ ]] || return 1
    state=$(awk '{ print $3 }' "/proc/$pid/stat" 2>/dev/null) || return 1
    [[ -n $state && $state != Z && $state != X ]] || return 1
    [[ -z ${2-} ]] || tr '\0' ' ' <"/proc/$pid/cmdline" 2>/dev/null | grep -qF -- "$2"
}
pid_gone() { ! pid_alive "$@"; }

# start_daemon NAME COMMAND [ARGS...]
# Starts COMMAND in the background, detached from the caller's standard
# streams (a caller that reads this script's output gets its end of file),
# its output appended to $component_dir/NAME.log and its pid written to
# $component_dir/NAME.pid.
start_daemon() {
    local name=$1
    shift
    printf -- '--- %s: %s\n' "$(date '+%F %T')" "$*" >>"$component_dir/$name.log"
    "$@" </dev/null >>"$component_dir/$name.log" 2>&1 &
    printf '%s\n' "$!" >"$component_dir/$name.pid"
}

# stop_daemon NAME SECONDS
# Sends TERM to the daemon of start_daemon and waits for it to end; KILL if it
# is still there after SECONDS. Nothing to do when it does not run.
stop_daemon() {
    local name=$1 limit=$2 pidfile="$component_dir/$1.pid" pid
    if pid_alive "$pidfile"; then
        read -r pid <"$pidfile"
        kill -TERM "$pid" 2>/dev/null || true
        if ! wait_for "$limit" pid_gone "$pidfile"; then
            printf '%s: %s did not end within %s s after TERM; killing it\n' "$component_prog" "$name" "$limit" >&2
            kill -KILL "$pid" 2>/dev/null || true
            wait_for 5 pid_gone "$pidfile" || die "$name (pid $pid) does not end"
        fi
    fi
    rm -f -- "$pidfile"
}

# show_log NAME: the end of a daemon's output, for a failure message.
show_log() {
    local log="$component_dir/$1.log"
    [[ -s $log ]] || return 0
    printf -- '--- last lines of %s ---\n' "$log" >&2
    tail -n 25 -- "$log" >&2
}
