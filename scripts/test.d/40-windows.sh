# The Windows cross build: its module checks, then its tests under Wine in the build's own prefix.
set -euo pipefail
source "$(dirname "$0")/../lib.sh"
build_tree "$build_win64" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64.cmake" -DCMAKE_BUILD_TYPE=RelWithDebInfo
bash "$root/scripts/check-module.sh" "$build_win64/bin/Trelmor.dll"
export WINEPREFIX="$build_win64/wineprefix" WINEDEBUG=-all
# A persistent server and a booted prefix before CTest, so no test waits for Wine's services to close
# the inherited pipes; the server then ends by itself.
mkdir -p "$WINEPREFIX"
wine wineboot --init </dev/null >/dev/null 2>&1 || true
wineserver -p10 || true
wine wineboot </dev/null >/dev/null 2>&1 || true
status=0
ctest --test-dir "$build_win64" --output-on-failure -j "$jobs" --timeout 900 || status=$?
wineserver -w
exit $status
