#!/usr/bin/env bash
# Fails when a message-map entry names a command or control by a bare number
# (ON_COMMAND(32870, ...)): ids are named once, in controls/CommandIds.h for
# commands and in the dialog's class for its controls.
set -euo pipefail
cd "$(dirname "$0")/.."
! grep -rnE --include='*.cpp' --include='*.h' '^\s*ON_[A-Z_]+\(([^,()]*,\s*)*[0-9]' \
    app view document objects raster controls effects library exchange animation engine platform |
  grep -v '#define' | sed 's/^/bare id in a message map: /' | grep . >&2
