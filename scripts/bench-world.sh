#!/usr/bin/env bash
# Builds the world benchmark (release build in build/release, the build that
# scripts/run.sh uses) and runs it pinned to one core: it generates its maps
# with fixed seeds, measures the seven figures of the world model and prints
# one table of figure, value and goal. A second, shorter run on two cores
# prints only the position and route hashes; they must equal the first
# run's (the simulation does not depend on the core count). Last, the
# router's instructions per expanded item are counted under callgrind
# (scripts/bench-router-instructions.sh), the figure that does not depend
# on the machine's load.
#
#   scripts/bench-world.sh [benchmark options]     e.g. --seconds 20
#
# VX_BENCH_CPU picks the core of the main run (default: the last one),
# VX_BENCH_OTHER_CPUS the two cores of the hash run (default: 0,1, or two
# others when the main run is on one of them); VX_BENCH_CALLGRIND=0 leaves
# the instruction count out.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh util-linux
export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$PWD}
build=build/release
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVX_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" -j "${VX_BENCH_JOBS:-$(nproc)}" --target vx_world_bench
bench="$build/bench/vx_world_bench"
export VX_SOURCE_DIR=$PWD

cpus=$(nproc)
cpu=${VX_BENCH_CPU:-$((cpus - 1))}
out=$(mktemp)
trap 'rm -f "$out" "$out.other"' EXIT
taskset -c "$cpu" "$bench" "$@" | tee "$out"

hashes() { grep -E '^(simulation|route) hash:' "$1"; }
if [ "$cpus" -ge 2 ]; then
  other="0,1"
  [ "$cpu" = 0 ] || [ "$cpu" = 1 ] && other="$(( (cpu + 1) % cpus )),$(( (cpu + 2) % cpus ))"
  other=${VX_BENCH_OTHER_CPUS:-$other}
  taskset -c "$other" "$bench" --hashes-only "$@" >"$out.other"
  if [ "$(hashes "$out")" = "$(hashes "$out.other")" ]; then
    echo "determinism across core counts: the run on cores $other gives identical position and route hashes: met"
  else
    echo "determinism across core counts: the run on cores $other gives different hashes: missed"
    diff <(hashes "$out") <(hashes "$out.other") || true
    exit 1
  fi
else
  echo "determinism across core counts: one core only, not checked"
fi
if [ "${VX_BENCH_CALLGRIND:-1}" != 0 ]; then
  VX_BENCH_NO_BUILD=1 taskset -c "$cpu" bash scripts/bench-router-instructions.sh
fi
