#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (AddressSanitizer + UndefinedBehaviorSanitizer)
# and runs each for a short fixed time, starting from the committed findings in
# fuzz/corpus/<target>/ and the seeds fuzz_seeds writes with the program's own
# writers. Prints one line per target; any crash, leak, time-out or
# out-of-memory fails the run and keeps the input that caused it under
# build/fuzz/findings/.
# Usage: tools/fuzz.sh [seconds per target, default 10] [target ...]
# Targets are named as their sources in fuzz/ (ProjectOpenFuzz); none means all.
# JOBS limits the build jobs and the targets run at once (default: every core).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"

seconds=${1:-10}
shift || true
jobs=${JOBS:-$(nproc)}
build=build/fuzz
cmake -S . -B "$build" -G Ninja -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DVISTREL_FUZZ=ON -DVISTREL_TESTS=OFF >/dev/null
targets=()
if [ $# -gt 0 ]; then
  for name in "$@"; do
    if [ ! -f "fuzz/$name.cpp" ]; then echo "no fuzz target $name" >&2; exit 2; fi
    targets+=("fuzz_$name")
  done
else
  for src in fuzz/*.cpp; do
    targets+=("fuzz_$(basename "$src" .cpp)")
  done
fi

# Only the targets, their seed writers and what they link: the program,
# its tools and factory data are the test build's, not built again here.
cmake --build "$build" -j "$jobs" --target fuzz_seeds fuzz_engine_seeds "${targets[@]}" >/dev/null

findings="$top/$build/findings"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$findings"

# Starting corpora from the program's own writers, made afresh each run.
"$build/bin/fuzz_seeds" "$work/seeds"
"$build/bin/fuzz_engine_seeds" "$work/seeds"

# The targets run side by side, one a core; each writes its log and exit code.
for t in "${targets[@]}"; do
  while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n || true; done
  (
    mkdir -p "$work/$t"
    for seeds in "fuzz/corpus/${t#fuzz_}" "$work/seeds/${t#fuzz_}"; do
      if [ -d "$seeds" ]; then cp -r "$seeds"/. "$work/$t"/; fi
    done
    rc=0
    "$build/bin/$t" -max_total_time="$seconds" -rss_limit_mb=2048 -timeout=10 \
      -artifact_prefix="$findings/$t-" "$work/$t" >"$work/$t.log" 2>&1 || rc=$?
    echo "$rc" >"$work/$t.rc"
  ) &
done
wait

failed=0
for t in "${targets[@]}"; do
  rc=$(cat "$work/$t.rc")
  done_line=$(grep -E '^#[0-9]+[[:space:]]+DONE' "$work/$t.log" | tail -1 || true)
  runs=$(sed -E 's/^#([0-9]+).*/\1/' <<<"$done_line")
  cov=$(grep -oE 'cov: [0-9]+' <<<"$done_line" | cut -d' ' -f2 || true)
  corp=$(grep -oE 'corp: [0-9]+' <<<"$done_line" | cut -d' ' -f2 || true)
  if [ "$rc" -eq 0 ]; then
    printf '%-30s %9s runs  coverage %5s  corpus %5s  findings: none\n' "$t" "${runs:-?}" "${cov:-?}" "${corp:-?}"
  else
    failed=1
    printf '%-30s FINDING (exit %s), input kept in %s\n' "$t" "$rc" "$findings"
    grep -E 'FINDING:|ERROR|SUMMARY|runtime error|Test unit written' "$work/$t.log" | head -20 || tail -30 "$work/$t.log"
    # An abort or an escaped exception says why only in the lines before it.
    grep -B15 -m1 'deadly signal' "$work/$t.log" | grep -vE '^#[0-9]+' || true
  fi
done
exit "$failed"
