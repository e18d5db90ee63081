#!/usr/bin/env bash
# Makes docs/screenshots/run.gif, the README's looping clip of a run: the bot plays a seeded
# run offscreen and our own screenshot path renders every third frame of a few seconds of
# it (a seeded run is the same run every launch, so frame N of one launch follows frame
# N - 3 of another); ffmpeg (scripts/install-deps.sh --clip) turns them into a small GIF
# with one palette made for the whole clip.
# Usage: scripts/record-clip.sh [first-frame] [frame-count] [seed]
set -euo pipefail
cd "$(dirname "$0")/.."

first=${1:-600}
count=${2:-72}
seed=${3:-1}
game=build/skystep
out=docs/screenshots/run.gif
[ -x "$game" ] || { echo "record-clip: build the game first ($game)" >&2; exit 1; }
command -v ffmpeg >/dev/null || { echo "record-clip: ffmpeg is missing: scripts/install-deps.sh --clip" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for i in $(seq 0 $((count - 1))); do
  printf '%03d %d\n' "$i" $((first + 3 * i))
done | xargs -P 4 -n 2 sh -c '
  "$0" --data-dir "$1/data-$3" --screenshot "$1/frame-$3.png" --autoplay --bot-mistakes 0 \
       --seed "$2" --frames "$4" --size 360x640 >/dev/null 2>&1' "$game" "$work" "$seed"
ffmpeg -loglevel error -y -framerate 20 -i "$work/frame-%03d.png" \
  -vf "scale=240:-1:flags=lanczos,split[a][b];[a]palettegen=max_colors=64:stats_mode=full[p];[b][p]paletteuse=dither=none" \
  -loop 0 "$out"
echo "record-clip: wrote $out ($(du -k "$out" | cut -f1) KiB, $count frames)"
