#!/usr/bin/env bash
# The browser build's smoke test: builds the page (scripts/web.sh --build-only) and plays it in
# headless Chromium (tests/web/smoke.mjs). Where the compiler or the browser cannot be
# installed it says so on one line and succeeds: the rest of the tests still count.
# Screenshots of the menu and a run go to build-web/screenshots/.
set -euo pipefail
cd "$(dirname "$0")/.."
mkdir -p build-web
if ! ./scripts/install-deps.sh --web >build-web/install.log 2>&1; then
  echo "web smoke test: SKIPPED: the browser or its compiler cannot be installed here (see build-web/install.log)"
  exit 0
fi
./scripts/web.sh --build-only
node tests/web/smoke.mjs build-web build-web/screenshots
