#!/usr/bin/env bash
# Runs a command inside a Wayland desktop of its own, as on a Wayland
# session: a headless sway with Xwayland (the command's DISPLAY), a D-Bus
# session bus, PipeWire with its session manager (WirePlumber) and the
# desktop portal (xdg-desktop-portal with its wlroots back end for
# screenshots and screen casts, and the GTK one for permission questions).
#   tools/wayland-session.sh COMMAND [ARGS...]
# Everything it starts ends with it; the command's exit status is kept.
#
# The command sees WAYLAND_DISPLAY (an absolute socket path), DISPLAY,
# DBUS_SESSION_BUS_ADDRESS, XDG_SESSION_TYPE=wayland, XDG_CURRENT_DESKTOP=sway,
# SWAYSOCK, PIPEWIRE_RUNTIME_DIR, and VISTREL_PORTAL_PID, the desktop
# portal's process, for tests that stop it. The bus activates nothing: a
# stopped portal stays stopped.
# The screen is 1280x1024 unless VISTREL_WAYLAND_SIZE gives another (WxH).
#
# sway refuses to run as root, and Xwayland lets only its own user connect;
# as root the compositor therefore runs as the user "nobody", which lets
# root's clients in.
set -euo pipefail

# Xwayland leaves sway's process tree as it starts; as the reaper of what
# it started the script collects it when it ends, whatever process 1 does.
if [ -z "${VISTREL_WAYLAND_REAPER:-}" ]; then
  export VISTREL_WAYLAND_REAPER=1
  exec python3 -c 'import ctypes, os, sys
ctypes.CDLL(None, use_errno=True).prctl(36, 1, 0, 0, 0)  # PR_SET_CHILD_SUBREAPER
os.execv("/bin/bash", ["bash"] + sys.argv[1:])' "$0" "$@"
fi

# The portal's wlroots back end writes every screenshot to one fixed file,
# /tmp/out.png, which the program removes once read: two sessions on one
# machine (the test runs of two build trees) would read, and remove, each
# other's pictures. Each session therefore gets a /tmp of its own, a tmpfs in
# a mount namespace of its own that goes with it; where none can be made
# (not root), the sessions of the machine take turns on a lock.
if [ -z "${VISTREL_WAYLAND_OWN_TMP:-}" ]; then
  export VISTREL_WAYLAND_OWN_TMP=1
  if [ "$(id -u)" -eq 0 ] && unshare --mount --propagation private true 2>/dev/null; then
    exec unshare --mount --propagation private /bin/bash -c \
      'mount -t tmpfs -o mode=1777 vistrel-wayland-tmp /tmp && exec "$0" "$@"' "$0" "$@"
  fi
  lock=/tmp/vistrel-wayland-session.lock
  { exec 9>>"$lock"; } 2>/dev/null || exec 9<"$lock"
  flock 9
fi
unset VISTREL_WAYLAND_REAPER VISTREL_WAYLAND_OWN_TMP

