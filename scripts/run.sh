#!/usr/bin/env bash
# Installs what the build needs, builds a release build in build/release and
# starts the game from the staged program folder (bin/ beside data/ and
# media/) on the sample data in the repository. Arguments go to the program
# ("-editor" starts the editor).
#
# The engine kit runs headless for now: without VX_KIT_FRAMES the game runs
# 300 frames and ends. Its log is written to the user folder.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh

build=build/release
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVX_BUILD_TESTS=OFF
cmake --build "$build" --target vantorix4100

export VX_KIT_BACKEND="${VX_KIT_BACKEND:-headless}"
export VX_KIT_FRAMES="${VX_KIT_FRAMES:-300}"
# the program takes XDG_DATA_HOME and HOME only as absolute paths
home="${HOME:-}"
[[ "$home" == /* ]] || home="$(getent passwd "$(id -u)" | cut -d: -f6)"
data_home="${XDG_DATA_HOME:-}"
[[ "$data_home" == /* ]] || data_home="$home/.local/share"
status=0
"$build/stage/bin/vantorix4100" "$@" || status=$?
echo "vantorix4100 ended with status $status; log: $data_home/Palomir Games/Vantorix 4100/vantorix4100.log"
exit "$status"
