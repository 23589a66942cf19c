#!/usr/bin/env bash
# Writes the sample data's bitmap fonts again from Debian's DejaVu Sans
# (fonts-dejavu-core) with the repo's font maker (FreeType): the default
# font, the small font, the HUD's "arial_10", the tooltip's "tooltip_10"
# (its cells 7 pixels wider for its -60 % char spacing), the editor
# toolkit's "arial12" and the notice's bold
# "arial_12_bold" (".fnt" and a ".dds" page each) and the small ".def" font
# the tests read. Run it after a change of the maker or of the sizes.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$PWD}"
build=build/fonts
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVX_BUILD_TESTS=OFF -DVX_BUILD_BENCHMARKS=OFF
cmake --build "$build" --target make_bitmap_font
maker="$build/tools/make_bitmap_font"
face=/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf
out=data/data/Fonts
mkdir -p "$out"
"$maker" "$face" 16 "$out/default" fnt
"$maker" "$face" 12 "$out/small" fnt
"$maker" "$face" 10 "$out/cells" def
"$maker" "$face" 10 "$out/arial_10" fnt
"$maker" "$face" 10 "$out/tooltip_10" fnt 7
# the editor toolkit's font
"$maker" "$face" 12 "$out/arial12" fnt
# the in-game notice's big font
"$maker" /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf 12 "$out/arial_12_bold" fnt
