#!/usr/bin/env bash
# Installs the packages, builds Velmora with its tests and runs every test under a virtual display.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD_DIR="${VELMORA_BUILD_DIR:-$ROOT/build}"

if [ "${VELMORA_SKIP_INSTALL:-0}" != "1" ]; then
    bash "$ROOT/scripts/install-deps.sh"
fi

bash "$ROOT/scripts/build.sh" "$BUILD_DIR" "$@"
cd "$BUILD_DIR"
xvfb-run -a -s "-screen 0 1920x1080x24" ctest --output-on-failure -j "$(nproc)"
