#!/usr/bin/env bash
# `make run`: starts the local library service with its demo school (seeded
# on first run), then the desktop program; stops the service when the window
# closes. Without a display the window runs under Xvfb and a screenshot of it
# is written once the interface has painted.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
listen=127.0.0.1:8787

service_pid=""
stop_service() { [ -n "$service_pid" ] && kill "$service_pid" 2>/dev/null && wait "$service_pid" 2>/dev/null; true; }
trap stop_service EXIT

if [ -x "$build/kawira-service" ]; then
  if (exec 3<>"/dev/tcp/${listen%:*}/${listen#*:}") 2>/dev/null; then
    echo "A library service already answers on $listen; using it."
  else
    log="$build/kawira-service.log"
    # The service's own default database, so starting it by hand opens the same library.
    "$build/kawira-service" --listen "$listen" --seed-demo >"$log" 2>&1 &
    service_pid=$!
    for _ in $(seq 1 100); do
      grep -q "listening" "$log" 2>/dev/null && break
      kill -0 "$service_pid" 2>/dev/null || { cat "$log" >&2; echo "The library service did not start." >&2; exit 1; }
      sleep 0.1
    done
    echo "Library service on http://$listen ($(grep -m1 -o 'basis data .*' "$log"), log $log)"
  fi
fi

if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  "$build/kawira-arsana"
else
  echo "No display (DISPLAY and WAYLAND_DISPLAY are empty): running the window under Xvfb."
  shot="$PWD/$build/screenshots/make-run.png"
  mkdir -p "$(dirname "$shot")"
  tools/with-display.sh bash -c '
    "$1/kawira-arsana" & app=$!
    xdotool search --sync --name "^Kawira Arsana - Perpustakaan Digital$" >/dev/null
    sleep 4   # the page loads, mounts and paints
    import -window root "$2"
    echo "Screenshot of the window: $2"
    echo "The window keeps running on the virtual display; press Ctrl+C to stop."
    wait "$app"' _ "$build" "$shot"
fi
