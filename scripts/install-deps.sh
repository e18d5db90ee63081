#!/usr/bin/env bash
# Installs the Debian 12 packages Skystep builds, tests and runs with.
# Idempotent: when everything is already present it returns at once without touching apt.
# --web adds what the browser build and its test need: the WebAssembly compiler, Node.js,
# Chromium and the font subsetter (fonttools), Debian's sources of Box2D and FreeType (in
# build-web/sources), which the browser build compiles itself: Debian ships those libraries
# for this machine only, and the static server that publishes the site, from the npm
# registry into platform/web/node_modules, at the versions platform/web/package-lock.json
# pins.
# --clip adds ffmpeg, which scripts/record-clip.sh uses to make the README's looping clip
# (its palette filters keep an animated GIF of a run small and clean).
set -euo pipefail
cd "$(dirname "$0")/.."

web=0
clip=0
if [ "${1:-}" = "--web" ]; then web=1; fi
if [ "${1:-}" = "--clip" ]; then clip=1; fi
web_sources=(box2d freetype)
sources_dir=build-web/sources

packages=(
  build-essential cmake ninja-build clang-14 pkg-config
  libsdl2-dev libegl-dev libgles-dev libegl-mesa0 libgl1-mesa-dri
  libglm-dev libsqlite3-dev libstb-dev libfreetype-dev libbox2d-dev fonts-dejavu-core
  libgtest-dev libgmock-dev libbenchmark-dev nlohmann-json3-dev
  xvfb xauth
)
if [ "$web" -eq 1 ]; then
  packages+=(emscripten nodejs chromium dpkg-dev fonttools)
fi
if [ "$clip" -eq 1 ]; then
  packages+=(ffmpeg)
fi

need_root() {
  if [ "$(id -u)" -ne 0 ]; then
    echo "install-deps: $1; run as root (or with sudo)" >&2
    exit 1
  fi
}

install_packages() {
  local missing=() p
  for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
      missing+=("$p")
    fi
  done
  if [ ${#missing[@]} -eq 0 ]; then
    echo "install-deps: all packages present"
    return
  fi
  need_root "missing ${missing[*]}"
  echo "install-deps: installing ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# apt fetches sources only from deb-src entries: when there are none, the machine's own
# Debian entries are repeated for sources (in a file of ours, next to the system's).
enable_source_entries() {
  if grep -rqsE '^(deb-src |Types:.*deb-src)' /etc/apt/sources.list /etc/apt/sources.list.d/; then return; fi
  need_root "no deb-src entries for Debian's sources"
  local ours=/etc/apt/sources.list.d/skystep-sources
  if [ -f /etc/apt/sources.list.d/debian.sources ]; then
    sed 's/^Types: deb$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources >"$ours.sources"
  else
    grep -E '^deb .* bookworm' /etc/apt/sources.list | sed 's/^deb /deb-src /' >"$ours.list"
  fi
  apt-get update -qq
}

fetch_web_sources() {
  local missing=() p
  for p in "${web_sources[@]}"; do
    [ -f "$sources_dir/$p.done" ] || missing+=("$p")
  done
  if [ ${#missing[@]} -eq 0 ]; then
    echo "install-deps: sources of ${web_sources[*]} present"
    return
  fi
  enable_source_entries
  mkdir -p "$sources_dir"
  for p in "${missing[@]}"; do
    echo "install-deps: fetching Debian's source of $p"
    (cd "$sources_dir" && apt-get source -qq "$p" >/dev/null 2>&1) || {
      echo "install-deps: apt-get source $p failed" >&2
      exit 1
    }
    touch "$sources_dir/$p.done"
  done
}

# The site's server, as the lock file pins it; again only when the lock changed since.
install_web_tools() {
  local dir=platform/web stamp=platform/web/node_modules/.skystep-lock
  if [ -f "$stamp" ] && cmp -s "$dir/package-lock.json" "$stamp"; then
    echo "install-deps: web tools present"
    return
  fi
  if ! command -v npm >/dev/null; then  # Debian's nodejs leaves npm to a package of its own
    need_root "npm is missing"
    apt-get install -y -qq --no-install-recommends npm
  fi
  echo "install-deps: installing the web tools (npm ci in $dir)"
  (cd "$dir" && npm ci --no-audit --no-fund --loglevel=error) || {
    echo "install-deps: npm ci in $dir failed" >&2
    exit 1
  }
  cp "$dir/package-lock.json" "$stamp"
}

install_packages
if [ "$web" -eq 1 ]; then
  fetch_web_sources
  install_web_tools
fi
