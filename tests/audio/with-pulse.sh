#!/usr/bin/env bash
# Runs a command under a private sound server with no sound card: a null output
# "tarvo_out" whose monitor is the default input "tarvo_in", so that what the command plays
# it can hear back. PULSE_SERVER names the server, TARVO_PULSE_PID its process (for a test
# that stops it). The server and its folder go when the command ends; its exit code is
# the script's.
set -euo pipefail
dir="$(mktemp -d)"
server=""
cleanup() {
    if [[ -n "$server" ]]; then
        kill "$server" 2>/dev/null || true
        wait "$server" 2>/dev/null || true
    fi
    rm -rf "$dir"
}
trap cleanup EXIT
trap 'exit 143' TERM INT

cat >"$dir/default.pa" <<PA
load-module module-null-sink sink_name=tarvo_out rate=48000
load-module module-remap-source source_name=tarvo_in master=tarvo_out.monitor
load-module module-native-protocol-unix auth-anonymous=1 socket=$dir/native
set-default-sink tarvo_out
set-default-source tarvo_in
PA
XDG_RUNTIME_DIR="$dir" HOME="$dir" pulseaudio -n -F "$dir/default.pa" --daemonize=no \
    --exit-idle-time=-1 --use-pid-file=no >"$dir/server.log" 2>&1 &
server=$!
export PULSE_SERVER="unix:$dir/native" TARVO_PULSE_PID="$server"

# Started when it answers; given up after 20 s.
for _ in $(seq 200); do
    if pactl info >/dev/null 2>&1; then
        break
    fi
    if ! kill -0 "$server" 2>/dev/null; then
        break
    fi
    sleep 0.1
done
if ! pactl info >/dev/null 2>&1; then
    echo "with-pulse.sh: the sound server did not start" >&2
    cat "$dir/server.log" >&2
    exit 1
fi

status=0
"$@" || status=$?
exit "$status"
