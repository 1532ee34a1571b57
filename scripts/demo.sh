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
# The default rows (corner clearance, rows 1 to 3) and the contour 5 away (row 11).
XDG_CONFIG_HOME="$demo/settings" "$vekhost" run "$plate" --set mIsCheck11=1 \
    -o "$demo/dieplate-after.dxf" --png "$demo/dieplate-after.png" --svg "$demo/dieplate-after.svg" \
    --json "$demo/dieplate-after.json"
