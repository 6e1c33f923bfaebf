#!/usr/bin/env bash
# Runs a command on a private virtual display (Xvfb) with a light window
# manager (openbox), so window tests behave as on a desktop:
#   tools/with-display.sh COMMAND [ARGS...]
set -euo pipefail

for n in $(seq 90 140); do
  [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] || { display=":$n"; break; }
done
[ -n "${display:-}" ] || { echo "no free X display number" >&2; exit 1; }

Xvfb "$display" -screen 0 1600x1000x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
cleanup() {
  [ -n "${wm_pid:-}" ] && kill "$wm_pid" 2>/dev/null
  kill "$xvfb_pid" 2>/dev/null
  wait 2>/dev/null || true
}
trap cleanup EXIT
for _ in $(seq 1 50); do
  [ -e "/tmp/.X11-unix/X${display#:}" ] && break
  sleep 0.1
done
export DISPLAY=$display
unset WAYLAND_DISPLAY
openbox >/dev/null 2>&1 &
wm_pid=$!
sleep 0.5
"$@"
