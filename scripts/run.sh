#!/usr/bin/env bash
# Builds Aeriso and starts it safely inside tools/aeriso-sandbox: it runs as
# root in there, configures the simulated wireless interface wlan0, and every
# call to systemctl, gksu and the like only lands in the sandbox's record.
# Nothing on this machine is changed.
#
# With a display ($DISPLAY) the window opens there. Without one, the program
# runs on a private Xvfb display; a screenshot of its window is saved to
# build/screenshot.png and the program is closed again.
# Extra arguments are passed on to the program.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
root=$PWD

bash scripts/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j2 --target aeriso

program=$root/build/src/aeriso
sandbox=$root/tools/aeriso-sandbox

if [[ -n ${DISPLAY-} ]]; then
    # Inside the private network namespace the X server is reached through
    # its socket in /tmp/.X11-unix, which the sandbox leaves visible.
    exec "$sandbox" "$program" "$@"
fi

screenshot=$root/build/screenshot.png
wait_secs=${AERISO_RUN_WAIT:-20}

display=99
while [[ -e /tmp/.X11-unix/X$display || -e /tmp/.X$display-lock ]]; do
    display=$((display + 1))
done

xvfb_pid= app_pid=
finish() {
    if [[ -n $app_pid ]] && kill -0 "$app_pid" 2>/dev/null; then
        kill -TERM "$app_pid" 2>/dev/null || true
        for _ in $(seq 1 50); do kill -0 "$app_pid" 2>/dev/null || break; sleep 0.1; done
        kill -KILL "$app_pid" 2>/dev/null || true
    fi
    if [[ -n $xvfb_pid ]]; then
        kill -TERM "$xvfb_pid" 2>/dev/null || true
        wait "$xvfb_pid" 2>/dev/null || true
    fi
}
trap finish EXIT

Xvfb ":$display" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 1 100); do
    [[ -S /tmp/.X11-unix/X$display ]] && break
    kill -0 "$xvfb_pid" 2>/dev/null || { echo "run: Xvfb did not start" >&2; exit 1; }
    sleep 0.1
done
export DISPLAY=:$display
echo "run: no display set; using a private Xvfb display $DISPLAY"

"$sandbox" "$program" "$@" &
app_pid=$!

# Wait for a mapped top-level window whose name mentions Aeriso; its geometry
# ("WxH+x+y  +absx+absy") is what gets cropped out of the root window.
geometry=
for _ in $(seq 1 $((wait_secs * 5))); do
    kill -0 "$app_pid" 2>/dev/null || break
    while read -r id _; do
        info=$(xwininfo -id "$id" 2>/dev/null) || continue
        grep -q 'Map State: IsViewable' <<<"$info" || continue
        w=$(sed -n 's/^ *Width: //p' <<<"$info")
        h=$(sed -n 's/^ *Height: //p' <<<"$info")
        x=$(sed -n 's/^ *Absolute upper-left X: *//p' <<<"$info")
        y=$(sed -n 's/^ *Absolute upper-left Y: *//p' <<<"$info")
        if ((w > 50 && h > 50)); then
            geometry=${w}x${h}+${x}+${y}
            break
        fi
    done < <(xwininfo -root -children 2>/dev/null | grep -i '"[^"]*aeriso[^"]*"' || true)
    [[ -n $geometry ]] && break
    sleep 0.2
done

if [[ -z $geometry ]]; then
    if ! kill -0 "$app_pid" 2>/dev/null; then
        status=0
        wait "$app_pid" || status=$?
        app_pid=
        echo "run: the program ended (status $status) before its window appeared" >&2
        exit 1
    fi
    echo "run: no Aeriso window after ${wait_secs}s; saving the whole screen" >&2
fi
sleep 1.5 # let the window finish painting
mkdir -p "$(dirname "$screenshot")"
if [[ -n $geometry ]]; then
    import -window root -crop "$geometry" +repage "$screenshot"
else
    import -window root "$screenshot"
fi
echo "run: screenshot of the main window saved to $screenshot"

kill -TERM "$app_pid" 2>/dev/null || true
status=0
wait "$app_pid" || status=$?
app_pid=
echo "run: program closed (status $status)"
