#!/usr/bin/env bash
# Formats the C++ lines a change touches with the project's .clang-format,
# leaving the lines around them as they are. New files count once they are
# added to git (git add -N FILE).
#   tools/format.sh            lines changed since main, committed or not
#   tools/format.sh BASE       lines changed since BASE (a commit or branch)
#   tools/format.sh --check [BASE]
#                              lists what would change and fails if anything would
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"

check=
if [ "${1:-}" = "--check" ]; then
  check=--diff
  shift
fi
base=${1:-main}
extensions=cpp,h

if [ -n "$check" ]; then
  out=$(git clang-format --binary clang-format --extensions "$extensions" --diff "$base" -- || true)
  case "$out" in
    ""|"no modified files to format"|"clang-format did not modify any files") exit 0 ;;
  esac
  printf '%s\n' "$out"
  exit 1
fi
git clang-format --binary clang-format --extensions "$extensions" --force "$base" --
