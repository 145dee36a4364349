#!/usr/bin/env bash
# Checks that no floor includes a higher one (tools/check-floors.sh), builds
# the test configuration (AddressSanitizer + UndefinedBehaviorSanitizer) and
# runs every test through CTest. Tests labelled x11 need an X server; the
# whole run goes under Xvfb so they have one, the rest use Qt's offscreen platform.
# Then tools/fuzz.sh builds the fuzz targets with clang and runs each briefly.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"

# A lower floor that includes a higher one, a message map that names an id
# by its bare number, or a test source unfit for a batch fails before
# anything is built.
tools/check-floors.sh
tools/check-command-ids.sh
tools/check-unity-batches.sh
tools/setup.sh

build=build/asan
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVISTREL_SANITIZE=ON -DVISTREL_TESTS=ON >/dev/null
cmake --build "$build" -j "$(nproc)"

jobs=$(nproc)
# The x11 tests take turns on a display and spend much of their time waiting
# for the X server and the window manager: one display per two cores runs that
# many of them at once (one on two cores, four on eight).
export VISTREL_X11_DISPLAYS=$(( jobs / 2 > 1 ? jobs / 2 : 1 ))
export VISTREL_X11_RESOURCES="$top/$build/x11-displays.json"
cd "$build"
# A test that hangs fails after five minutes instead of holding the run.
xvfb-run -a -s "-screen 0 1280x1024x24" "$top/tools/with-wm.sh" \
  ctest --output-on-failure -j "$jobs" --timeout 300 --resource-spec-file "$VISTREL_X11_RESOURCES" "$@"

# The fuzz targets, built with clang, each run briefly; a finding fails the run.
cd "$top"
tools/fuzz.sh
