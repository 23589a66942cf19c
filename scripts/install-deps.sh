#!/usr/bin/env bash
# Installs what the build and the tests need, from Debian's packages.
# Works as root on a minimal Debian 12; as another user it goes through sudo.
# Package names given as arguments are installed beside them.
set -euo pipefail

packages=(
  ca-certificates g++ make cmake ninja-build pkg-config
  # the compiler and linker of the sanitizer builds (scripts/test.sh)
  clang lld libclang-rt-14-dev
  ccache git python3 clang-format
  libgtest-dev libgmock-dev
  zlib1g-dev
  libtinygltf-dev
  libjpeg-dev
  libpng-dev libfreetype-dev fonts-dejavu-core libsquish-dev
  libsdl2-dev libepoxy-dev libegl-dev libgl-dev
  # off-screen OpenGL for the tests' pictures (under CI=true a test that
  # needs it fails without it): the EGL loader, Mesa's EGL and llvmpipe
  libegl1 libegl-mesa0 libgl1-mesa-dri
  libvorbis-dev libogg-dev libtheora-dev
  # the foundation benchmark (bench/), which every build compiles: Google
  # Benchmark and the peers it measures against
  libbenchmark-dev libpugixml-dev libtinyxml2-dev libfmt-dev
  # the physics layer's rigid-body backend
  libbullet-dev
  # the join password's keyed digest
  libsodium-dev
  # the microphone's mixer and recording
  libasound2-dev
  "$@"
)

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
