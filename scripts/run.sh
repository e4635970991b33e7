#!/usr/bin/env bash
# Installs the packages, builds Velmora and starts it on the bundled example instrument, or on the
# example named by VELMORA_EXAMPLE (such as EveryWidget).
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD_DIR="${VELMORA_BUILD_DIR:-$ROOT/build}"

if [ "${VELMORA_SKIP_INSTALL:-0}" != "1" ]; then
    bash "$ROOT/scripts/install-deps.sh"
fi
bash "$ROOT/scripts/build.sh" "$BUILD_DIR" -DVELMORA_BUILD_BENCHMARKS=OFF

APP_DIR="$(dirname "$(find "$BUILD_DIR" -path '*Standalone/Velmora' -type f | head -1)")"
# The program looks for its instrument beside the executable, under the executable's name.
# Files of the same name beside the example (a text box's text) go with it.
EXAMPLE="${VELMORA_EXAMPLE:-Velmora}"
if [ ! -f "$ROOT/examples/$EXAMPLE.csd" ]; then
    echo "No example named $EXAMPLE in $ROOT/examples" >&2
    exit 1
fi
for file in "$ROOT/examples/$EXAMPLE".*; do
    [ "$file" = "$ROOT/examples/$EXAMPLE.csd" ] || cp "$file" "$APP_DIR/"
done
cp "$ROOT/examples/$EXAMPLE.csd" "$APP_DIR/Velmora.csd"
exec "$APP_DIR/Velmora" "$@"
