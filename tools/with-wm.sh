#!/usr/bin/env bash
# Runs a command on the current X display with a window manager managing it,
# as on a desktop: windows get frames, focus, stacking and the work area, and
# the x11 tests see owned dialogs, pop-ups and moves the way users do.
#   tools/with-wm.sh COMMAND [ARGS...]
# Starts openbox on $DISPLAY, waits until it manages the root window, runs the
# command, then stops the window manager; the command's exit status is kept.
#
# With VISTREL_X11_RESOURCES=FILE it writes FILE, a ctest resource file that
# names the display, so that ctest (--resource-spec-file FILE) gives each x11
# test a display of its own; with VISTREL_X11_DISPLAYS=N (N > 1) as well it
# first starts N - 1 more Xvfb displays of the same size, each with its own
# openbox, and names them too: that many x11 tests then run at once.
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

children=()
stop() {
  local pid
  for pid in "${children[@]}"; do
    kill "$pid" 2>/dev/null || true
  done
  for pid in "${children[@]}"; do
    wait "$pid" 2>/dev/null || true
  done
}
trap stop EXIT

# Starts openbox on $DISPLAY unless a window manager already manages it.
manage() {
  if managed; then
    return 0
  fi
  openbox --sm-disable >/dev/null 2>&1 &
  local wm=$!
  children+=("$wm")
  for _ in $(seq 1 100); do
    if managed; then
      return 0
    fi
    if ! kill -0 "$wm" 2>/dev/null; then
      echo "$0: the window manager ended before managing $DISPLAY" >&2
      exit 1
    fi
    sleep 0.1
  done
  echo "$0: the window manager did not manage $DISPLAY within 10 s" >&2
  exit 1
}

manage
displays=("${DISPLAY#:}")
displays[0]=${displays[0]%%.*}

extra=$(( ${VISTREL_X11_DISPLAYS:-1} - 1 ))
if [ -n "${VISTREL_X11_RESOURCES:-}" ]; then
  size=$(xdpyinfo 2>/dev/null | sed -n 's/.*dimensions: *\([0-9]*x[0-9]*\) pixels.*/\1/p' | head -n 1)
  depth=$(xdpyinfo 2>/dev/null | sed -n 's/.*depth of root window: *\([0-9]*\) planes.*/\1/p' | head -n 1)
  main=$DISPLAY
  for _ in $(seq 1 "$extra"); do
    numberfile=$(mktemp)
    Xvfb -displayfd 3 -screen 0 "${size:-1280x1024}x${depth:-24}" -nolisten tcp 3>"$numberfile" >/dev/null 2>&1 &
    children+=("$!")
    for _ in $(seq 1 100); do
      [ -s "$numberfile" ] && break
      sleep 0.1
    done
    number=$(tr -dc '0-9' <"$numberfile")
    rm -f "$numberfile"
    if [ -z "$number" ]; then
      echo "$0: another Xvfb display did not start" >&2
      exit 1
    fi
    DISPLAY=":$number" manage
    displays+=("$number")
  done
  export DISPLAY=$main
  {
    printf '{"version": {"major": 1, "minor": 0}, "local": [{"displays": ['
    sep=""
    for number in "${displays[@]}"; do
      printf '%s{"id": "d%s", "slots": 1}' "$sep" "$number"
      sep=", "
    done
    printf ']}]}\n'
  } >"$VISTREL_X11_RESOURCES"
fi

status=0
"$@" || status=$?
exit "$status"
