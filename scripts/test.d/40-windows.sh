# The Windows cross build: its module checks, then its tests under Wine in the build's own prefix, with a
# display of their own for the dialog tests.
set -euo pipefail
source "$(dirname "$0")/../lib.sh"
build_tree "$build_win64" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64.cmake" -DCMAKE_BUILD_TYPE=RelWithDebInfo
bash "$root/scripts/check-module.sh" "$build_win64/bin/Trelmor.dll"
# An X server on the first free display, up before Wine starts: the prefix's desktop process, which
# the first Wine program starts, binds every later program to the display it found. Its pid is ended
# when the step ends, however it ends.
xvfb_pid=""
stop_xvfb() { [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null || true; }
trap stop_xvfb EXIT
for n in $(seq 90 199); do
    [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ] && continue
    Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp </dev/null >/dev/null 2>&1 &
    xvfb_pid=$!
    for _ in $(seq 50); do
        [ -e "/tmp/.X11-unix/X$n" ] && break
        kill -0 "$xvfb_pid" 2>/dev/null || break
        sleep 0.1
    done
    if [ -e "/tmp/.X11-unix/X$n" ] && kill -0 "$xvfb_pid" 2>/dev/null; then
        export DISPLAY=":$n"
        break
    fi
    stop_xvfb
    xvfb_pid=""
done
[ -n "$xvfb_pid" ] || { echo "no free display for Xvfb"; exit 1; }
echo "Wine on display $DISPLAY (Xvfb pid $xvfb_pid)"

export WINEPREFIX="$build_win64/wineprefix" WINEDEBUG=-all
# A persistent server and a booted prefix before CTest, so no test waits for Wine's services to close
# the inherited pipes; the server then ends by itself.
mkdir -p "$WINEPREFIX"
wine wineboot --init </dev/null >/dev/null 2>&1 || true
wineserver -p10 || true
wine wineboot </dev/null >/dev/null 2>&1 || true

# Dialogs under a bare X server: Wine draws the caption and frame itself (no window manager), and the
# dialog font "MS Shell Dlg" is a face with Hangul (fonts-nanum) so the Korean texts render.
wine reg add 'HKCU\Software\Wine\X11 Driver' /v Decorated /t REG_SZ /d N /f </dev/null >/dev/null 2>&1
wine reg add 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\FontSubstitutes' /v 'MS Shell Dlg' \
    /t REG_SZ /d NanumGothic /f </dev/null >/dev/null 2>&1

status=0
ctest --test-dir "$build_win64" --output-on-failure -j "$jobs" --timeout 900 || status=$?
wineserver -w
stop_xvfb
xvfb_pid=""
exit $status
