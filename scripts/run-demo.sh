#!/usr/bin/env bash
# Builds the browser and runs it on the demo project in examples/demo: the project is packed
# the way authors pack theirs (gfx.x from gfx/, then the package of Config.MOX and gfx.x)
# and carried in a copy of the program, which is then started.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh
build="${HK_BUILD_DIR:-build}"
pack="$build/bin/harbor-kite-pack"
demo="$build/demo"
rm -rf "$demo"
mkdir -p "$demo"
"$pack" create "$demo/gfx.x" examples/demo/gfx/*
"$pack" create "$demo/package.x" examples/demo/Config.MOX "$demo/gfx.x"
"$pack" embed "$build/bin/Harbor Kite" "$demo/package.x" -o "$demo/Harbor Kite"
exec "$demo/Harbor Kite" "$@"
