#!/usr/bin/env bash
# Counts the instructions the route finder's local search spends per
# expanded item: the world benchmark computes the first searches of its
# router map whole (--router-whole-only) under callgrind (Debian's valgrind),
# which collects only inside ERouterLocalSearch::Compute; the total over the
# benchmark's count of expanded items is a figure that does not depend on
# the machine or its load. A second run computes the same searches sliced
# by the route finder's frame budget (collecting only inside
# ERouteFinder::Update) and prints the sliced-to-whole ratio of the
# instructions, beside which the CPU-time ratio of the world benchmark
# shows what the interleaved searches cost in memory traffic alone.
#
#   scripts/bench-router-instructions.sh [SEARCHES]     (default 40)
#
# VX_BENCH_NO_BUILD=1 uses build/release as it stands; VX_BENCH_JOBS sets
# the build's jobs.
set -euo pipefail
cd "$(dirname "$0")/.."
searches=${1:-40}
bash scripts/install-deps.sh valgrind >/dev/null
export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$PWD}
build=build/release
if [ "${VX_BENCH_NO_BUILD:-0}" != 1 ]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVX_BUILD_TESTS=OFF >/dev/null
  cmake --build "$build" -j "${VX_BENCH_JOBS:-$(nproc)}" --target vx_world_bench >/dev/null
fi
bench="$build/bench/vx_world_bench"
export VX_SOURCE_DIR=$PWD

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
valgrind --tool=callgrind --callgrind-out-file="$work/callgrind.out" --collect-atstart=no \
  --toggle-collect='ERouterLocalSearch::Compute(*' \
  "$bench" --router-whole-only --router-searches "$searches" >"$work/bench.log" 2>"$work/valgrind.log" || {
  cat "$work/bench.log" "$work/valgrind.log" >&2
  exit 1
}
valgrind --tool=callgrind --callgrind-out-file="$work/sliced.out" --collect-atstart=no \
  --toggle-collect='ERouteFinder::Update(*' \
  "$bench" --only router --router-searches "$searches" >"$work/sliced.log" 2>"$work/valgrind-sliced.log" || {
  cat "$work/sliced.log" "$work/valgrind-sliced.log" >&2
  exit 1
}
sliced=$(sed -n 's/^summary: \([0-9]*\).*/\1/p' "$work/sliced.out")
items=$(sed -n 's/^router items: \([0-9]*\) in \([0-9]*\) searches.*/\1 \2/p' "$work/bench.log")
instructions=$(sed -n 's/^summary: \([0-9]*\).*/\1/p' "$work/callgrind.out")
if [ -z "$items" ] || [ -z "$instructions" ]; then
  echo "no item count or no instruction total" >&2
  cat "$work/bench.log" >&2
  exit 1
fi
set -- $items
awk -v i="$instructions" -v n="$1" -v s="$2" -v sl="${sliced:-0}" 'BEGIN {
  per = n > 0 ? i / n : 0
  printf "router, instructions per expanded item (callgrind): %.0f (goal <= 15,000: %s); %.0f instructions in ERouterLocalSearch::Compute over %d items of %d searches\n", per, per <= 15000 ? "met" : "missed", i, n, s
  if (sl > 0 && i > 0)
    printf "router, sliced-to-whole instructions of the same searches (callgrind): %.3f; %.0f in ERouteFinder::Update\n", sl / i, sl
}'
