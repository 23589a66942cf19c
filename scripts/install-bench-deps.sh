#!/usr/bin/env bash
# Installs what the benchmark program (bench/) needs besides the build's own
# packages: Google Benchmark and the peers it is measured against. Only the
# benchmark links pugixml, tinyxml2 and libfmt; the program never does.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh

packages=(libbenchmark-dev libpugixml-dev libtinyxml2-dev libfmt-dev util-linux)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -gt 0 ]; then
  echo "installing: ${missing[*]}"
  sudo=""
  if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -q
  $sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
