#!/usr/bin/env bash
# Installs what is needed, builds, and plays: a window where there is a display, otherwise
# a headless run with the autoplay bot that prints its summary.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
cmake --preset ci -DSKYSTEP_BUILD_TESTS=OFF -DSKYSTEP_BUILD_BENCH=OFF
cmake --build build -j"$(nproc)" --target skystep
exec ./build/skystep "$@"
