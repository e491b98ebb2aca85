#!/bin/sh
# journalctl for the sandbox's systemd mode: the journal is what the played
# units wrote, @STATE@/UNIT.log. Answers `-u UNIT` with `-n N` (the last N
# lines, 10 by default) the way `-o cat --no-pager` prints them; other
# options are accepted and have no effect (--since included: the sandbox
# starts with an empty journal). Every call is recorded like the other
# stand-ins' calls.
unit= lines=10
q=journalctl
for a in "$@"; do q="$q '$(printf '%s' "$a" | sed "s/'/'\\\\''/g")'"; done
printf '%s\n' "$q" >>'@RECORD@'
while [ $# -gt 0 ]; do
    case $1 in
    -u | --unit) unit=$2; shift ;;
    -n | --lines) lines=$2; shift ;;
    --since | --until | -o | --output) shift ;;
    esac
    shift
done
case $unit in *.*) ;; *) unit=$unit.service ;; esac
log='@STATE@'/$unit
if [ -n "$unit" ] && [ -s "$log.log" ]; then
    tail -n "$lines" -- "$log.log"
else
    echo '-- No entries --'
fi
