#!/usr/bin/env bash
# Checks the built Trelmor.dll: it exports exactly Startup, and imports the host functions by name from
# VekLib.dll and otherwise only from system DLLs.
set -euo pipefail
dll=$1
dump=$(x86_64-w64-mingw32-objdump -p "$dll")
exports=$(printf '%s\n' "$dump" | awk '/\[Ordinal\/Name Pointer\] Table/{t=1;next} t&&/^[ \t]*\[/{print $NF} t&&/^$/{t=0}')
if [ "$exports" != "Startup" ]; then
    echo "$dll must export exactly Startup; it exports:"; printf '%s\n' "${exports:-(nothing)}" | head; exit 1
fi
echo "exports: $exports"
dlls=$(printf '%s\n' "$dump" | awk '/DLL Name:/{print $3}' | sort -u)
for d in $dlls; do
    case "$d" in
        VekLib.dll|KERNEL32.dll|msvcrt.dll|USER32.dll|GDI32.dll|SHELL32.dll|ADVAPI32.dll|COMCTL32.dll|ole32.dll) ;;
        *) echo "$dll imports from an unexpected DLL: $d"; exit 1 ;;
    esac
done
echo "imports from: $(echo $dlls)"
# Every host function the module calls comes from VekLib.dll, by name.
printf '%s\n' "$dump" | awk '
    /DLL Name:/ { dll = $3; next }
    /^The Export Tables/ { dll = "" }
    dll != "" && $NF ~ /^Vek[A-Z][A-Za-z0-9]*$/ {
        if (dll == "VekLib.dll") n++; else { print "imported from " dll ": " $NF; bad = 1 }
    }
    END { print "host functions imported by name from VekLib.dll: " n; exit bad || n == 0 }'
