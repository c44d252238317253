#!/usr/bin/env bash
# Runs a command under a private sound server: a null output "tarvo_out" whose monitor is
# the default input "tarvo_in". The server and its folder go when the command ends.
set -euo pipefail
dir="$(mktemp -d)"
server=""
cleanup() {
    [[ -n "$server" ]] && kill "$server" 2>/dev/null && wait "$server" 2>/dev/null
    rm -rf "$dir"
}
trap cleanup EXIT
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
export PULSE_SERVER="unix:$dir/native"
for _ in $(seq 200); do
    pactl info >/dev/null 2>&1 && break
    sleep 0.1
done
pactl info >/dev/null 2>&1 || { cat "$dir/server.log" >&2; exit 1; }
status=0
"$@" || status=$?
exit "$status"
