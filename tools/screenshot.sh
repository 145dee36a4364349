#!/usr/bin/env bash
# Takes the README's screenshot of the main window: a private X server
# (Xvfb) with the window manager the tests use, the program's main window
# with a demonstration drawing (vistrel_demo_frame), and a picture of it.
#   tools/screenshot.sh [OUTPUT.png [FRAME OPTIONS...]]   (default: docs/main-window.png)
# FRAME OPTIONS go to vistrel_demo_frame: --timeline opens the Timeline pane,
# --dark puts the desktop on a dark palette, --section N shows the Quick
# Palette's section N. With --program first, the picture is of the whole
# program (vistrel_program_picture) in the editing look with a picture and
# objects open, as the README shows it; --dark and --section apply to it too.
#   tools/screenshot.sh docs/main-window.png --program
#   tools/screenshot.sh docs/main-window-dark.png --program --dark
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"
out=$(realpath -m "${1:-docs/main-window.png}")
shift || true
picture_program=vistrel_demo_frame
if [ "${1:-}" = --program ]; then
  picture_program=vistrel_program_picture
  shift
fi
frame_options="$*"
# BUILD names a configured build folder to use instead of the release build
# (build/asan, the tests' build, will do).
tools/setup.sh
build=${BUILD:-build/release}
if [ -z "${BUILD:-}" ]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVISTREL_TESTS=OFF >/dev/null
fi
# Under a load limit: the machine may be busy with other builds.
cmake --build "$build" -j "$(nproc)" --target "$picture_program" -- -l "$(nproc)"

mkdir -p "$(dirname "$out")"
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT

# Inside the X server: the frame runs, the window manager frames it, and once
# it is mapped and painted the screen is taken.
shoot() {
  mkdir -p "$home/config/Orvanta" "$home/Documents" "$home/run"
  HOME="$home" XDG_CONFIG_HOME="$home/config" XDG_RUNTIME_DIR="$home/run" XDG_DOCUMENTS_DIR="$home/Documents" \
    QT_QPA_PLATFORM=xcb "$build/bin/$picture_program" --seconds 20 $frame_options &
  frame=$!
  window=""
  for _ in $(seq 1 100); do
    window=$(xwininfo -root -tree 2>/dev/null | awk '/"Vistrel ZEN/ {print $1; exit}')
    [ -n "$window" ] && break
    sleep 0.1
  done
  if [ -z "$window" ]; then
    echo "screenshot: the frame's window did not appear" >&2
    return 1
  fi
  sleep 2
  # With the window manager's frame around it, as on a desktop.
  import -frame -window "$window" "$out"
  kill "$frame" 2>/dev/null || true
  wait "$frame" 2>/dev/null || true
}
export build out home frame_options picture_program
# SCREENSHOT_DISPLAY names the X display number to start from (default 99).
xvfb-run ${SCREENSHOT_DISPLAY:+-n "$SCREENSHOT_DISPLAY"} -a -s "-screen 0 1280x800x24" tools/with-wm.sh bash -c "$(declare -f shoot); shoot"
echo "$out"
