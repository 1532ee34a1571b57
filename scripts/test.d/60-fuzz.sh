# The drawing reader under libFuzzer (clang, with the address and undefined-behaviour sanitizers) for a
# bounded time (FUZZ_SECONDS, 60 by default), from a seed corpus of our drawing files. Any input that
# crashes, hangs or breaks the read-write-read promise is left in build/fuzz/artifacts/ and fails the
# step: it then belongs in tests/data/dxf/fuzz/ as a regression file, which the tests read too. A small
# file can expand to the loader's bound of elements (arrays of inserts), which takes some seconds under
# the sanitizers: an input counts as hanging after 30 s.
set -euo pipefail
source "$(dirname "$0")/../lib.sh"
seconds=${FUZZ_SECONDS:-60}
out="$root/build/fuzz"
fuzzer="$out/dxf_reader_fuzz"
# Every run starts from the seeds alone, so that what one run finds and how fast it goes do not depend on
# the runs before it.
rm -rf "$out/corpus" "$out/seeds"
mkdir -p "$out/corpus" "$out/seeds" "$out/artifacts"
# The reader and what it needs: the loader and the writer, guided by the fuzzer's coverage; the
# stand-in's drawing and the tables linked in with the sanitizers but without coverage, as they are not
# what is fuzzed (and the coverage hooks in the drawing's element lookups would swamp the run).
# (The drawing files' command-line options are not the reader's: left out.)
fuzzed=()
for f in "$root"/tests/vekhost/fuzz/*.cpp "$root"/vekhost/Dxf*.cpp "$root"/vekhost/DrawingLoad*.cpp \
         "$root"/vekhost/HostStyles.cpp "$root"/platform/FileOut.cpp "$root"/vekhost/Progress.cpp; do
    [[ $f == */DxfCommandLine.cpp ]] || fuzzed+=("$f")
done
plumbing=("$root"/veklib/*.cpp "$root"/settings/Tables.cpp)
flags=(-std=c++17 -O2 -g -I"$root" -fno-sanitize-recover=all -pthread)
stale=0
[ -x "$fuzzer" ] || stale=1
for f in "${fuzzed[@]}" "${plumbing[@]}" "$root"/vekhost/*.h "$root"/veklib/*.h "$0"; do
    [ "$f" -nt "$fuzzer" ] && stale=1
done
if [ $stale -eq 1 ]; then
    echo "building the fuzzer"
    rm -rf "$out/objects" && mkdir -p "$out/objects"
    for f in "${plumbing[@]}"; do
        clang++ "${flags[@]}" -fsanitize=address,undefined -c "$f" -o "$out/objects/$(basename "$f" .cpp).o" &
    done
    wait
    clang++ "${flags[@]}" -fsanitize=fuzzer,address,undefined "${fuzzed[@]}" "$out"/objects/*.o -o "$fuzzer"
fi
# The seeds: our drawings and the malformed files. The inputs the fuzzer once found faults with, and the
# file that expands to the loader's bound, are run once each instead: they take seconds, and as seeds
# their offspring would take most of the run.
regressions=("$root"/tests/data/dxf/fuzz/*.dxf "$root"/tests/data/dxf/bad/insert-bomb.dxf)
for f in "$root"/examples/*.dxf "$root"/tests/data/dxf/seeds/*.dxf "$root"/tests/data/dxf/bad/*.dxf; do
    [ "$f" = "$root/tests/data/dxf/bad/insert-bomb.dxf" ] || cp "$f" "$out/seeds/"
done
rm -f "$out"/artifacts/*
status=0
"$fuzzer" -timeout=30 -rss_limit_mb=2048 -malloc_limit_mb=512 -artifact_prefix="$out/artifacts/" \
    "${regressions[@]}" >"$out/regressions.log" 2>&1 || status=$?
if [ $status -ne 0 ]; then
    tail -40 "$out/regressions.log"
    echo "a regression input fails again: see $out/regressions.log"
    exit 1
fi
echo "regression inputs: ${#regressions[@]} run once each, all fine"
"$fuzzer" -max_total_time="$seconds" -timeout=30 -rss_limit_mb=2048 -malloc_limit_mb=512 -max_len=65536 \
    -dict="$root/tests/vekhost/fuzz/dxf.dict" -artifact_prefix="$out/artifacts/" -print_final_stats=1 \
    "$out/corpus" "$out/seeds" >"$out/fuzz.log" 2>&1 || status=$?
runs=$(awk -F: '/stat::number_of_executed_units/{gsub(/ /,"",$NF); print $NF}' "$out/fuzz.log")
rate=$(awk -F: '/stat::average_exec_per_sec/{gsub(/ /,"",$NF); print $NF}' "$out/fuzz.log")
echo "fuzzing the reader: ${runs:-?} runs in ${seconds} s, ${rate:-?} per second, corpus of $(ls "$out/corpus" | wc -l) inputs"
if [ $status -ne 0 ] || [ -n "$(ls -A "$out/artifacts")" ]; then
    tail -40 "$out/fuzz.log"
    echo "the fuzzer found a fault: see $out/artifacts/"
    exit 1
fi
