#!/usr/bin/env bash
# Fails when a file of a lower floor includes a header of a higher one.
#
# Crossings that are still in the tree are listed, with the reason for each
# group, in tools/floor-crossings.txt. A crossing missing from that list fails,
# and so does a listed crossing that is gone: the list only ever shrinks.
#
#   tools/check-floors.sh            check the tree
#   tools/check-floors.sh --current  print the crossings the tree has now
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"

# The floors from the bottom up; folders on one line are one floor and may
# include each other.
floors='platform
raster engine
objects
animation
exchange library effects controls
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

if [[ "${1:-}" == "--current" ]]; then
  current
  exit 0
fi

list=tools/floor-crossings.txt
# Every entry sits in a group under a reason ("# ..." line) and names a file
# and the header it includes.
bad=$(awk '/^#/ { reason = 1; next } /^[[:space:]]*$/ { next }
           !reason || NF != 2 { print FILENAME ":" FNR ": " $0 }' "$list")
if [[ -n "$bad" ]]; then
  echo "$list: entries need a reason line above them and the form 'file header':" >&2
  echo "$bad" >&2
  exit 1
fi

now=$(mktemp)
known=$(mktemp)
trap 'rm -f "$now" "$known"' EXIT
current >"$now"
grep -v '^#' "$list" | awk 'NF' | LC_ALL=C sort -u >"$known"

added=$(LC_ALL=C comm -23 "$now" "$known")
gone=$(LC_ALL=C comm -13 "$now" "$known")
status=0
if [[ -n "$added" ]]; then
  echo "A lower floor includes a higher one (floors, bottom up: $(echo "$floors" | paste -sd '|' | sed 's/|/ < /g')):" >&2
  echo "$added" | sed 's/ / includes /; s/^/  /' >&2
  echo "Give the lower floor a narrow service of its own instead, implemented above and installed at start-up." >&2
  status=1
fi
if [[ -n "$gone" ]]; then
  echo "These crossings are gone; remove them from $list:" >&2
  echo "$gone" | sed 's/^/  /' >&2
  status=1
fi
exit $status
