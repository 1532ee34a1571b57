#!/usr/bin/env bash
# Installs what is missing, builds the native, sanitizer and Windows builds and runs every test.
# Each step is a file of scripts/test.d, run in name order; the run fails when any step fails.
set -uo pipefail
source "$(dirname "$0")/lib.sh"
ensure_packages || { echo "FAILED: installing packages"; exit 1; }
failed=()
for step in "$root"/scripts/test.d/*.sh; do
    name=$(basename "$step" .sh)
    echo "==== $name"
    start=$(date +%s)
    if bash "$step"; then
        echo "==== $name passed in $(( $(date +%s) - start )) s"
    else
        echo "==== $name FAILED after $(( $(date +%s) - start )) s"
        failed+=("$name")
    fi
done
if [ ${#failed[@]} -ne 0 ]; then
    echo "FAILED steps: ${failed[*]}"
    exit 1
fi
echo "all test steps passed"
