#!/usr/bin/env bash
# Contact sheets of the program's face for people to look at before a change
# lands: every registered dialog template and pane as vistrel_render_templates
# draws it, at 1x and 2x, on the light and on a dark desktop palette, each
# picture under its file name.
#   tools/contact-sheets.sh [FOLDER]   (default: build/contact-sheets)
# writes FOLDER/light/*.png and FOLDER/dark/*.png (the single pictures) and
# FOLDER/light@1x.png, light@2x.png, dark@1x.png and dark@2x.png (the sheets).
# BUILD names the build folder whose renderer is used (default: build/release,
# built here when missing; build/asan, the tests' build, will do).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"
out=$(realpath -m "${1:-build/contact-sheets}")
build=${BUILD:-build/release}
if [ ! -x "$build/bin/vistrel_render_templates" ]; then
  tools/setup.sh
  [ -n "${BUILD:-}" ] || cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVISTREL_TESTS=OFF >/dev/null
  # Under a load limit: the machine may be busy with other builds.
  cmake --build "$build" -j "$(nproc)" --target vistrel_render_templates -- -l "$(nproc)"
fi

# Sanitizer builds report the toolkit's own leftovers at exit; the pictures
# are what counts here.
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0}
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
for look in light dark; do
  rm -rf "${out:?}/$look"
  mkdir -p "$out/$look"
  option=""
  [ "$look" = dark ] && option=--dark
  HOME="$home" XDG_CONFIG_HOME="$home/config" QT_QPA_PLATFORM=offscreen \
    "$build/bin/vistrel_render_templates" "$out/$look" $option >/dev/null
  background=white
  [ "$look" = dark ] && background='#202020'
  for scale in 1 2; do
    montage "$out/$look"/*@${scale}x.png -label '%t' -font Liberation-Sans -pointsize $((10 * scale)) \
      -fill "$([ "$look" = dark ] && echo '#e0e0e0' || echo black)" -background "$background" \
      -geometry "+$((8 * scale))+$((8 * scale))" -tile 6x "$out/$look@${scale}x.png"
    echo "$out/$look@${scale}x.png"
  done
done
