#!/usr/bin/env bash
# Two Wayland test sessions on one machine keep their screenshots apart: the
# portal writes each one to the same path under /tmp, so each session has a
# /tmp of its own. A file of the machine's /tmp is not seen inside a
# session, and one made inside does not come out.
#   wayland-session-own-tmp.sh PATH/TO/wayland-session.sh
set -euo pipefail
if [ "$(id -u)" -ne 0 ]; then
  echo "as a user other than root the sessions take turns instead"
  exit 77
fi
outside=$(mktemp /tmp/vistrel-outside.XXXXXX)
inside=/tmp/vistrel-inside.$$
trap 'rm -f "$outside" "$inside"' EXIT
"$1" bash -c '[ ! -e "$1" ] && : >"$2" && [ -e "$2" ]' session "$outside" "$inside"
if [ -e "$inside" ]; then
  echo "the session's file came out into the machine's /tmp" >&2
  exit 1
fi
