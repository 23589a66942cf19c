#!/usr/bin/env bash
# Checks the tree (layering and format, scripts/check-tree.py), then builds
# everything with AddressSanitizer and UndefinedBehaviorSanitizer, warnings
# as errors, and runs every test through CTest.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh

# Debian's own interpreter when there is one: it starts fastest.
python=$(command -v /usr/bin/python3 || command -v python3)
"$python" scripts/check-tree.py

# ccache (when installed) keys on paths relative to the checkout, so a clean
# clone in another folder reuses what an earlier build compiled.
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$PWD}"
export CCACHE_NOHASHDIR="${CCACHE_NOHASHDIR:-1}"

build=build/test
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Sanitize -DVX_SANITIZERS=ON -DVX_WERROR=ON
cmake --build "$build"
jobs=$(nproc)
# The network tests once more under ThreadSanitizer (their own build).
VX_JOBS="$jobs" bash scripts/test-tsan.sh
# Every fuzz target once over its seed corpus (a build of its own).
VX_FUZZ_JOBS="$jobs" bash scripts/fuzz.sh replay
ctest --test-dir "$build" --output-on-failure -j "$jobs" --timeout 600
