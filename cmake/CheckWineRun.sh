#!/usr/bin/env bash
# The Wine wrapper runs a program once more only when Wine itself failed the run, and lets the second
# outcome stand: checked with a stand-in for wine that fails each way once, always, or never.
# Run with: bash CheckWineRun.sh <the wrapper's template>
set -uo pipefail
template=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
sed "s|@CMAKE_BINARY_DIR@|$work|g" "$template" >"$work/wine-run.sh"

# The stand-in: its first run behaves as $FIRST says, every later run as $LATER says; each run is counted.
cat >"$work/wine" <<'STANDIN'
#!/bin/sh
n=$(cat "$COUNT" 2>/dev/null || echo 0); n=$((n + 1)); echo "$n" >"$COUNT"
how=$LATER; [ "$n" -eq 1 ] && how=$FIRST
case "$how" in
    pass) echo "[  PASSED  ] 1 test."; exit 0 ;;
    fail) echo "[  FAILED  ] 1 test."; exit 1 ;;
    dlfini) echo "[  PASSED  ] 1 test."; echo "Inconsistency detected by ld.so: dl-fini.c: 87: _dl_fini: Assertion failed!" >&2; exit 127 ;;
    silent) exit 1 ;;
esac
STANDIN
chmod +x "$work/wine"

failures=0
# first run, later runs, the wrapper's status expected (0 or non-zero), runs expected
check() {
    rm -f "$work/count"
    COUNT="$work/count" FIRST=$1 LATER=$2 TRELMOR_WINE="$work/wine" sh "$work/wine-run.sh" test.exe \
        >"$work/out" 2>"$work/err"
    local status=$? runs
    runs=$(cat "$work/count")
    local got=0; [ "$status" -ne 0 ] && got=nonzero
    if [ "$got" != "$3" ] || [ "$runs" != "$4" ]; then
        echo "FAIL: first $1, later $2: status $status after $runs runs; wanted $3 after $4"
        failures=$((failures + 1))
    fi
    # A retried run's first output is on standard error under its heading, never on standard output.
    if [ "$4" = 2 ] && ! grep -q '^==== wine-run: the run below failed in Wine itself' "$work/err"; then
        echo "FAIL: first $1, later $2: the first run's output is not marked on standard error"
        failures=$((failures + 1))
    fi
    [ "$(grep -c 'PASSED\|FAILED' "$work/out")" -le 1 ] || {
        echo "FAIL: first $1, later $2: two runs' results on standard output"
        failures=$((failures + 1))
    }
}
check pass pass 0 1
check fail fail nonzero 1
check dlfini pass 0 2
check silent pass 0 2
check silent silent nonzero 2
check dlfini dlfini nonzero 2
check silent fail nonzero 2
[ "$failures" -eq 0 ] && echo "the wrapper retries only Wine's own failures"
exit "$failures"
