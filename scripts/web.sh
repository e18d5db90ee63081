#!/usr/bin/env bash
# Builds the game for the browser and leaves the site to publish in build-web/site/ (the page,
# the game's script, WebAssembly and font data, the manifest, the icons and the service worker,
# with .gz and .br copies of the large files), then serves that folder on this machine's
# network with those copies sent as they are. --build-only builds without serving; --port N
# serves on port N (default 8080).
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
# Optimised for size: the download is the phone's first wait, and the frame's cost is the
# GPU's, not the code's.
if ! emcmake cmake -S . -B build-web -G Ninja -DCMAKE_BUILD_TYPE=MinSizeRel -DSKYSTEP_WERROR=ON >build-web/configure.log 2>&1; then
  cat build-web/configure.log >&2
  exit 1
fi
jobs="$(nproc)"
[ "$jobs" -gt 8 ] && jobs=8  # a shared machine
cmake --build build-web -j"$jobs"

if [ "$build_only" -eq 1 ]; then
  echo "web: the site is in build-web/site/"
  exit 0
fi
# No HTTP caching of its own: the installed game keeps its copy in the service worker's cache.
NODE_OPTIONS=--no-deprecation exec platform/web/node_modules/.bin/http-server build-web/site -p "$port" --gzip --brotli -c-1
