# Shared by the sandbox self-tests, which run on the host: what a host path
# holds right now, compared before and after a sandbox has run.
# shellcheck shell=bash

fingerprint() { # what a host path holds right now
    if [[ -L $1 ]]; then
        echo "link to $(readlink -- "$1")"
    elif [[ -c $1 || -b $1 ]]; then
        stat -c 'device %F %t:%T inode %i mode %a' -- "$1"
    elif [[ -d $1 ]]; then
        echo "folder: $(cd -- "$1" && LC_ALL=C ls -A | tr '\n' ' ')"
    elif [[ -f $1 ]]; then
        sha256sum -- "$1" 2>/dev/null || echo "present, unreadable"
    elif [[ -e $1 ]]; then
        stat -c '%F inode %i' -- "$1"
    else
        echo absent
    fi
}
