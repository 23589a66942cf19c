#!/usr/bin/env bash
# Builds the benchmark program (bench/ as a project of its own: Release -O2;
# the normal build only compiles it) and runs it pinned to one core. It prints every figure beside its peer, then a table of the ratios
# and their goals (medians of five repetitions).
#
#   scripts/bench.sh [benchmark options]     e.g. --benchmark_filter=xml
#
# VX_BENCH_CPU picks the core (default: the last one).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-bench-deps.sh
export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$PWD}
export CCACHE_NOHASHDIR=${CCACHE_NOHASHDIR:-1}
build=build/bench
cmake -S bench -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j "${VX_BENCH_JOBS:-${VX_JOBS:-$(nproc)}}"
cpu=${VX_BENCH_CPU:-$(($(nproc) - 1))}
exec taskset -c "$cpu" "$build/vx_bench" --benchmark_color=false "$@"
