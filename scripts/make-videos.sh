#!/usr/bin/env bash
# Writes the sample data's video clips again with the repo's video tool
# (Debian's Theora and Vorbis encoders): the start-up clips and the
# campaign's outro in both sizes (the intro shows four colour bands, the
# others a grey ramp of one level a frame), the publisher's clip in the
# language folder, and the three generic supervisor clips, each with a
# 440 Hz tone. Run it after a change of the tool.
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
"$maker" "$out/intro_480p.ogg" 160 96 25 audio bands
"$maker" "$out/intro_720p.ogg" 256 144 25 audio bands
"$maker" "$out/zt_480p.ogv" 160 96 25
"$maker" "$out/zt_720p.ogv" 256 144 25
"$maker" "$out/outro_480p.ogg" 160 96 25
"$maker" "$out/outro_720p.ogg" 256 144 25
lang=data/data/lang/any/video
mkdir -p "$lang"
"$maker" "$lang/publisher_480p.ogv" 160 96 25
"$maker" "$lang/publisher_720p.ogv" 256 144 25
for n in 01 02 03; do
  "$maker" "$out/international_$n.ogv" 160 96 50
done
