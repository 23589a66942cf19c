#!/usr/bin/env bash
# Builds the network tests with ThreadSanitizer (in build/tsan) and runs
# them: the transports' I/O threads and the main thread share pools,
# receive queues and counters, and a data race there is the fault that no
# single-threaded test shows. Any report fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."

# Only the network tests and the libraries they link are built (-O1: what
# ThreadSanitizer needs, and the quickest compile that keeps the run fast).
build=build/tsan
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVX_WERROR=ON -DVX_BUILD_BENCHMARKS=OFF \
  -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O1 -g" -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g" \
  -DCMAKE_C_FLAGS="-fsanitize=thread" -DCMAKE_CXX_FLAGS="-fsanitize=thread" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=thread" >/dev/null
cmake --build "$build" --target net_tests --parallel "${VX_JOBS:-$(nproc)}"
export TSAN_OPTIONS="halt_on_error=1 abort_on_error=1 second_deadlock_stack=1 ${TSAN_OPTIONS:-}"
export VX_SOURCE_DIR="$PWD"
"$build"/tests/net_tests
