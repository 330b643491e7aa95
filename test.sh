#!/usr/bin/env bash
# Sets the machine up, builds everything with AddressSanitizer and UndefinedBehaviorSanitizer,
# and runs the whole suite through CTest. Exits non-zero on any failure.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/setup.sh
mm_install_packages "${MM_RUN_PACKAGES[@]}" "${MM_TEST_PACKAGES[@]}"
mm_build build-asan -DCMAKE_BUILD_TYPE=Debug "-DCMAKE_CXX_FLAGS_DEBUG=-O1 -g" -DMM_SANITIZE=ON

# intercept_tls_get_addr=0: the leak checker keeps its own list of each thread's dynamic TLS
# blocks by intercepting __tls_get_addr, and after the GL and sound libraries load that list can
# hold a block with a bogus address (LSAN_OPTIONS=verbosity=1 shows "DTLS 17 at
# 0x284b-0x180000394d"); scanning it at exit crashes the checker ("Tracer caught signal 11"), one
# windowed run in a few dozen on a loaded machine. Without the list those blocks go unscanned, so
# memory pointed to only from them would be reported as a leak: no leak is hidden.
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:intercept_tls_get_addr=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
ctest --test-dir build-asan --output-on-failure -j "$(nproc)" "$@"
