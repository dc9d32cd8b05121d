#!/usr/bin/env bash
# Sets everything up on a fresh Debian machine, builds, and runs every test headless.
# With FL_SANITIZE_TESTS=1 the tests run a second time in an address/UB-sanitizer build.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh build
export QT_QPA_PLATFORM=offscreen
ctest --test-dir build --output-on-failure -j"$(nproc)" --timeout 300
if [ "${FL_SANITIZE_TESTS:-0}" = "1" ]; then
  scripts/setup.sh build-asan -DFL_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug
  ASAN_OPTIONS=detect_leaks=1 ctest --test-dir build-asan --output-on-failure -j"$(nproc)" --timeout 600
fi
