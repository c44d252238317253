#!/usr/bin/env bash
# Runs a test inside its own D-Bus session with an unlocked GNOME keyring: the desktop
# keyring the program stores secrets in, started fresh in a throwaway home.
set -euo pipefail
export HOME="$(mktemp -d)"
trap 'rm -rf "$HOME"' EXIT
while read -r line; do export "$line"; done < <(echo -n tarvo |
    gnome-keyring-daemon --unlock --components=secrets --daemonize)
"$@"
