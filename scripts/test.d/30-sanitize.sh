# The native tests once more with the address and undefined-behaviour sanitizers.
set -euo pipefail
source "$(dirname "$0")/../lib.sh"
build_tree "$build_sanitize" -DCMAKE_BUILD_TYPE=Debug -DTRELMOR_SANITIZE=ON -DTRELMOR_BENCH=OFF
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
    LSAN_OPTIONS=suppressions="$root/tests/support/lsan.supp" \
    ctest --test-dir "$build_sanitize" --output-on-failure -j "$jobs" --timeout 900
