#!/usr/bin/env bash
# Builds everything and runs every test under one Xvfb.
# Extra arguments go to ctest, e.g. -R Archive.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh
build="${HK_BUILD_DIR:-build}"
scripts/with-xvfb.sh ctest --test-dir "$build" --output-on-failure -j "$(nproc)" "$@"
