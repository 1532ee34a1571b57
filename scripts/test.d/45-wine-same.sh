# The example's run under Wine (vekhost.exe with the Windows build of the tests' module) gives the same
# drawing as the native run: the same figures, kinds, layers and attributes, coordinates to 1e-12 (the
# two C libraries may round a square root or a cosine differently in the last bit).
set -euo pipefail
source "$(dirname "$0")/../lib.sh"
work="$root/build/wine-same"
rm -rf "$work" && mkdir -p "$work"
export WINEPREFIX="$build_win64/wineprefix" WINEDEBUG=-all
plate="$root/examples/dieplate.dxf"
XDG_CONFIG_HOME="$work/config" "$build_native/bin/vekhost" run "$plate" --layers 6 \
    --plugin "$build_native/bin/test_plugin_module.so" -o "$work/native.dxf" >"$work/native.log"
wine "$build_win64/bin/vekhost.exe" run "$plate" --layers 6 \
    --plugin "$build_win64/bin/test_plugin_module.dll" -o "$work/wine.dxf" >"$work/wine.log" </dev/null
for side in native wine; do
    "$build_native/bin/vekhost" show "$work/$side.dxf" --json "$work/$side.json" >/dev/null
done
/usr/bin/python3 - "$work/native.json" "$work/wine.json" <<'PY'
import json, sys
a, b = (json.load(open(p, encoding="utf-8")) for p in sys.argv[1:3])
def walk(x, y, where):
    if isinstance(x, float) or isinstance(y, float):
        if abs(x - y) > 1e-12: raise SystemExit(f"{where}: {x} natively, {y} under Wine")
    elif isinstance(x, dict):
        if x.keys() != y.keys(): raise SystemExit(f"{where}: {sorted(x)} natively, {sorted(y)} under Wine")
        for k in x: walk(x[k], y[k], f"{where}.{k}")
    elif isinstance(x, list):
        if len(x) != len(y): raise SystemExit(f"{where}: {len(x)} natively, {len(y)} under Wine")
        for i, (p, q) in enumerate(zip(x, y)): walk(p, q, f"{where}[{i}]")
    elif x != y and where != "$.drawing":
        raise SystemExit(f"{where}: {x!r} natively, {y!r} under Wine")
walk(a, b, "$")
print(f"native and Wine runs agree: {len(a['figures'])} figures")
PY
