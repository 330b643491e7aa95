#!/usr/bin/env bash
# Sets the machine up (missing Debian packages), builds the release game and starts it.
# Arguments go to the game: ./run.sh --headless --frames 120
set -euo pipefail
cd "$(dirname "$0")"
source scripts/setup.sh
mm_install_packages "${MM_RUN_PACKAGES[@]}"
mm_build build -DCMAKE_BUILD_TYPE=Release -DMM_TESTS=OFF -DMM_BENCH=OFF

args=("$@")
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [[ " $* " != *" --headless "* ]]; then
  echo "No display found: running headless."
  args=(--headless "${args[@]}")
fi
exec build/app/metromorph "${args[@]}"
