#!/usr/bin/env bash
# Checks the tree (layering and format, scripts/check-tree.py), then builds
# everything with AddressSanitizer and UndefinedBehaviorSanitizer, warnings
# as errors (the program, the tests, the fuzz targets and the benchmarks, in
# one build), runs the network and session tests under ThreadSanitizer and
# every test through CTest: the GoogleTest shards, the fuzz targets over
# their seed corpora (fuzz.<name>) and the checks of the tree check and of
# the sanitizer flags.
#
# VX_JOBS sets how many compiles and tests run at once (default: the
# number of cores).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh

# Debian's own interpreter when there is one: it starts fastest.
python=$(command -v /usr/bin/python3 || command -v python3)
"$python" scripts/check-tree.py
"$python" scripts/check-docs.py

# ccache (when installed) keys on paths relative to the checkout, so a clean
# clone in another folder reuses what an earlier build compiled.
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$PWD}"
export CCACHE_NOHASHDIR="${CCACHE_NOHASHDIR:-1}"

jobs=${VX_JOBS:-$(nproc)}
build=build/test
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Sanitize -DVX_SANITIZERS=ON -DVX_WERROR=ON \
  -DVX_REQUIRE_BENCH=ON
cmake --build "$build" -j "$jobs"
# The network and session tests once more under ThreadSanitizer (their own
# build).
VX_JOBS="$jobs" bash scripts/test-tsan.sh
# A shard of the game's or the program's tests runs up to ten minutes on a
# loaded machine (the off-screen runs play whole scenes frame by frame).
ctest --test-dir "$build" --output-on-failure -j "$jobs" --timeout 1800
