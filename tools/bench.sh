#!/usr/bin/env bash
# Builds the benchmarks (Google Benchmark, bench/) in the release configuration
# and runs them one after another.
# Usage: tools/bench.sh [FILTER] [benchmark arguments ...]
# FILTER is an extended regular expression matched against the benchmark
# programs' names without "bench_" (CanvasPaint, 'Playback|TimelineScrub');
# none or "" means every benchmark. Only the chosen programs are built. Further
# arguments go to each program (--benchmark_filter=..., --benchmark_repetitions=5).
# Benchmarks that drive windows use the display in DISPLAY; run them on a quiet
# machine or say the load beside their figures.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"

filter=${1:-}
shift || true

tools/setup.sh

build=build/release
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVISTREL_TESTS=OFF -DVISTREL_BENCH=ON >/dev/null

targets=()
while read -r target; do
  name=${target#bench_}
  if [ -z "$filter" ] || grep -Eq -- "$filter" <<<"$name"; then
    targets+=("$target")
  fi
done < <(ninja -C "$build" -t targets all | sed -nE 's/^(bench_[A-Za-z0-9_]+): .*/\1/p' | sort -u)
if [ ${#targets[@]} -eq 0 ]; then
  echo "no benchmark matches '$filter'" >&2
  exit 2
fi

cmake --build "$build" -j "$(nproc)" --target "${targets[@]}"

failed=0
for target in "${targets[@]}"; do
  echo "== $target"
  "$build/bin/$target" "$@" || { echo "$target failed" >&2; failed=1; }
done
exit "$failed"
