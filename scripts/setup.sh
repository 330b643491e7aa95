#!/usr/bin/env bash
# Shared by run.sh and test.sh: installs the Debian packages the project needs (only those
# missing, one apt-get update at most) and configures and builds a build tree.
set -euo pipefail

# What building and playing the game needs (run.sh).
MM_RUN_PACKAGES=(
  cmake make g++ pkg-config
  libglm-dev libbullet-dev librecast-dev nlohmann-json3-dev libstb-dev libsqlite3-dev
  libcurl4-openssl-dev libsdl2-dev libgl-dev libgl1-mesa-dri libimgui-dev libtinygltf-dev
  libtomlplusplus-dev libspdlog-dev
  fonts-dejavu-core xdg-utils
)
# What the tests and benchmarks need on top (test.sh): the frameworks, a private X server, and the
# tools that check the installed desktop files and the Debian package.
MM_TEST_PACKAGES=(
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth x11-xkb-utils desktop-file-utils appstream dpkg-dev
)

# mm_install_packages <package...>: installs those of the packages that are missing.
mm_install_packages() {
  local missing=()
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=""
  if [ "$(id -u)" -ne 0 ]; then
    command -v sudo >/dev/null || { echo "Missing packages (${missing[*]}) and no root to install them" >&2; exit 1; }
    sudo="sudo"
  fi
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -qq
  $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
}

# mm_build <build dir> <cmake args...>: configures once, then builds incrementally.
mm_build() {
  local dir=$1
  shift
  local stamp="$dir/.mm-configure-args"
  local args="$*"
  if [ ! -f "$dir/CMakeCache.txt" ] || [ "$(cat "$stamp" 2>/dev/null)" != "$args" ]; then
    cmake -S . -B "$dir" "$@" >/dev/null
    echo "$args" >"$stamp"
  fi
  # Progress lines hidden; warnings, errors and the build's exit status kept.
  local status=0
  cmake --build "$dir" -j "$(nproc)" 2>&1 | { grep -vE '^(\[ *[0-9]+%\] (Building|Linking|Built)|gmake|make)' || true; }
  status=${PIPESTATUS[0]}
  return "$status"
}
