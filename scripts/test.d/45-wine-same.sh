# The example's runs under Wine (vekhost.exe) give the same drawings as the native runs: the same figures,
# kinds, layers and attributes, coordinates to 1e-12 (the two C libraries may round a square root or a
# cosine differently in the last bit). Two runs: the tests' own module, and the plug-in with every row
# enabled on top of the default settings (stored afresh on both sides, the Wine side in the build's
# own prefix).
set -euo pipefail
source "$(dirname "$0")/../lib.sh"
work="$root/build/wine-same"
rm -rf "$work" && mkdir -p "$work"
export WINEPREFIX="$build_win64/wineprefix" WINEDEBUG=-all
plate="$root/examples/dieplate.dxf"
rows=() off=()
for row in 1 2 3 4 5 11 12 13 14 21 22 23; do rows+=(--set "mIsCheck$row=1"); off+=(--set "mIsCheck$row=0"); done

native() { XDG_CONFIG_HOME="$work/config" "$build_native/bin/vekhost" "$@" >>"$work/native.log"; }
windows() { wine "$build_win64/bin/vekhost.exe" "$@" >>"$work/wine.log" </dev/null; }

# The tests' module makes none of the plug-in's rows: they are off for its runs, whatever the store holds
# (a row left on would be reported as failed, exit status 4).
native run "$plate" --layers 6 "${off[@]}" --plugin "$build_native/bin/test_plugin_module.so" -o "$work/module-native.dxf"
windows run "$plate" --layers 6 "${off[@]}" --plugin "$build_win64/bin/test_plugin_module.dll" -o "$work/module-wine.dxf"
native config reset
windows config reset
native run "$plate" "${rows[@]}" -o "$work/plugin-native.dxf"
windows run "$plate" "${rows[@]}" -o "$work/plugin-wine.dxf"
# The plug-in's settings are in the prefix's registry, as the Windows registry holds them: all 96 values
# under the plug-in's key, the run's own --set values put back after it (mIsCheck23 at its default).
key='HKCU\SOFTWARE\Kestrane\VEK\Trelmor'
wine reg query "$key" </dev/null >"$work/registry.txt" 2>/dev/null
values=$(grep -c -E '^\s+m[A-Za-z]+[0-9]*\s+REG_SZ' "$work/registry.txt" || true)
[ "$values" -eq 96 ] || { echo "the prefix's registry holds $values of the 96 settings"; cat "$work/registry.txt"; exit 1; }
grep -q -E '^\s+mIsCheck23\s+REG_SZ\s+0\s*$' "$work/registry.txt" ||
    { echo "mIsCheck23 is not back at 0 in the prefix's registry"; exit 1; }
echo "the prefix's registry holds the 96 settings under $key"

for run in module plugin; do
    for side in native wine; do
        "$build_native/bin/vekhost" show "$work/$run-$side.dxf" --json "$work/$run-$side.json" >/dev/null
    done
    /usr/bin/python3 - "$work/$run-native.json" "$work/$run-wine.json" "$run" <<'PY'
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
print(f"{sys.argv[3]}: the native and the Wine run agree on {len(a['figures'])} figures")
PY
done
