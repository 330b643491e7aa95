#!/usr/bin/env bash
# Sets the machine up, builds everything with AddressSanitizer and UndefinedBehaviorSanitizer,
# and runs the whole suite through CTest. Exits non-zero on any failure.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/setup.sh
mm_install_packages "${MM_RUN_PACKAGES[@]}" "${MM_TEST_PACKAGES[@]}"
mm_build build-asan -DCMAKE_BUILD_TYPE=Debug "-DCMAKE_CXX_FLAGS_DEBUG=-O1 -g" -DMM_SANITIZE=ON

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
ctest --test-dir build-asan --output-on-failure -j "$(nproc)" "$@"
