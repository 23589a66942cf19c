#!/usr/bin/env bash
# Builds the drawing benchmark (release build in build/bench) and runs it
# off-screen; arguments go to it: [WIDTHxHEIGHT [FRAMES]].
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$PWD}"
build=build/bench-draw
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVX_BUILD_TESTS=OFF -DVX_BUILD_BENCHMARKS=ON
cmake --build "$build" --target kit_draw_benchmark
"$build/tools/kit_draw_benchmark" "$@"
