#!/usr/bin/env bash
# Checks that the command lines of README.md and docs/ (code blocks, and
# commands quoted inline) run as written on a fresh clone.
#   tools/check-doc-commands.sh [--list] [BUILT_TREE]
# --list only prints each command with where it stands and how it is checked.
# Otherwise the cheap commands run for real in a fresh clone of HEAD (set-up,
# configure, one test program built, one test run, the seam list); the dear
# ones (full builds, every test, benchmarks, fuzzing, screenshots) are
# checked for the scripts, programs and targets they name, and a ctest
# selection must pick at least one test in BUILT_TREE, an already built test
# tree (default build/asan of this checkout). The fresh clone's test build
# takes a few minutes of processor time; run it before a change to the docs
# lands.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"

list_only=0
if [ "${1:-}" = "--list" ]; then
  list_only=1
  shift
fi
built=$(cd "${1:-build/asan}" 2>/dev/null && pwd || true)

# Every command: "file:line<TAB>command". Code blocks are lines indented by
# four spaces after a blank line; inline ones are backticked spans that start
# like a command of the tree.
extract() {
  local f
  for f in README.md docs/*.md; do
    awk -v f="$f" '
      /^    [^ -]/ && (prev == "" || code) { code = 1; line = substr($0, 5); sub(/  +#.*$/, "", line); print f ":" NR "\t" line; prev = $0; next }
      { code = 0; prev = $0 }
    ' "$f"
    grep -noE '`(tools/[a-z-]+\.(sh|py)|python3 tools/|cmake --|cmake -S|ninja -C|ctest -|cd build/)[^`]*`' "$f" |
      sed -E 's/^([0-9]+):`(.*)`$/'"${f//\//\\/}"':\1\t\2/' | grep -vE $'\tctest -[A-Z]$' || true
  done | sort -u -t$'\t' -k2,2 | sort -t: -k1,1 -k2,2n
}

# How a command is checked: run (cheap, in the fresh clone), select (a ctest
# selection that must pick tests), or name (the scripts, programs and targets
# it names must exist).
kind() {
  case "$1" in
    "tools/setup.sh" | "python3 tools/list-seams.py" | "cmake -S . -B build/asan "* | \
      "cmake --build build/asan --target test_platform" | "cd build/asan && ctest -R '^platform:CArchiveTest' --output-on-failure")
      echo run ;;
    *ctest\ -L* | *ctest\ -R* | *ctest\ -N*) echo select ;;
    *) echo name ;;
  esac
}

failures=0
targets=""
fail() {
  echo "FAIL $*" >&2
  failures=$((failures + 1))
}

# The scripts and programs a command names exist: scripts in the tree and
# valid bash, programs as build targets of the tree.
check_names() {
  local cmd=$1 word target
  for word in $cmd; do
    case "$word" in
      tools/*.sh | ../../tools/*.sh)
        word=${word#../../}
        [ -x "$word" ] || fail "$cmd: $word is not an executable script"
        bash -n "$word" || fail "$cmd: $word does not parse" ;;
      tools/*.py)
        [ -f "$word" ] || fail "$cmd: $word is missing"
        python3 -c 'import ast, sys; ast.parse(open(sys.argv[1]).read())' "$word" || fail "$cmd: $word does not parse" ;;
      build/*/bin/* | build/*/tools/*)
        target=$(basename "$word")
        grep -rqE "add_executable\(\s*$target\b|add_executable\(\s*\\\$\{|vistrel_[a-z_]*\($target\b" \
          --include=CMakeLists.txt --include='*.cmake' . || fail "$cmd: no target makes $target" ;;
    esac
  done
  if [[ $cmd =~ --target\ (.*)$ ]] || [[ $cmd =~ ^ninja\ -C\ [^\ ]+\ (.*)$ ]]; then
    for target in ${BASH_REMATCH[1]}; do
      [ -n "$built" ] && [ -f "$built/build.ninja" ] || continue
      [ -n "$targets" ] || targets=$(ninja -C "$built" -t targets all)
      grep -q "^$target:" <<<"$targets" || fail "$cmd: no target $target"
    done
  fi
}

# A ctest selection picks at least one test of the built tree.
check_selection() {
  local cmd=$1 args
  [ -n "$built" ] && [ -f "$built/CTestTestfile.cmake" ] || { fail "$cmd: no built test tree to select from"; return; }
  args=$(sed -E 's/.*ctest //; s/--output-on-failure|--timeout [0-9]+//g' <<<"$cmd")
  local count
  count=$(cd "$built" && eval "ctest -N $args" | sed -n 's/^Total Tests: //p')
  [ "${count:-0}" -gt 0 ] || fail "$cmd: selects no test"
  echo "  selects $count tests"
}

mapfile -t commands < <(extract)
if [ $list_only = 1 ]; then
  for entry in "${commands[@]}"; do
    printf '%-6s %s\n' "$(kind "${entry#*$'\t'}")" "$entry"
  done
  exit 0
fi

clone=$(mktemp -d /tmp/doc-commands.XXXXXX)
trap 'rm -rf "$clone"' EXIT
git clone -q "$top" "$clone/tree"

for entry in "${commands[@]}"; do
  cmd=${entry#*$'\t'}
  echo "== ${entry%%$'\t'*}: $cmd"
  case $(kind "$cmd") in
    run) (cd "$clone/tree" && CCACHE_DISABLE=1 CMAKE_BUILD_PARALLEL_LEVEL=4 bash -c "$cmd" >"$clone/out.log" 2>&1) ||
           { tail -20 "$clone/out.log" >&2; fail "$cmd"; } ;;
    select) check_names "$cmd"; check_selection "$cmd" ;;
    name) check_names "$cmd" ;;
  esac
done
[ $failures = 0 ] && echo "every command checked" || { echo "$failures failed" >&2; exit 1; }
