#!/usr/bin/env bash
# Builds the benchmark program (bench/ as a project of its own: Release -O2;
# the normal build only compiles it) and runs it pinned to one core. It
# prints every figure beside its peer, then a table of the ratios and their
# goals by wall and by CPU time (medians of five repetitions).
#
#   scripts/bench.sh [benchmark options]     e.g. --benchmark_filter=xml
#   scripts/bench.sh --instructions [REGEX]  instructions per iteration of
#                                            the figures matching REGEX,
#                                            counted by callgrind
#
# Ours and the peers run in one process under one set of allocator settings
# (GLIBC_TUNABLES, set here and checked by the program itself).
# VX_BENCH_CPU picks the core (default: the last one), VX_BENCH_JOBS the
# build's jobs.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-bench-deps.sh
export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$PWD}
export CCACHE_NOHASHDIR=${CCACHE_NOHASHDIR:-1}
build=build/bench
cmake -S bench -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j "${VX_BENCH_JOBS:-${VX_JOBS:-$(nproc)}}"
cpu=${VX_BENCH_CPU:-$(($(nproc) - 1))}
# the same settings as bench/BenchMain.cpp's kTunables
export GLIBC_TUNABLES=glibc.malloc.hugetlb=1:glibc.malloc.mmap_threshold=33554432:glibc.malloc.trim_threshold=4294967296:glibc.malloc.top_pad=268435456

if [[ ${1:-} != --instructions ]]; then
  exec taskset -c "$cpu" "$build/vx_bench" --benchmark_color=false "$@"
fi

# Each figure runs twice under callgrind, with one and with three
# iterations; half the difference is one iteration, without the set-up. The
# program leaves out of the count what it leaves out of the clock.
pattern=${2:-'^(xml_parse_1MiB|xml_write_10MiB|binaryxml_load_10MiB|xml_parse_10MiB|vector_push_back_10M|format)/'}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
count() {
  VX_BENCH_ITERATIONS=$2 taskset -c "$cpu" valgrind --tool=callgrind --callgrind-out-file="$out/cg" \
    "$build/vx_bench" --benchmark_filter="^$1/" >/dev/null 2>&1
  awk '/^(summary|totals):/ { print $2; exit }' "$out/cg"
}
printf '%-40s %16s\n' benchmark instructions
# figure names without their run options (".../iterations:3/repeats:5")
"$build/vx_bench" --benchmark_list_tests=true --benchmark_filter="$pattern" |
  sed 's#^\([^/]*/[^/]*\)/.*#\1#' | awk '!seen[$0]++' | while read -r name; do
  one=$(count "$name" 1)
  three=$(count "$name" 3)
  printf '%-40s %16d\n' "$name" $(((three - one) / 2))
done
