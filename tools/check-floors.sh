#!/usr/bin/env bash
# Fails when a file of a lower floor includes a header of a higher one: the
# fast first check, before anything is built. The build checks the same
# floors by linking each floor's library on its own (cmake/Program.cmake).
#
#   tools/check-floors.sh            check the tree
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"

# The floors from the bottom up; folders on one line are one floor and may
# include each other.
floors='platform
raster engine
objects
animation exchange library effects controls
document
view
app'

# Sources compiled into the engine library as well as into the program have
# one source, kept in the program's folder; their headers belong to the
# engine's build too, so the engine may include them.
shared=$(sed -n '/^set(TORVANE_FROM_PROGRAM/,/^)/{s/^ *\([a-z]*\/[A-Za-z0-9_]*\)\.cpp *$/\1.h/p}' cmake/Engine.cmake)

current() {
  local folders
  folders=$(echo $floors)
  # shellcheck disable=SC2086
  grep -rHo --include='*.h' --include='*.cpp' --include='*.inc' \
      '^[[:space:]]*#[[:space:]]*include[[:space:]]*"[a-z]*/[^"]*"' $folders |
    awk -v floors="$floors" -v shared="$shared" '
      BEGIN {
        n = split(floors, line, "\n")
        for (i = 1; i <= n; i++) {
          m = split(line[i], name, " ")
          for (j = 1; j <= m; j++) level[name[j]] = i
        }
        n = split(shared, s, "\n")
        for (i = 1; i <= n; i++) engineShared[s[i]] = 1
      }
      {
        file = $0; sub(/:.*/, "", file)
        header = $0; sub(/^[^"]*"/, "", header); sub(/"$/, "", header)
        from = file; sub(/\/.*/, "", from)
        to = header; sub(/\/.*/, "", to)
        if (!(to in level) || level[to] <= level[from]) next
        if (from == "engine" && (header in engineShared)) next
        print file " " header
      }' | LC_ALL=C sort -u
}

crossings=$(current)
if [[ -n "$crossings" ]]; then
  echo "A lower floor includes a higher one (floors, bottom up: $(echo "$floors" | paste -sd '|' | sed 's/|/ < /g')):" >&2
  echo "$crossings" | sed 's/ / includes /; s/^/  /' >&2
  echo "Give the lower floor a narrow service of its own instead, implemented above and installed at start-up." >&2
  exit 1
fi
