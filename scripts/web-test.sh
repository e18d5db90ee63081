#!/usr/bin/env bash
# The browser build's tests: builds the site (scripts/web.sh --build-only), checks that its
# cut-down font keeps every glyph and kerning pair the atlas bakes (tests/web/font_subset.py),
# plays it in headless Chromium (tests/web/smoke.mjs); then checks that the executable compiled to
# WebAssembly and run under Node plays the same seeded game as the native one
# (tests/web/same_game.mjs). Where the compiler or the browser cannot be installed it says so
# on one line and succeeds: the rest of the tests still count.
# Screenshots of the menu, a run and the offline reload go to build-web/screenshots/.
set -euo pipefail
cd "$(dirname "$0")/.."
mkdir -p build-web
if ! ./scripts/install-deps.sh --web >build-web/install.log 2>&1; then
  echo "web tests: SKIPPED: the browser or its compiler cannot be installed here (see build-web/install.log)"
  exit 0
fi
./scripts/web.sh --build-only
/usr/bin/python3 tests/web/font_subset.py /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf build-web/fonts/DejaVuSans-Bold.ttf
# http-server uses a Node interface that Node now calls deprecated; the warning is not ours.
NODE_OPTIONS=--no-deprecation node tests/web/smoke.mjs build-web build-web/screenshots

jobs="$(nproc)"
[ "$jobs" -gt 8 ] && jobs=8
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
if ! emcmake cmake -S . -B build-web/node -G Ninja -DCMAKE_BUILD_TYPE=Release -DSKYSTEP_WERROR=ON \
    -DSKYSTEP_NODE_THREADS=ON >build-web/node-configure.log 2>&1; then
  cat build-web/node-configure.log >&2
  exit 1
fi
cmake --build build-web/node -j"$jobs" --target skystep_node
if [ ! -x build/skystep ]; then
  cmake --preset ci >/dev/null
  cmake --build build -j"$jobs" --target skystep
fi
node tests/web/same_game.mjs build/skystep build-web/node/tools/skystep_node.js
