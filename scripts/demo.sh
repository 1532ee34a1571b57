#!/usr/bin/env bash
# The main job: builds the native tree when needed, runs vekhost on its demo drawing, then runs the
# plug-in's clearance command on the example die plate. Everything goes to build/demo/: the pictures
# before and after, the drawing with the new figures, the run's report. The run keeps its settings in
# build/demo/settings, so the demo never changes the user's own.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
ensure_packages
build_tree "$build_native" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
demo="$root/build/demo"
mkdir -p "$demo"
vekhost="$build_native/bin/vekhost"
"$vekhost" demo --png "$demo/demo.png" --svg "$demo/demo.svg" "$@"
echo
cd "$root"  # the pictures' titles name the drawing as given
plate="examples/dieplate.dxf"
"$vekhost" show "$plate" --png "$demo/dieplate-before.png" --svg "$demo/dieplate-before.svg"
echo
settings=(env XDG_CONFIG_HOME="$demo/settings")
# First with the settings at their defaults (rows 1 to 3: corner and chamfer clearances)...
"${settings[@]}" "$vekhost" config reset >/dev/null
"${settings[@]}" "$vekhost" run "$plate" \
    -o "$demo/dieplate-after.dxf" --png "$demo/dieplate-after.png" --svg "$demo/dieplate-after.svg" \
    --json "$demo/dieplate-after.json"
echo
# ...then with every row enabled: corner rows 1 to 5, contour rows 11 to 14, hole rows 21 to 23.
all=()
for row in 1 2 3 4 5 11 12 13 14 21 22 23; do all+=(--set "mIsCheck$row=1"); done
"${settings[@]}" "$vekhost" run "$plate" "${all[@]}" \
    -o "$demo/dieplate-all.dxf" --png "$demo/dieplate-all.png" --svg "$demo/dieplate-all.svg" \
    --json "$demo/dieplate-all.json"
"${settings[@]}" "$vekhost" config reset >/dev/null
echo
echo "pictures: $demo/dieplate-before.png, $demo/dieplate-after.png (default rows), $demo/dieplate-all.png (every row)"
