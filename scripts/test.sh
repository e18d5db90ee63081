#!/usr/bin/env bash
# Installs what is needed, builds with warnings as errors, and runs every test; then checks
# that Clang 14 builds the tree cleanly too and runs the tests again under the address and
# undefined-behaviour sanitizers.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs="$(nproc)"
./scripts/install-deps.sh

# Mesa's software GL (installed above) gives an offscreen context on any machine, display or
# not: the renderer, screenshot and window tests must run here, and a skip among them fails.
if [ -e /usr/share/glvnd/egl_vendor.d/50_mesa.json ]; then
  export SKYSTEP_REQUIRE_GL="${SKYSTEP_REQUIRE_GL:-1}"
fi

cmake --preset ci
cmake --build build -j"$jobs"
ctest --test-dir build --output-on-failure -j"$jobs"

CC=clang-14 CXX=clang++-14 cmake -S . -B build/clang -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DSKYSTEP_WERROR=ON -DSKYSTEP_BUILD_BENCH=OFF
cmake --build build/clang -j"$jobs"

cmake --preset asan-ubsan -DSKYSTEP_BUILD_SDL=OFF -DSKYSTEP_BUILD_BENCH=OFF
cmake --build build/asan-ubsan -j"$jobs"
ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
  ctest --test-dir build/asan-ubsan --output-on-failure -j"$jobs"

# The browser build, played in headless Chromium.
./scripts/web-test.sh
