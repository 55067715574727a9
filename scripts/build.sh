#!/usr/bin/env bash
# Configures and builds everything into $HK_BUILD_DIR (default: build).
# Extra arguments go to the CMake configure step, e.g. -DHK_SANITIZE=ON.
set -euo pipefail
cd "$(dirname "$0")/.."
build="${HK_BUILD_DIR:-build}"
cmake -S . -B "$build" -G Ninja "$@" >/dev/null
cmake --build "$build"
