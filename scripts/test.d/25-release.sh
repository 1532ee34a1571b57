# The native build once more as users build it first, optimised (Release: -O3, no debug information),
# and its tests: the optimiser sees warnings and undefined behaviour that the other builds do not.
set -euo pipefail
source "$(dirname "$0")/../lib.sh"
build_tree "$build_release" -DCMAKE_BUILD_TYPE=Release -DTRELMOR_BENCH=OFF
ctest --test-dir "$build_release" --output-on-failure -j "$jobs" --timeout 600
