#!/usr/bin/env bash
# Installs what the benchmark program (bench/) needs besides the build's own
# packages: Google Benchmark, the peers it is measured against, and valgrind
# (callgrind counts the instructions of a figure whose times swing). Only the
# benchmark links pugixml, tinyxml2 and libfmt; the program never does.
set -euo pipefail
cd "$(dirname "$0")/.."
exec bash scripts/install-deps.sh libbenchmark-dev libpugixml-dev libtinyxml2-dev libfmt-dev util-linux valgrind
