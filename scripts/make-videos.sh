#!/usr/bin/env bash
# Writes the sample data's video clips again with the repo's video tool
# (Debian's Theora and Vorbis encoders): the start-up clips in both sizes
# and the three generic supervisor clips. Each clip is a grey ramp (one
# level a frame) with a 440 Hz tone. Run it after a change of the tool.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$PWD}"
build="${VX_VIDEO_BUILD:-build/videos}"
if [ ! -x "$build/tools/make_video_clip" ]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVX_BUILD_TESTS=OFF -DVX_BUILD_BENCHMARKS=OFF
  cmake --build "$build" --target make_video_clip
fi
maker="$build/tools/make_video_clip"
out=data/media/video
mkdir -p "$out"
for name in intro zt; do
  ext=ogg
  [ "$name" = zt ] && ext=ogv
  "$maker" "$out/${name}_480p.$ext" 160 96 25
  "$maker" "$out/${name}_720p.$ext" 256 144 25
done
for n in 01 02 03; do
  "$maker" "$out/international_$n.ogv" 160 96 50
done
