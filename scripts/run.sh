#!/usr/bin/env bash
# Installs what is missing, builds Tarvo and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTARVO_TESTS=OFF
cmake --build build -j2
exec ./build/src/app/tarvo "$@"
