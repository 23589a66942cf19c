#!/usr/bin/env bash
# Builds the drawing benchmarks (release build in build/bench-draw) and runs
# them off-screen side by side, every frame drawn, each pinned to two cores
# of its own: the kit's test scene, and mission 1 and freeplay on "4100_fp1"
# drawn by the program's own code (each in a program folder of its own
# beside the staged data set). Arguments go to all three: [WIDTHxHEIGHT
# [FRAMES]] (default 1280x720, 600). The machine's load before and after is
# printed with them.
#
# VX_BENCH_KIT_CPUS, VX_BENCH_MISSION_CPUS and VX_BENCH_FREEPLAY_CPUS pick
# the cores (default 0,1, 2,3 and 4,5), VX_JOBS how many compiles run at
# once (default: every core); VX_BENCH_NO_BUILD=1 runs what was built last
# (to compare builds made with a switch, say).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh util-linux
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$PWD}"
build=build/bench-draw
if [ "${VX_BENCH_NO_BUILD:-0}" != 1 ]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVX_BUILD_TESTS=OFF -DVX_BUILD_BENCHMARKS=ON
  cmake --build "$build" -j "${VX_JOBS:-$(nproc)}" --target kit_draw_benchmark mission_draw_benchmark vantorix4100
fi
size=${1:-1280x720}
frames=${2:-600}

# a program folder for each scene: the benchmark in bin/ beside the staged
# data and media
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
scene() {
  local name=$1 cpus=$2 prog="$work/$1"
  mkdir -p "$prog/bin" "$prog/share" "$prog/home" "$prog/config" "$prog/rt"
  chmod 700 "$prog/rt"
  cp "$build/tools/mission_draw_benchmark" "$prog/bin/"
  for folder in data media mods; do ln -s "$PWD/$build/stage/$folder" "$prog/$folder"; done
  XDG_DATA_HOME="$prog/share" XDG_CONFIG_HOME="$prog/config" XDG_RUNTIME_DIR="$prog/rt" HOME="$prog/home" \
    VX_KIT_FRAME_MS=20 taskset -c "$cpus" \
    "$prog/bin/mission_draw_benchmark" "$name" "$size" "$frames" >"$work/$name.txt"
}

echo "load before: $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) cores"
scene mission1 "${VX_BENCH_MISSION_CPUS:-2,3}" &
mission=$!
scene freeplay "${VX_BENCH_FREEPLAY_CPUS:-4,5}" &
freeplay=$!
taskset -c "${VX_BENCH_KIT_CPUS:-0,1}" "$build/tools/kit_draw_benchmark" "$size" "$frames"
status=0
wait "$mission" || status=$?
wait "$freeplay" || status=$?
echo
cat "$work/mission1.txt"
echo
cat "$work/freeplay.txt"
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"
exit "$status"
