#!/usr/bin/env bash
# The fuzz targets of tests/fuzz/ (a build of their own, never part of the
# normal one).
#
#   scripts/fuzz.sh replay               build with the ordinary compiler and
#                                        give every seed to its target once
#                                        (what CI runs; seconds)
#   scripts/fuzz.sh run <target> [secs]  a libFuzzer campaign of one target
#                                        (needs clang), 600 s by default
#   scripts/fuzz.sh run all [secs]       every target in turn
#   scripts/fuzz.sh seeds                write the seed corpora again with the
#                                        program's own writers
#   scripts/fuzz.sh list                 the targets
#
# Campaigns keep what they find in build/fuzz/corpus/<target>/ (the seeds are
# read from tests/fuzz/corpus/<target>/ and never changed) and crashes in
# build/fuzz/crashes/<target>/. A crash input replays with
#   build/fuzz-replay/fuzz_<target> <file>
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$root}
corpus="$root/tests/fuzz/corpus"
jobs=${VX_FUZZ_JOBS:-4}

targets() {
  for f in tests/fuzz/fuzz_*.cpp; do
    basename "$f" .cpp | sed 's/^fuzz_//'
  done
}

build() { # <folder> <engine> [cmake args...]
  local dir=$1 engine=$2
  shift 2
  cmake -S tests/fuzz -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE= -DVX_FUZZ_ENGINE="$engine" "$@" >/dev/null
  cmake --build "$dir" -j "$jobs"
}

case "${1:-}" in
  list)
    targets
    ;;
  replay)
    build build/fuzz-replay replay
    for t in $(targets); do
      if [ ! -d "$corpus/$t" ]; then
        echo "no seed corpus for $t" >&2
        exit 1
      fi
      build/fuzz-replay/fuzz_"$t" "$corpus/$t"
    done
    ;;
  seeds)
    build build/fuzz-replay replay
    rm -rf "$corpus"
    build/fuzz-replay/fuzz_seeds "$corpus"
    ;;
  run)
    target=${2:?"usage: $0 run <target>|all [seconds]"}
    seconds=${3:-600}
    if ! command -v clang++ >/dev/null; then
      echo "a campaign needs clang and libFuzzer: apt-get install clang libclang-rt-14-dev" >&2
      exit 1
    fi
    build build/fuzz libfuzzer -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++
    if [ "$target" = all ]; then list=$(targets); else list=$target; fi
    for t in $list; do
      # Absolute paths: the targets move the working folder into their tree.
      found="$root/build/fuzz/corpus/$t"
      crashes="$root/build/fuzz/crashes/$t"
      mkdir -p "$found" "$crashes"
      # The readers may hold little more than their input: 64 bytes a byte
      # plus a megabyte; inputs stay below 64 KiB.
      build/fuzz/fuzz_"$t" -max_total_time="$seconds" -max_len=65536 -malloc_limit_mb=128 -rss_limit_mb=2048 \
        -timeout=10 -artifact_prefix="$crashes/" "$found" "$corpus/$t"
    done
    ;;
  *)
    sed -n '2,20p' "$0" | sed 's/^# \{0,1\}//'
    exit 2
    ;;
esac