if [ $# -eq 0 ]; then
  echo "usage: $0 COMMAND [ARGS...]" >&2
  exit 2
fi
for tool in sway Xwayland dbus-daemon dbus-send pipewire pw-cli wireplumber grim; do
  if ! command -v "$tool" >/dev/null; then
    echo "$0: $tool is not installed (tools/setup.sh installs it)" >&2
    exit 1
  fi
done
libexec=/usr/libexec
for portal in xdg-desktop-portal xdg-desktop-portal-wlr xdg-desktop-portal-gtk; do
  if [ ! -x "$libexec/$portal" ]; then
    echo "$0: $libexec/$portal is not installed (tools/setup.sh installs it)" >&2
    exit 1
  fi
done

size=${VISTREL_WAYLAND_SIZE:-1280x1024}
if ! [[ $size =~ ^[0-9]{2,5}x[0-9]{2,5}$ ]]; then
  echo "$0: VISTREL_WAYLAND_SIZE must be WIDTHxHEIGHT, not \"$size\"" >&2
  exit 2
fi

here=$(mktemp -d /tmp/vistrel-wayland.XXXXXX)
chmod 755 "$here"
swayrun=$here/sway-run
ownrun=$here/run
mkdir -p "$swayrun" "$ownrun" "$here/services"
chmod 700 "$swayrun" "$ownrun"

children=()
stop() {
  local pid
  # Last started first: the portal before its back ends, the compositor last.
  for ((i = ${#children[@]} - 1; i >= 0; i--)); do
    kill "${children[$i]}" 2>/dev/null || true
  done
  for pid in "${children[@]}"; do
    wait "$pid" 2>/dev/null || true
  done
  # Xwayland, started apart from sway's own process tree, is ours to end.
  local orphan
  for orphan in $(pgrep -P $$ 2>/dev/null); do
    kill "$orphan" 2>/dev/null || true
  done
  for _ in $(seq 1 50); do
    [ -z "$(pgrep -P $$ 2>/dev/null)" ] && break
    sleep 0.1
  done
  wait 2>/dev/null || true
  rm -rf "$here"
}
trap stop EXIT
trap 'exit 130' INT TERM

wait_for() {
  local what=$1 test=$2 pid=$3
  for _ in $(seq 1 600); do
    if eval "$test"; then
      return 0
    fi
    if ! kill -0 "$pid" 2>/dev/null; then
      echo "$0: $what ended before it was ready" >&2
      return 1
    fi
    sleep 0.1
  done
  echo "$0: $what was not ready within 60 s" >&2
  return 1
}

# A session whose script is killed outright (a test's time running out)
# still ends: each process it starts gets SIGTERM when the script goes.
with_us=(setpriv --pdeathsig TERM)
as_session_user=("${with_us[@]}")
if [ "$(id -u)" -eq 0 ]; then
  nobody=$(id -u nobody)
  nogroup=$(id -g nobody)
  chown "$nobody:$nogroup" "$swayrun"
  as_session_user=(setpriv "--reuid=$nobody" "--regid=$nogroup" --clear-groups --pdeathsig TERM)
  # Made by root as every X server expects it, before the compositor's
  # Xwayland, running as another user, would make it its own.
  mkdir -p /tmp/.X11-unix
  chmod 1777 /tmp/.X11-unix
fi

cat >"$here/sway.conf" <<EOF
output HEADLESS-1 resolution $size position 0 0
default_border none
default_floating_border none
xwayland force
exec printenv DISPLAY > $swayrun/display
EOF

env -i PATH=/usr/bin:/bin HOME="$swayrun" XDG_RUNTIME_DIR="$swayrun" \
  WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman \
  "${as_session_user[@]}" sway --config "$here/sway.conf" >"$here/sway.log" 2>&1 &
sway=$!
children+=("$sway")
if ! wait_for "sway" '[ -s "$swayrun/display" ] && ls "$swayrun"/wayland-* >/dev/null 2>&1 && ls "$swayrun"/sway-ipc.* >/dev/null 2>&1' "$sway"; then
  cat "$here/sway.log" >&2
  exit 1
fi
socket=$(ls "$swayrun"/wayland-* | grep -v '\.lock$' | head -n 1)
export DISPLAY=$(cat "$swayrun/display")
export WAYLAND_DISPLAY=$socket
export SWAYSOCK=$(ls "$swayrun"/sway-ipc.* | head -n 1)
export XDG_SESSION_TYPE=wayland XDG_CURRENT_DESKTOP=sway XDG_RUNTIME_DIR=$ownrun
# PipeWire's socket stays found by a test that gives the program a runtime
# folder of its own.
export PIPEWIRE_RUNTIME_DIR=$ownrun
if [ ${#as_session_user[@]} -gt 0 ]; then
  "${as_session_user[@]}" env DISPLAY="$DISPLAY" xhost +si:localuser:root >/dev/null
fi

# A session bus that activates nothing: every service is started here.
cat >"$here/bus.conf" <<EOF
<busconfig>
  <type>session</type>
  <listen>unix:path=$here/bus</listen>
  <auth>EXTERNAL</auth>
  <servicedir>$here/services</servicedir>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
EOF
"${with_us[@]}" dbus-daemon --config-file="$here/bus.conf" --nofork >"$here/bus.log" 2>&1 &
children+=("$!")
export DBUS_SESSION_BUS_ADDRESS=unix:path=$here/bus
wait_for "the session bus" '[ -S "$here/bus" ]' "${children[-1]}"

owned() {
  dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
    org.freedesktop.DBus.NameHasOwner "string:$1" 2>/dev/null | grep -q 'boolean true'
}
# Started in turn, each once its name is on the bus: the portal looks its
# back ends up when it starts.
start_service() {
  local name=$1
  shift
  "${with_us[@]}" "$@" >"$here/$name.log" 2>&1 &
  children+=("$!")
  if ! wait_for "$name" "owned $name" "${children[-1]}"; then
    cat "$here/$name.log" >&2
    exit 1
  fi
}
"${with_us[@]}" pipewire >"$here/pipewire.log" 2>&1 &
children+=("$!")
wait_for "pipewire" '[ -S "$ownrun/pipewire-0" ]' "${children[-1]}"
# The session manager links a screen cast's reader to the stream the portal
# shares, as on a desktop; it is ready once it has made the default metadata.
# What it remembers stays in the session's folder.
XDG_STATE_HOME="$here/state" "${with_us[@]}" wireplumber >"$here/wireplumber.log" 2>&1 &
children+=("$!")
if ! wait_for "wireplumber" 'pw-cli ls Metadata 2>/dev/null | grep -q default' "${children[-1]}"; then
  cat "$here/wireplumber.log" >&2
  exit 1
fi
start_service org.freedesktop.impl.portal.PermissionStore "$libexec/xdg-permission-store" --replace
# The screen cast shares the only output without a chooser to answer, as a
# desktop does once the person has allowed it.
mkdir -p "$here/config/xdg-desktop-portal-wlr"
cat >"$here/config/xdg-desktop-portal-wlr/config" <<EOF
[screencast]
chooser_type=none
output_name=HEADLESS-1
EOF
start_service org.freedesktop.impl.portal.desktop.wlr env XDG_CONFIG_HOME="$here/config" "$libexec/xdg-desktop-portal-wlr"
start_service org.freedesktop.impl.portal.desktop.gtk "$libexec/xdg-desktop-portal-gtk"
start_service org.freedesktop.portal.Desktop "$libexec/xdg-desktop-portal"
export VISTREL_PORTAL_PID=${children[-1]}

status=0
"$@" || status=$?
exit "$status"
