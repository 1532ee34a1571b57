#!/usr/bin/env bash
# Checks the built Trelmor.dll: it exports Startup and nothing else, and imports the host functions by
# name from VekLib.dll and otherwise only from system DLLs.
set -euo pipefail
dll=$1
dump=$(x86_64-w64-mingw32-objdump -p "$dll")
exports=$(printf '%s\n' "$dump" | awk '/\[Ordinal\/Name Pointer\] Table/{t=1;next} t&&/^[ \t]*\[/{print $NF} t&&/^$/{t=0}')
if [ -n "$exports" ] && [ "$exports" != "Startup" ]; then
    echo "$dll exports more than Startup:"; printf '%s\n' "$exports" | head; exit 1
fi
echo "exports: ${exports:-(none yet)}"
dlls=$(printf '%s\n' "$dump" | awk '/DLL Name:/{print $3}' | sort -u)
for d in $dlls; do
    case "$d" in
        VekLib.dll|KERNEL32.dll|msvcrt.dll|USER32.dll|GDI32.dll|SHELL32.dll|ADVAPI32.dll|COMCTL32.dll|ole32.dll) ;;
        *) echo "$dll imports from an unexpected DLL: $d"; exit 1 ;;
    esac
done
echo "imports from: $(echo $dlls)"
# Every host function the module calls comes from VekLib.dll, by name.
printf '%s\n' "$dump" | awk '/DLL Name:/{dll=$3} dll!="VekLib.dll"&&/\tVek[A-Z]/{print "imported from " dll ": " $0; bad=1} END{exit bad}'
