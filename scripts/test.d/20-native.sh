# The native build and its tests.
set -euo pipefail
source "$(dirname "$0")/../lib.sh"
build_tree "$build_native" -DCMAKE_BUILD_TYPE=RelWithDebInfo
ctest --test-dir "$build_native" --output-on-failure -j "$jobs" --timeout 600
# The Linux module, like the Windows one, lets nothing out but Startup.
exports=$(nm -D --defined-only "$build_native/bin/libTrelmor.so" | awk '{print $3}')
[ "$exports" = "Startup" ] || { echo "libTrelmor.so must export exactly Startup; it exports: $exports"; exit 1; }
