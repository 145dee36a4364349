#!/usr/bin/env bash
# Builds the release configuration and starts the program.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"

tools/setup.sh

build=build/release
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVISTREL_TESTS=OFF -DVISTREL_BENCH=ON >/dev/null
cmake --build "$build" -j "$(nproc)"
exec "$build/bin/Vistrel" "$@"
