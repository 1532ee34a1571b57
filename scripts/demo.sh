#!/usr/bin/env bash
# The main job: builds the native tree when needed, then runs vekhost on its demo drawing and writes
# the pictures into build/demo/.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
ensure_packages
build_tree "$build_native" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
mkdir -p "$root/build/demo"
"$build_native/bin/vekhost" demo --png "$root/build/demo/demo.png" --svg "$root/build/demo/demo.svg" "$@"
