#!/usr/bin/env bash
# The headless game frame at the main menu and in a running freeplay: builds
# the release program (build/release) and runs scripts/bench-frame.py on it,
# pinned to one core (VX_BENCH_CPU, default 0). Arguments go to the script
# (--no-callgrind leaves the instruction and heap-call counts out; --runs N).
set -euo pipefail
cd "$(dirname "$0")/.."
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$PWD}"
build=build/release
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVX_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" -j "${VX_BENCH_JOBS:-$(nproc)}" --target vantorix4100
taskset -c "${VX_BENCH_CPU:-0}" python3 scripts/bench-frame.py "$build/stage/bin/vantorix4100" "$@"
