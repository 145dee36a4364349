#!/usr/bin/env bash
# Installs every Debian package the build, the tests and the benchmarks need.
# Quick when everything is present: dpkg is asked first, apt only for what is missing.
set -euo pipefail

packages=(
  cmake ninja-build ccache g++ pkg-config
  qt6-base-dev qt6-base-private-dev qt6-svg-dev libqt6svg6
  libjpeg62-turbo-dev libpng-dev libtiff-dev zlib1g-dev libdeflate-dev libuemf-dev
  angelscript-dev libangelscript-addon2.35.1 libraw-dev libexpat1-dev libpotrace-dev libfftw3-dev locales
  libx11-dev libx11-xcb-dev libxcb1-dev libxfixes-dev libxext-dev libxrandr-dev libxtst-dev libpipewire-0.3-dev
  xdg-utils desktop-file-utils shared-mime-info
  libgtest-dev libgmock-dev libbenchmark-dev libvips-dev
  fonts-liberation2 fonts-dejavu-core
  xvfb xauth openbox x11-utils trayer
  ghostscript qpdf python3-ezdxf librsvg2-bin emf2svg libxml2-utils libwmf-bin
  pngcheck libjpeg-turbo-progs
  imagemagick giflib-tools python3-pil libgraphicsmagick1-dev libvips-tools
  clang libclang-rt-14-dev lld
  python3-psd-tools poppler-utils libmagick++-6.q16-dev
  sway xwayland dbus-daemon dbus-bin pipewire-bin x11-xserver-utils grim qt6-wayland procps python3
  # the Wayland recorder tests' session manager, and the screen copy client of their stand-in portal
  wireplumber libwayland-dev
  xdg-desktop-portal xdg-desktop-portal-wlr xdg-desktop-portal-gtk
  # the GTK desktop's file chooser and icon theme, which the program's dialogs take under its platform theme
  qt6-gtk-platformtheme adwaita-icon-theme
  # the capture tools bench_CaptureRoad measures beside the program (import is ImageMagick's)
  scrot maim flameshot
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  sudo_cmd=(sudo)
fi

echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
