# The native build and its tests.
set -euo pipefail
source "$(dirname "$0")/../lib.sh"
build_tree "$build_native" -DCMAKE_BUILD_TYPE=RelWithDebInfo
ctest --test-dir "$build_native" --output-on-failure -j "$jobs" --timeout 600
