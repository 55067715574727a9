#!/usr/bin/env bash
# Builds the browser and runs it on the demo project in examples/demo.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh
build="${HK_BUILD_DIR:-build}"
exec "$build/bin/Harbor Kite" "$@"
