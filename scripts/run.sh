#!/usr/bin/env bash
# Builds Aeriso and shows it at work, safely, inside tools/aeriso-sandbox in
# its systemd mode (a desktop run by systemd): the program runs as root in
# there on the simulated wireless interface wlan0 with the real hostapd and
# dnsmasq, and a simulated client (tools/demo/client.sh) takes a lease and
# makes traffic through the access point once it is active. Nothing on this
# machine is changed; apart from the build, everything runs in the sandbox.
#
# With a display ($DISPLAY) the window opens there: press Activate, and the
# status, the traffic and the clients tabs fill within seconds.
# Without one, the demonstration drives the window itself on a private X
# display of the sandbox, finding what it presses by name in the accessibility
# tree: it activates the access point, saves screenshots of the window
# (build/demo/status.png, traffic.png, clients.png, each with the tree's
# account of it in a .json beside it), deactivates it and closes the program;
# build/demo/ also gets the program's log of the run.
# Extra arguments are passed on to the program, which runs as root in there
# and so takes only its own (see "aeriso --help"), not the toolkit's.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
root=$PWD

bash scripts/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j2 --target aeriso

program=$root/build/src/aeriso
sandbox=$root/tools/aeriso-sandbox
demo=$root/tools/demo/demo.sh

if [[ -n ${DISPLAY-} ]]; then
    # Inside the private network namespace the X server is reached through
    # its socket in /tmp/.X11-unix, which the sandbox leaves visible.
    exec "$sandbox" --systemd -- bash "$demo" "$program" "$@"
fi

out=$root/build/demo
mkdir -p "$out"
echo "run: no display set; the demonstration runs on a private X display inside the sandbox"
status=0
"$sandbox" --systemd --rw "$out" -- bash "$demo" --headless "$out" "$program" "$@" || status=$?
if ((status != 0)); then
    echo "run: the demonstration failed (status $status); see $out/demo.log and $out/aeriso-log.txt" >&2
    exit "$status"
fi
echo "run: screenshots:"
for name in status traffic clients; do
    echo "  $out/$name.png"
done
