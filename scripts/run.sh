#!/usr/bin/env bash
# Installs what the build needs, builds a release build in build/release and
# starts the game from the staged program folder (bin/ beside data/ and
# media/) on the sample data in the repository. Arguments go to the program
# ("-editor" starts the editor).
#
# With a display (DISPLAY or WAYLAND_DISPLAY set) the game opens its main
# menu in a window and runs until the player quits. Without one it runs
# headless (it draws nothing) for 300 frames and ends, and says so and how
# to play. VX_KIT_BACKEND and VX_KIT_FRAMES, when set, win over both.
#
# VX_JOBS sets how many compiles run at once (default: the number of cores).
# The game's log is written to the user folder.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh

jobs=${VX_JOBS:-$(nproc)}
build=build/release
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVX_BUILD_TESTS=OFF
cmake --build "$build" -j "$jobs" --target vantorix4100

if [[ -n "${DISPLAY:-}" || -n "${WAYLAND_DISPLAY:-}" ]]; then
  export VX_KIT_BACKEND="${VX_KIT_BACKEND:-window}"
  export VX_KIT_FRAMES="${VX_KIT_FRAMES:-0}"
else
  if [[ -z "${VX_KIT_BACKEND:-}" ]]; then
    echo "run.sh: no display found (neither DISPLAY nor WAYLAND_DISPLAY is set):" \
      "the game runs headless for 300 frames, draws nothing and ends."
    echo "run.sh: to play, run 'bash scripts/run.sh' on a desktop (X11 or Wayland), or under a" \
      "virtual X server: xvfb-run -s '-screen 0 1024x768x24' bash scripts/run.sh"
  fi
  export VX_KIT_BACKEND="${VX_KIT_BACKEND:-headless}"
  export VX_KIT_FRAMES="${VX_KIT_FRAMES:-300}"
fi
# the program takes XDG_DATA_HOME and HOME only as absolute paths
home="${HOME:-}"
[[ "$home" == /* ]] || home="$(getent passwd "$(id -u)" | cut -d: -f6)"
data_home="${XDG_DATA_HOME:-}"
[[ "$data_home" == /* ]] || data_home="$home/.local/share"
status=0
"$build/stage/bin/vantorix4100" "$@" || status=$?
echo "vantorix4100 ended with status $status; log: $data_home/Palomir Games/Vantorix 4100/vantorix4100.log"
exit "$status"
