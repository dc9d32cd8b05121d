#!/usr/bin/env bash
# Sets everything up on a fresh Debian machine, builds the program, flsim and the fake driver
# libraries (not the tests), and starts the program. With --build-only it only builds.
set -euo pipefail
cd "$(dirname "$0")/.."
FL_TARGETS="Q_fl flsim fake_ftd2xx fake_kx7710 fake_kx741" scripts/setup.sh build
[ "${1:-}" = "--build-only" ] && exit 0
exec build/Q_fl "$@"
