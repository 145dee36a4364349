#!/usr/bin/env bash
# Fails when a command or control id is a bare number where ids are named:
# in a message-map entry (ON_COMMAND(32870, ...)), and anywhere in the files
# that lay out menus, tool bars, keys and the command tables. Ids are named
# once, in controls/CommandIds.h for commands (platform/windowing/FrameWnd.h
# for the framework's own) and in the dialog's class for its controls.
set -euo pipefail
cd "$(dirname "$0")/.."
status=0
if grep -rnE --include='*.cpp' --include='*.h' '^\s*ON_[A-Z_]+\(([^,()]*,\s*)*[0-9]' \
    app view document objects raster controls effects library exchange animation engine platform |
  grep -v '#define' | sed 's/^/bare id in a message map: /' | grep . >&2; then
  status=1
fi
# The menus, bars, keys and command tables. A number in the command ranges
# (32000-35999, 57000-59999) outside a comment is an id written bare.
tables=(
  animation/PaneTimelieCommands.cpp app/AcceleratorTables.cpp app/CommandTable.cpp app/MainFrameBars.cpp app/MainFramePaneCommands.cpp
  app/MainFramePanes.cpp controls/PaneView.cpp effects/LiquifyDlg.cpp
  view/CommandStates.cpp view/ToolCommands.cpp view/VistrelViewContextMenu.cpp view/VistrelViewPanes.cpp
)
for file in "${tables[@]}"; do
  if sed -E 's://.*$::' "$file" | grep -nE '(^|[^0-9A-Za-z_.])(3[2-5][0-9]{3}|5[7-9][0-9]{3})([^0-9A-Za-z_.]|$)' |
    sed "s|^|bare id in a command table: $file:|" | grep . >&2; then
    status=1
  fi
done
exit $status
