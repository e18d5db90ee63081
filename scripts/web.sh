#!/usr/bin/env bash
# Builds the game for the browser into build-web/ (index.html, skystep.js, skystep.wasm and
# skystep.data, the font) and serves it on localhost. --build-only builds without serving;
# --port N serves on port N (default 8080).
set -euo pipefail
cd "$(dirname "$0")/.."
build_only=0
port=8080
while [ $# -gt 0 ]; do
  case "$1" in
    --build-only) build_only=1 ;;
    --port) port="$2"; shift ;;
    *) echo "usage: $0 [--build-only] [--port N]" >&2; exit 2 ;;
  esac
  shift
done

./scripts/install-deps.sh --web
# The compiler's JavaScript optimizer needs Debian's acorn module.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
mkdir -p build-web
if ! emcmake cmake -S . -B build-web -G Ninja -DCMAKE_BUILD_TYPE=Release -DSKYSTEP_WERROR=ON >build-web/configure.log 2>&1; then
  cat build-web/configure.log >&2
  exit 1
fi
cmake --build build-web -j"$(nproc)"

if [ "$build_only" -eq 1 ]; then
  echo "web: built build-web/index.html"
  exit 0
fi
exec node platform/web/serve.mjs build-web "$port"
