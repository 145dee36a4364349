#!/usr/bin/env bash
# Runs a command on the current X display with a window manager managing it,
# as on a desktop: windows get frames, focus, stacking and the work area, and
# the x11 tests see owned dialogs, pop-ups and moves the way users do.
#   tools/with-wm.sh COMMAND [ARGS...]
# Starts openbox on $DISPLAY, waits until it manages the root window, runs the
# command, then stops the window manager; the command's exit status is kept.
set -euo pipefail

if [ $# -eq 0 ]; then
  echo "usage: $0 COMMAND [ARGS...]" >&2
  exit 2
fi
if [ -z "${DISPLAY:-}" ]; then
  echo "$0: no DISPLAY to manage" >&2
  exit 2
fi

# The window manager names a window of its own on the root window; a name left
# behind by one that has ended points at a window that no longer exists.
managed() {
  local id
  id=$(xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | sed -n 's/.*window id # \(0x[0-9a-fA-F]*\).*/\1/p')
  [ -n "$id" ] && xprop -id "$id" _NET_SUPPORTING_WM_CHECK >/dev/null 2>&1
}

if managed; then
  # Someone else's window manager already runs on this display.
  exec "$@"
fi

openbox --sm-disable >/dev/null 2>&1 &
wm=$!
stop() {
  kill "$wm" 2>/dev/null || true
  wait "$wm" 2>/dev/null || true
}
trap stop EXIT

for _ in $(seq 1 100); do
  if managed; then
    break
  fi
  if ! kill -0 "$wm" 2>/dev/null; then
    echo "$0: the window manager ended before managing $DISPLAY" >&2
    exit 1
  fi
  sleep 0.1
done
if ! managed; then
  echo "$0: the window manager did not manage $DISPLAY within 10 s" >&2
  exit 1
fi

status=0
"$@" || status=$?
exit "$status"
