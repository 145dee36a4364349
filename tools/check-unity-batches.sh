#!/usr/bin/env bash
# Test sources compile in batches (cmake/Unity.cmake): what one source
# declares at file scope, in an unnamed namespace or as a macro reaches the
# sources after it, and can silently become a better overload or hide a
# name they mean. So every batched source keeps its file-local names in a
# namespace named after the file (no unnamed namespace) and undefines the
# macros it defines, unless tests/UnityAlone.cmake compiles it alone; a
# `using namespace` goes inside that namespace too. The programs in
# tests/support and tests/plugins are not batched.
set -euo pipefail
cd "$(dirname "$0")/.."
status=0
sources=$(find tests -name '*.cpp' -not -path 'tests/plugins/*' \
  -not -path 'tests/support/Wayland*' -not -path 'tests/support/ScreenCastPortal.cpp')
if grep -lE '^namespace \{' $sources | sed 's/^/an unnamed namespace, which a batch shares: /' | grep . >&2; then
  status=1
fi
if awk 'FNR == 1 { depth = 0 }
    /^namespace [A-Za-z0-9_:]+ \{/ { depth++ }
    /^\} *\/\/ *namespace/ { depth-- }
    /^using namespace/ && !depth { print "a using-directive at file scope, which a batch shares: " FILENAME ":" FNR }' \
    $sources | grep . >&2; then
  status=1
fi
alone=$(sed -nE 's|^  ([A-Za-z0-9_/]+\.cpp)$|tests/\1|p' tests/UnityAlone.cmake)
for file in $(grep -lE '^\s*#\s*define\s' $sources); do
  if grep -qxF "$file" <<<"$alone"; then
    continue
  fi
  for macro in $(sed -nE 's/^\s*#\s*define\s+([A-Za-z_][A-Za-z0-9_]*).*/\1/p' "$file"); do
    if ! grep -qE "^\s*#\s*undef\s+$macro\b" "$file"; then
      echo "a macro left defined for the batch: $file: $macro" >&2
      status=1
    fi
  done
done
exit $status
