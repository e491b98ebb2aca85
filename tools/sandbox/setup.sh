#!/usr/bin/env bash
# First process inside the namespaces made by tools/aeriso-sandbox (it is pid 1
# there). Builds the private file system view and network, then runs the
# command and hands its exit status back. When this process ends, the kernel
# ends every other process of the pid namespace.
#
#   setup.sh SCRATCH_DIR SOURCE_DIR [--systemd] [--rw DIR]... -- COMMAND [ARGS...]
#
# SOURCE_DIR (the project's tree) stays visible read-only and every --rw DIR
# writable, wherever they are; all paths are absolute and resolved. --systemd
# makes the sandbox play a host run by systemd (see tools/aeriso-sandbox).
set -euo pipefail
# AERISO_SANDBOX_TRACE=1 traces the set-up with timestamps.
[[ -n ${AERISO_SANDBOX_TRACE-} ]] && { PS4="+ \$EPOCHREALTIME "; set -x; }

prog=aeriso-sandbox
here=${BASH_SOURCE[0]%/*}
[[ $here == "${BASH_SOURCE[0]}" ]] && here=.
scratch=$1 source_dir=$2
shift 2
rw_dirs=()
systemd=0
while [[ ${1-} == --rw || ${1-} == --systemd ]]; do
    if [[ $1 == --systemd ]]; then
        systemd=1
        shift
        continue
    fi
    rw_dirs+=("$2")
    shift 2
done
[[ ${1-} == -- ]] && shift
start_dir=$PWD

# Tells the outer script that the namespaces exist (written on the host side
# of SCRATCH_DIR before the tmpfs covers it).
: >"$scratch/.entered"

fail() { printf '%s: cannot set up the sandbox: %s\n' "$prog" "$*" >&2; exit 125; }
mounts() { perl "$here/mounts.pl" "$HOSTTYPE" "$@" || fail "file system view"; }

readonly rec_dir=/run/aeriso-sandbox
readonly rec_file=$rec_dir/commands.log
readonly bin_dir=$rec_dir/bin
readonly units_dir=$rec_dir/units
readonly client_ns=aeriso-client
readonly uplink_ns=aeriso-uplink
readonly stand_ins=(systemctl gksu gksudo kdesudo pkexec)

# --- file system ------------------------------------------------------------
# The host's tree is seen read-only; on top of it:
#   /etc /var /root /run  copy-on-write (below),
#   /dev                  a tmpfs with only the device nodes programs need,
#   /tmp /home            empty tmpfs, holding on purpose the X11 socket folder,
#                         the X authority file and the kept folders,
#   /proc /sys            this pid and network namespace's own.
# Kept folders: the source tree read-only (also inside a --rw folder), each
# --rw folder writable. They are bound aside into the scratch tmpfs first and
# bound back on their own paths once the folders that would hide them are
# covered.
read -r _ host_uid _ </proc/self/uid_map

# Kept folders, shortest path first so that a folder is bound before the ones
# inside it; at equal length the writable one comes last and wins.
keep_paths=() keep_rw=()
add_keep() { # add_keep PATH RW
    local i=${#keep_paths[@]}
    while ((i > 0)) && ((${#keep_paths[i - 1]} > ${#1})); do
        keep_paths[i]=${keep_paths[i - 1]} keep_rw[i]=${keep_rw[i - 1]}
        i=$((i - 1))
    done
    keep_paths[i]=$1 keep_rw[i]=$2
}
add_keep "$source_dir" 0
for dir in "${rw_dirs[@]}"; do add_keep "$dir" 1; done

# Started by an ordinary user, "root" in here is that user: files owned by the
# host's real root cannot be copied up by an overlay (their owner does not
# exist in here), so /etc and /run become plain copies on the tmpfs, /root an
# empty tmpfs (that user cannot read the host's anyway), and the folders of
# /var that the daemons write get their own tmpfs.
if [[ $host_uid == 0 ]]; then
    copied=() overlaid=(/etc /var /root /run)
else
    copied=(/etc /run) overlaid=(/var)
fi

# Mounts below the overlaid folders (say a bind-mounted /etc/hosts or a tmpfs
# on /run/lock) would be hidden by the overlay: keep their contents, copy-on-
# write as well. Fields of /proc/self/mountinfo escape blanks as \040.
sub_dirs=() sub_files=()
while read -r _ _ _ _ mnt _; do
    printf -v mnt '%b' "$mnt"
    for top in "${overlaid[@]}"; do
        [[ $mnt == "$top"/* ]] || continue
        if [[ -d $mnt ]]; then
            sub_dirs+=("$mnt")
        elif [[ -f $mnt ]]; then
            sub_files+=("$mnt")
        fi
    done
done </proc/self/mountinfo

before=(private / ro-tree / rw /proc tmpfs "$scratch" mode=0755 cd "$scratch" bind /dev ./hostdev)
x11=/tmp/.X11-unix
has_x11=0
if [[ -d $x11 && ! -L $x11 ]]; then
    # Read-only: clients still connect (that needs write permission on the
    # socket, not a writable mount), but nothing in here adds or removes one.
    before+=(bind "$x11" ./x11)
    has_x11=1
fi
xauth=${XAUTHORITY-}
has_xauth=0
case $xauth in
/tmp/* | /home/*) [[ -f $xauth ]] && before+=(copy "$xauth" ./xauth) has_xauth=1 ;;
esac
for i in "${!keep_paths[@]}"; do
    before+=(bind "${keep_paths[i]}" "./keep/$i")
    ((keep_rw[i])) && before+=(rw "./keep/$i")
done
for i in "${!sub_dirs[@]}"; do
    before+=(bind "${sub_dirs[i]}" "./sub/$i/lower")
done
for i in "${!sub_files[@]}"; do
    before+=(copy "${sub_files[i]}" "./file/$i")
done
for top in "${overlaid[@]}"; do
    before+=(overlay "$top" "$top" "$scratch/top$top")
done
for i in "${!sub_dirs[@]}"; do
    before+=(overlay "$scratch/sub/$i/lower" "${sub_dirs[i]}" "$scratch/sub/$i")
done
# Then, on the private /run and /var: sockets through which a real systemctl
# or D-Bus client would reach the host's service manager are removed from
# this view (the host keeps them), and the folders the daemons and the
# stand-ins use are made. /run/systemd/system, the sign that systemd runs,
# goes too: the init scripts would hand their work to systemctl. The systemd
# mode makes it again, empty, for that very reason.
prepare=(remove /run/systemd/private remove /run/dbus/system_bus_socket remove-tree /run/systemd/system
    mkdir /run/dnsmasq mkdir /run/lock mkdir /var/lib/misc mkdir "$bin_dir")
((systemd)) && prepare+=(mkdir /run/systemd/system mkdir "$units_dir")
[[ -e /var/run || -L /var/run ]] || prepare+=(symlink /run /var/run)
((host_uid == 0)) && before+=("${prepare[@]}")
mounts "${before[@]}"
for i in "${!sub_files[@]}"; do
    cat -- "$scratch/file/$i" >"${sub_files[i]}" 2>/dev/null || true
done

if [[ $host_uid != 0 ]]; then
    copies=()
    for top in "${copied[@]}"; do
        mkdir -p "$scratch/copy$top"
        cp -a --no-preserve=ownership "$top/." "$scratch/copy$top/" 2>/dev/null || true
        copies+=(bind "$scratch/copy$top" "$top")
    done
    copies+=(tmpfs /root mode=0700)
    for dir in /var/lib/misc /var/log /var/tmp /var/lib/dhcp; do
        [[ -d $dir ]] && copies+=(tmpfs "$dir" mode=0755)
    done
    mounts "${copies[@]}" "${prepare[@]}"
fi

# --- recording stand-ins ------------------------------------------------------
# Plain sh, not bash: it runs at every start of the program, so it is kept as
# cheap as a script can be. Arguments that need it are quoted the way a shell
# reads them back: 'a b', and ' inside as '\''.
IFS= read -r -d '' stand_in <<'STANDIN' || true
#!/bin/sh
# Sandbox stand-in for @NAME@: records the call and succeeds.
line=@NAME@
for a in "$@"; do
    case $a in
    *\'*) line="$line '$(printf '%s' "$a" | sed "s/'/'\\\\''/g")'" ;;
    '' | *[!A-Za-z0-9_./:=@%+,-]*) line="$line '$a'" ;;
    *) line="$line $a" ;;
    esac
done
printf '%s\n' "$line" >>@RECORD@
exit 0
STANDIN
: >"$rec_file"
# Modes and binds are set by the file system batch below. Every user in here
# may add to the record.
modes=(chmod 0777 "$rec_dir" chmod 0666 "$rec_file" chmod 0755 "$bin_dir")
# In the systemd mode systemctl is the player of tools/sandbox/systemctl.pl.
if ((systemd)); then
    IFS= read -r -d '' player <"$here/systemctl.pl" || true
    player=${player//@STATE@/$units_dir}
fi
for name in "${stand_ins[@]}"; do
    if ((systemd)) && [[ $name == systemctl ]]; then
        text=$player
    else
        text=${stand_in//@NAME@/$name}
    fi
    printf '%s' "${text//@RECORD@/$rec_file}" >"$bin_dir/$name"
    modes+=(chmod 0755 "$bin_dir/$name")
    # Also cover the real program, for callers that use an absolute path
    # (folders that link to another one, /bin to /usr/bin say, are skipped).
    for dir in /usr/bin /usr/sbin /bin /sbin /usr/local/bin /usr/local/sbin; do
        real="$dir/$name"
        if [[ ! -L $dir && -f $real && ! -L $real ]]; then
            modes+=(bind "$bin_dir/$name" "$real")
        fi
    done
done

# In the systemd mode journalctl reads the played units' output.
if ((systemd)); then
    IFS= read -r -d '' journal <"$here/journalctl.sh" || true
    journal=${journal//@STATE@/$units_dir}
    printf '%s' "${journal//@RECORD@/$rec_file}" >"$bin_dir/journalctl"
    modes+=(chmod 0755 "$bin_dir/journalctl")
    for dir in /usr/bin /usr/sbin /bin /sbin; do
        real="$dir/journalctl"
        if [[ ! -L $dir && -f $real && ! -L $real ]]; then
            modes+=(bind "$bin_dir/journalctl" "$real")
        fi
    done
fi

# The private /dev: the host's nodes bound in, a pty instance of its own.
after=("${modes[@]}" cd "$scratch" tmpfs /dev nosuid,mode=0755,size=64k)
for node in null zero full random urandom tty; do
    after+=(bind "./hostdev/$node" "/dev/$node")
done
[[ -c /dev/net/tun ]] && after+=(bind ./hostdev/net/tun /dev/net/tun)
pts_opts=newinstance,nosuid,noexec,ptmxmode=0666,mode=0620
[[ $host_uid == 0 ]] && pts_opts+=,gid=5
after+=(devpts /dev/pts "$pts_opts" symlink pts/ptmx /dev/ptmx
    tmpfs /dev/shm nosuid,nodev,mode=1777
    symlink /proc/self/fd /dev/fd symlink /proc/self/fd/0 /dev/stdin
    symlink /proc/self/fd/1 /dev/stdout symlink /proc/self/fd/2 /dev/stderr
    detach ./hostdev)
after+=(tmpfs /tmp nosuid,nodev,mode=1777)
((has_x11)) && after+=(bind ./x11 "$x11")
[[ -d /home ]] && after+=(tmpfs /home nosuid,nodev,mode=0755)
((has_xauth)) && after+=(copy ./xauth "$xauth")
for i in "${!keep_paths[@]}"; do
    after+=(bind "./keep/$i" "${keep_paths[i]}")
done
# The scratch tmpfs stays alive through the overlays that use it; detach it so
# the command does not see it.
after+=(detach .)
mounts "${after[@]}"

# A sysfs of this network namespace, so /sys/class/net lists the sandbox's
# interfaces and not the host's.
mount -t sysfs -o nosuid,nodev,noexec sysfs /sys 2>/dev/null || true

# --- network ------------------------------------------------------------------
# One ip process per namespace and step; a batch stops at its first error.
{
    ip -batch - <<NET &&
link set lo up
netns add $client_ns
netns add $uplink_ns
link add wlan0 type veth peer name wlan0c netns $client_ns
link set wlan0 down
link add eth0 type veth peer name eth0u netns $uplink_ns
addr add 198.18.0.1/24 dev eth0
NET
    ip -n "$client_ns" -batch - <<NET &&
link set lo up
link set wlan0c up
NET
    ip -n "$uplink_ns" -batch - <<NET &&
link set lo up
addr add 198.18.0.2/24 dev eth0u
link set eth0u up
route add default via 198.18.0.1 dev eth0u
NET
    ip -batch - <<NET
link set eth0 up
route add default via 198.18.0.2 dev eth0
NET
} || fail "network setup (ip from iproute2 is needed)"

# --- environment --------------------------------------------------------------
export AERISO_SANDBOX=1
export AERISO_SANDBOX_RECORD=$rec_file
export AERISO_SANDBOX_CLIENT_NS=$client_ns
export AERISO_SANDBOX_UPLINK_NS=$uplink_ns
export HOME=/root
export PATH="$bin_dir:${PATH:-/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin}"

# --- the systemd host's starting point ------------------------------------------
# As a desktop stands once hostapd and dnsmasq came in as Aeriso's
# dependencies: the hostapd package masked its service (it has no
# configuration yet), the dnsmasq package enabled and started its own on the
# package's /etc/dnsmasq.conf. Set up through the player itself; the record
# starts empty after it.
if ((systemd)); then
    export AERISO_SANDBOX_SYSTEMD=1
    "$bin_dir/systemctl" --quiet mask hostapd.service 2>/dev/null ||
        printf '%s: systemd mode: could not mask hostapd.service\n' "$prog" >&2
    # Started by an ordinary user this fails: the sandbox then has no user
    # "dnsmasq" for the daemon to become.
    "$bin_dir/systemctl" --quiet start dnsmasq.service 2>/dev/null ||
        printf '%s: systemd mode: dnsmasq.service did not start (see %s/dnsmasq.service.log)\n' \
            "$prog" "$units_dir" >&2
    : >"$rec_file"
fi
# Look at the working folder through the overlays too.
cd -- "$start_dir" 2>/dev/null || cd /

# --- run ----------------------------------------------------------------------
# Run the command as a child (not exec): this shell, as pid 1, reaps orphaned
# daemons and passes TERM, INT and HUP on to the command.
run() {
    "$@" <&0 &
    child=$!
    trap 'kill -TERM "$child" 2>/dev/null' TERM
    trap 'kill -INT "$child" 2>/dev/null' INT
    trap 'kill -HUP "$child" 2>/dev/null' HUP
    while :; do
        wait "$child"
        kill -0 "$child" 2>/dev/null || break
    done
    wait "$child"
}
set +e
if ((systemd)); then
    # On a real host only what the service manager starts has pid 1 as its
    # parent, and the init scripts hand nothing to systemctl for those: the
    # command gets a parent of its own, a subshell that passes the signals on.
    run run "$@"
else
    run "$@"
fi
exit $?
