#!/usr/bin/env bash
# Builds the network tests and the game controller's session tests with
# ThreadSanitizer (in build/tsan) and runs them: the transports' I/O threads
# and the main thread share pools, receive queues and counters, and the
# controller's sessions run on the main thread over those transports; a
# data race there is the fault that no single-threaded test shows. Any
# report fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."

# Only the network tests, the session tests (game_session_tests, a small
# program of their own rather than all of the game's tests) and the
# libraries they link are built, most of the time in the game library that
# the session tests need. The compile is the cheapest that still reports
# races by file and line: no optimisation and line tables only (-O0 -g1
# takes about a quarter less CPU time than -O1 -g; the tests run a few
# seconds longer). Its unity batches hold 16 sources, as in every build.
build=build/tsan
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVX_WERROR=ON -DVX_BUILD_BENCHMARKS=OFF \
  -DCMAKE_C_COMPILER="${VX_CC:-clang}" -DCMAKE_CXX_COMPILER="${VX_CXX:-clang++}" \
  -DVX_SESSION_TESTS=ON \
  -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O0 -g1" -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O0 -g1" \
  -DCMAKE_C_FLAGS="-fsanitize=thread" -DCMAKE_CXX_FLAGS="-fsanitize=thread" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=thread" >/dev/null
cmake --build "$build" --target net_tests game_session_tests --parallel "${VX_JOBS:-$(nproc)}"
export TSAN_OPTIONS="halt_on_error=1 abort_on_error=1 second_deadlock_stack=1 ${TSAN_OPTIONS:-}"
export VX_SOURCE_DIR="$PWD"
# OpenMP (the texture compressor's loops) on one thread, as in the other
# tests: its threads spin while they wait for work
export OMP_NUM_THREADS=1
# The two programs run side by side, each into a log of its own, printed
# when both have ended; either failing fails the run. The network tests
# mostly wait on sockets and timers (12 s of wall time, 6 s of CPU time),
# the session tests fill a core (29 s): one after the other they took 41 s
# on two cores, side by side the session tests' time. The second is the
# controller's sessions over real connections: the transports' threads
# under the controller's main-thread session code.
logs="$build/test-logs"
mkdir -p "$logs"
"$build"/tests/net_tests >"$logs/net_tests.log" 2>&1 &
net=$!
"$build"/tests/game_session_tests >"$logs/game_session_tests.log" 2>&1 &
session=$!
status=0
wait "$net" || status=1
wait "$session" || status=1
cat "$logs/net_tests.log" "$logs/game_session_tests.log"
exit "$status"
