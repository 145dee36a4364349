#!/usr/bin/env bash
# Builds the release configuration and starts the program. Only what the
# program needs when it runs is built: the program, the engine library, the
# tracing library, the tools and the factory data beside them; no tests and no
# benchmarks (tools/bench.sh builds and runs those).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"

tools/setup.sh

build=build/release
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVISTREL_TESTS=OFF -DVISTREL_BENCH=OFF >/dev/null
cmake --build "$build" -j "$(nproc)"
exec "$build/bin/Vistrel" "$@"
