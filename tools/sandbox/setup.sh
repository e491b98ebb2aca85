#!/usr/bin/env bash
# First process inside the namespaces made by tools/aeriso-sandbox (it is pid 1
# there). Builds the private file system view and network, then runs the
# command and hands its exit status back. When this process ends, the kernel
# ends every other process of the pid namespace.
#
#   setup.sh SCRATCH_DIR COMMAND [ARGS...]
set -euo pipefail
# AERISO_SANDBOX_TRACE=1 traces the set-up with timestamps.
[[ -n ${AERISO_SANDBOX_TRACE-} ]] && { PS4="+ \$EPOCHREALTIME "; set -x; }

prog=aeriso-sandbox
scratch=$1
shift

# Tells the outer script that the namespaces exist (written on the host side
# of SCRATCH_DIR before the tmpfs covers it).
: >"$scratch/.entered"

fail() { printf '%s: cannot set up the sandbox: %s\n' "$prog" "$*" >&2; exit 125; }
quiet() { "$@" >/dev/null 2>&1; }

readonly rec_dir=/run/aeriso-sandbox
readonly rec_file=$rec_dir/commands.log
readonly bin_dir=$rec_dir/bin
readonly client_ns=aeriso-client
readonly uplink_ns=aeriso-uplink
readonly stand_ins=(systemctl gksu gksudo kdesudo pkexec)

# --- file system ------------------------------------------------------------
mount --make-rprivate / 2>/dev/null || true
mount -t tmpfs -o mode=0755 aeriso-sandbox "$scratch" || fail "tmpfs on $scratch"

# Started by an ordinary user, "root" in here is that user: files owned by the
# host's real root cannot be copied up by an overlay (their owner does not
# exist in here), so /etc and /run become plain copies on the tmpfs, /root an
# empty folder (that user cannot read the host's anyway), and the folders of
# /var that the daemons write get their own tmpfs.
read -r _ host_uid _ </proc/self/uid_map
if [[ $host_uid == 0 ]]; then
    copied=() overlaid=(/etc /var /root /run)
else
    copied=(/etc /run) overlaid=(/var)
fi

for top in "${copied[@]}"; do
    mkdir -p "$scratch/copy$top"
    cp -a --no-preserve=ownership "$top/." "$scratch/copy$top/" 2>/dev/null || true
done

