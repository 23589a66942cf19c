#!/usr/bin/env bash
# Checks the tree (layering and format, scripts/check-tree.py), then builds
# everything with AddressSanitizer and UndefinedBehaviorSanitizer, warnings
# as errors (the program, the tests, the fuzz targets and the benchmarks, in
# one build), runs the network and session tests under ThreadSanitizer and
# every test through CTest: the GoogleTest shards, the fuzz targets over
# their seed corpora (fuzz.<name>) and the checks of the tree check and of
# the sanitizer flags.
#
# At its end (also when a step failed) it prints what the run cost: each
# step's wall time and CPU time (user and system time of every process it
# ran) and the 15 slowest CTest entries.
#
# VX_JOBS sets how many compiles and tests run at once (default: the
# number of cores).
set -euo pipefail
cd "$(dirname "$0")/.."

# The cost of each step: bash's `times` gives the CPU time of every child
# process waited for so far (compilers and tests included, as each parent
# waits for its own); wall time from the clock.
costs=()
cost_file=$(mktemp)
junit="$PWD/build/test/ctest-junit.xml"
trap 'rm -f "$cost_file"' EXIT
# (in the script's own shell, never a subshell, whose `times` would count
# only its own children: each sets a variable)
now_ms() {
  local t=${EPOCHREALTIME/[.,]/}
  wall_ms=$((t / 1000))
}
cpu_ms() {
  times >"$cost_file"
  local lines
  mapfile -t lines <"$cost_file"
  cpu_now=0
  [[ ${lines[1]} =~ ^([0-9]+)m([0-9]+)[.,]([0-9]{3})s\ ([0-9]+)m([0-9]+)[.,]([0-9]{3})s$ ]] || return 0
  local r=("${BASH_REMATCH[@]}")
  cpu_now=$(((10#${r[1]} * 60 + 10#${r[2]}) * 1000 + 10#${r[3]} + (10#${r[4]} * 60 + 10#${r[5]}) * 1000 + 10#${r[6]}))
}
now_ms
cpu_ms
run_wall=$wall_ms
run_cpu=$cpu_now
begin_step() {
  now_ms
  cpu_ms
  step_wall=$wall_ms
  step_cpu=$cpu_now
}
end_step() {
  now_ms
  cpu_ms
  costs+=("$1|$((wall_ms - step_wall))|$((cpu_now - step_cpu))")
}
seconds() { printf '%d.%d' $(($1 / 1000)) $((($1 % 1000) / 100)); }
report() {
  local status=$?
  now_ms
  cpu_ms
  costs+=("the whole run|$((wall_ms - run_wall))|$((cpu_now - run_cpu))")
  echo
  echo "== What this run cost (wall time, CPU time = user + system of its processes)"
  local item name wall cpu
  for item in "${costs[@]}"; do
    IFS='|' read -r name wall cpu <<<"$item"
    printf '  %-30s %9s s wall %9s s CPU\n' "$name" "$(seconds "$wall")" "$(seconds "$cpu")"
  done
  if [ -f "$junit" ]; then
    echo "== The 15 slowest CTest entries (wall time)"
    "$python" scripts/ctest-slowest.py "$junit" 15 || true
  fi
  rm -f "$cost_file"
  exit "$status"
}

begin_step
scripts/install-deps.sh
# Debian's own interpreter when there is one: it starts fastest.
python=$(command -v /usr/bin/python3 || command -v python3)
trap report EXIT
"$python" scripts/check-tree.py
"$python" scripts/check-docs.py
end_step "packages and tree check"

# ccache (when installed) keys on paths relative to the checkout, so a clean
# clone in another folder reuses what an earlier build compiled.
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$PWD}"
export CCACHE_NOHASHDIR="${CCACHE_NOHASHDIR:-1}"

jobs=${VX_JOBS:-$(nproc)}
build=build/test
# Clang, not the system's GCC, compiles both sanitizer builds: at -O0 with
# the sanitizers it takes less than half of GCC's CPU time (most of the
# build: the tests' sources and the ThreadSanitizer build), and about a tenth
# less at -O1 (the program's code). VX_CC and VX_CXX choose others; a build
# folder configured with another compiler is configured anew.
export VX_CC="${VX_CC:-clang}" VX_CXX="${VX_CXX:-clang++}"
begin_step
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Sanitize -DVX_SANITIZERS=ON -DVX_WERROR=ON \
  -DCMAKE_C_COMPILER="$VX_CC" -DCMAKE_CXX_COMPILER="$VX_CXX" -DVX_REQUIRE_BENCH=ON
cmake --build "$build" -j "$jobs"
end_step "sanitizer build"
# The network and session tests once more under ThreadSanitizer (their own
# build).
begin_step
VX_JOBS="$jobs" bash scripts/test-tsan.sh
end_step "ThreadSanitizer build and run"
# A shard of the game's or the program's tests runs up to ten minutes on a
# loaded machine (the off-screen runs play whole scenes frame by frame).
begin_step
rm -f "$junit"
tests=0
ctest --test-dir "$build" --output-on-failure -j "$jobs" --timeout 1800 --output-junit "$junit" || tests=$?
end_step "tests (CTest)"
exit "$tests"
