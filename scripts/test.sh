#!/usr/bin/env bash
# Installs what is missing, builds with AddressSanitizer and UndefinedBehaviorSanitizer,
# and runs every test headless.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
# An independent ADIF reader for the export tests; without the registry they skip it.
npm ci --prefix tests/fixtures/formats --no-audit --no-fund --loglevel=error ||
  echo "npm ci failed: the ADIF check with the independent reader is skipped"
cmake -S . -B build-test -DCMAKE_BUILD_TYPE=Debug -DTARVO_SANITIZE=ON -DTARVO_TESTS=ON
cmake --build build-test -j2
export QT_QPA_PLATFORM=offscreen
ctest --test-dir build-test --output-on-failure -j2
