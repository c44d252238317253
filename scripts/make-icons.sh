#!/usr/bin/env bash
# Remakes the icon's PNG sizes from its SVG (needs librsvg2-bin).
set -euo pipefail
cd "$(dirname "$0")/../packaging/icons"
for size in 48 64 128 256; do
  rsvg-convert -w "$size" -h "$size" se.tarvo.Tarvo.svg -o "se.tarvo.Tarvo-$size.png"
done