# Mounts below the overlaid folders (say a bind-mounted /etc/hosts or a tmpfs
# on /run/lock) would be hidden by the overlay: keep their contents, copy-on-
# write as well. Fields of /proc/self/mountinfo escape blanks as \040.
sub_dirs=() sub_files=()
while read -r _ _ _ _ mnt _; do
    mnt=$(printf '%b' "$mnt")
    for top in "${overlaid[@]}"; do
        [[ $mnt == "$top"/* ]] || continue
        if [[ -d $mnt ]]; then
            sub_dirs+=("$mnt")
        elif [[ -f $mnt ]]; then
            sub_files+=("$mnt")
        fi
    done
done </proc/self/mountinfo

i=0
for mnt in "${sub_dirs[@]}"; do
    mkdir -p "$scratch/sub/$i/lower"
    mount --bind "$mnt" "$scratch/sub/$i/lower" || fail "bind $mnt"
    i=$((i + 1))
done
i=0
for mnt in "${sub_files[@]}"; do
    mkdir -p "$scratch/file/$i"
    cp -a -- "$mnt" "$scratch/file/$i/content" 2>/dev/null || true
    i=$((i + 1))
done

overlay() { # overlay LOWER TARGET WORKNAME
    mkdir -p "$scratch/$3/u" "$scratch/$3/w"
    mount -t overlay overlay \
        -o "lowerdir=$1,upperdir=$scratch/$3/u,workdir=$scratch/$3/w" "$2" ||
        fail "overlay on $2"
}
for top in "${overlaid[@]}"; do
    overlay "$top" "$top" "top$top"
done
i=0
for mnt in "${sub_dirs[@]}"; do
    overlay "$scratch/sub/$i/lower" "$mnt" "sub/$i"
    i=$((i + 1))
done
i=0
for mnt in "${sub_files[@]}"; do
    if [[ -e $scratch/file/$i/content ]]; then
        cat -- "$scratch/file/$i/content" >"$mnt" 2>/dev/null || true
    fi
    i=$((i + 1))
done
for top in "${copied[@]}"; do
    mount --bind "$scratch/copy$top" "$top" || fail "bind copy of $top"
done
if [[ $host_uid != 0 ]]; then
    mkdir -p -m 0700 "$scratch/copy/root"
    mount --bind "$scratch/copy/root" /root || fail "empty /root"
    for dir in /var/lib/misc /var/log /var/tmp /var/lib/dhcp; do
        [[ -d $dir ]] || continue
        mount -t tmpfs -o mode=0755 tmpfs "$dir" || fail "tmpfs on $dir"
    done
fi

# The scratch tmpfs stays alive through the overlays that use it; detach it so
# the command does not see it.
umount -l "$scratch" 2>/dev/null || true

# A sysfs of this network namespace, so /sys/class/net lists the sandbox's
# interfaces and not the host's.
mount -t sysfs -o nosuid,nodev,noexec sysfs /sys 2>/dev/null || true

# Sockets through which a real systemctl or D-Bus client would reach the host's
# service manager: remove them from this view (the host keeps them).
rm -f /run/systemd/private /run/dbus/system_bus_socket 2>/dev/null || true

mkdir -p /run/dnsmasq /run/lock /var/lib/misc
[[ -e /var/run ]] || ln -s /run /var/run

# --- recording stand-ins ------------------------------------------------------
mkdir -p "$bin_dir"
chmod 0777 "$rec_dir"
chmod 0755 "$bin_dir"
: >"$rec_file"
chmod 0666 "$rec_file"
for name in "${stand_ins[@]}"; do
    # Plain sh, not bash: it runs at every start of the program, so it is
    # kept as cheap as a script can be. Arguments that need it are quoted
    # the way a shell reads them back: 'a b', and ' inside as '\''.
    sed -e "s|@NAME@|$name|" -e "s|@RECORD@|$rec_file|" >"$bin_dir/$name" <<'STANDIN'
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
    chmod 0755 "$bin_dir/$name"
    # Also cover the real program, for callers that use an absolute path.
    for dir in /usr/bin /usr/sbin /bin /sbin /usr/local/bin /usr/local/sbin; do
        real="$dir/$name"
        if [[ -f $real && ! -L $real ]]; then
            quiet mount --bind "$bin_dir/$name" "$real" || true
        fi
    done
done

# --- network ------------------------------------------------------------------
{
    ip link set lo up &&
    ip netns add "$client_ns" &&
    ip netns add "$uplink_ns" &&
    ip -n "$client_ns" link set lo up &&
    ip -n "$uplink_ns" link set lo up &&
    ip link add wlan0 type veth peer name wlan0c netns "$client_ns" &&
    ip link set wlan0 down &&
    ip -n "$client_ns" link set wlan0c up &&
    ip link add eth0 type veth peer name eth0u netns "$uplink_ns" &&
    ip addr add 198.18.0.1/24 dev eth0 &&
    ip link set eth0 up &&
    ip -n "$uplink_ns" addr add 198.18.0.2/24 dev eth0u &&
    ip -n "$uplink_ns" link set eth0u up &&
    ip -n "$uplink_ns" route add default via 198.18.0.1 dev eth0u &&
    ip route add default via 198.18.0.2 dev eth0
} || fail "network setup (ip from iproute2 is needed)"

# --- environment --------------------------------------------------------------
export AERISO_SANDBOX=1
export AERISO_SANDBOX_RECORD=$rec_file
export AERISO_SANDBOX_CLIENT_NS=$client_ns
export AERISO_SANDBOX_UPLINK_NS=$uplink_ns
export HOME=/root
export PATH="$bin_dir:${PATH:-/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin}"
# Look at the working folder through the overlays too.
cd -- "$PWD" 2>/dev/null || cd /

# --- run ----------------------------------------------------------------------
# Run the command as a child (not exec): this shell, as pid 1, reaps orphaned
# daemons and passes TERM, INT and HUP on to the command.
set +e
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
exit $?
