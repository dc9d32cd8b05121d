#!/usr/bin/env bash
# Sets everything up on a fresh Debian machine, builds, and runs every test headless.
# Then, where the machine has the cores for it (or FL_SANITIZE_TESTS=1), the tests run a
# second time in an address/undefined-behaviour sanitizer build; FL_SANITIZE_TESTS=0 skips it.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh build
export QT_QPA_PLATFORM=offscreen
ctest --test-dir build --output-on-failure -j"$(nproc)" --timeout 300

sanitize=${FL_SANITIZE_TESTS:-auto}
if [ "$sanitize" = "auto" ]; then
  if [ "$(nproc)" -ge 6 ]; then sanitize=1; else sanitize=0; fi
fi
if [ "$sanitize" = "1" ]; then
  scripts/setup.sh build-asan -DFL_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug
  ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
    ctest --test-dir build-asan --output-on-failure -j"$(nproc)" --timeout 600
fi
