#!/usr/bin/env bash
# The fuzz targets of tests/fuzz/.
#
#   scripts/fuzz.sh replay               build them in the test build
#                                        (build/test, ASan and UBSan) and give
#                                        every seed to its target, the whole
#                                        corpus twice in a row (CI runs this
#                                        as part of the tests)
#   scripts/fuzz.sh run <target> [secs] [libFuzzer flags...]
#                                        a libFuzzer campaign of one target
#                                        (needs clang), 600 s by default;
#                                        flags after the seconds go to
#                                        libFuzzer and win over the defaults
#   scripts/fuzz.sh run all [secs] [flags...]  every target in turn
#   scripts/fuzz.sh seeds                write the seed corpora again with the
#                                        program's own writers
#   scripts/fuzz.sh list                 the targets
#
# Campaigns keep what they find in build/fuzz/corpus/<target>/ (the seeds are
# read from tests/fuzz/corpus/<target>/ and never changed) and crashes in
# build/fuzz/crashes/<target>/. A crash input replays with
#   build/test/fuzz/fuzz_<target> <file>
#
# A campaign holds each reader to the memory budget of readers of outside
# data: 64 bytes per input byte plus 1 MiB, about 5 MiB for the largest
# input (64 KiB). libFuzzer stops at a single allocation above
# -malloc_limit_mb (the budget rounded up to 8 MB, so that a reader that
# allocates what a hostile file claims is found) and at 2 GiB resident.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$root}
export CCACHE_NOHASHDIR=${CCACHE_NOHASHDIR:-1}
corpus="$root/tests/fuzz/corpus"
jobs=${VX_JOBS:-${VX_FUZZ_JOBS:-4}}

max_len=65536
malloc_limit_mb=8

targets() {
  for f in tests/fuzz/fuzz_*.cpp; do
    basename "$f" .cpp | sed 's/^fuzz_//'
  done
}

# The replay targets and the seed writer, in the test build (configured as
# scripts/test.sh configures it).
build_replay() {
  cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=Sanitize -DVX_SANITIZERS=ON -DVX_WERROR=ON >/dev/null
  cmake --build build/test -j "$jobs" --target vx_fuzz_targets
}

case "${1:-}" in
  list)
    targets
    ;;
  replay)
    build_replay
    ctest --test-dir build/test --output-on-failure -j "$jobs" -L '^fuzz$'
    ;;
  seeds)
    build_replay
    # written over in place: the inputs of past findings kept beside the
    # seeds (files the writer does not make) stay in the corpus
    build/test/fuzz/fuzz_seeds "$corpus"
    ;;
  run)
    target=${2:?"usage: $0 run <target>|all [seconds] [libFuzzer flags...]"}
    seconds=${3:-600}
    shift $(($# < 3 ? $# : 3))
    if ! command -v clang++ >/dev/null; then
      echo "a campaign needs clang and libFuzzer: apt-get install clang libclang-rt-14-dev" >&2
      exit 1
    fi
    # one build of the campaign tree at a time: campaigns started side by
    # side wait here for each other's build, then run together
    mkdir -p build
    (
      flock 9
      cmake -S tests/fuzz -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE= \
        -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ >/dev/null
      cmake --build build/fuzz -j "$jobs"
    ) 9>build/fuzz.lock
    if [ "$target" = all ]; then list=$(targets); else list=$target; fi
    for t in $list; do
      # Absolute paths: the targets move the working folder into their tree.
      found="$root/build/fuzz/corpus/$t"
      crashes="$root/build/fuzz/crashes/$t"
      mkdir -p "$found" "$crashes"
      # libFuzzer takes the last of a repeated flag: the caller's win.
      build/fuzz/fuzz_"$t" -max_total_time="$seconds" -max_len=$max_len -malloc_limit_mb=$malloc_limit_mb \
        -rss_limit_mb=2048 -timeout=10 -artifact_prefix="$crashes/" "$@" "$found" "$corpus/$t"
    done
    ;;
  *)
    sed -n '2,27p' "$0" | sed 's/^# \{0,1\}//'
    exit 2
    ;;
esac
