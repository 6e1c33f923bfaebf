#!/usr/bin/env bash
# Start-up failures of the real program: each ends with status 101 and one
# line on stderr. Needs an X display (make test runs the suites under Xvfb).
set -u
host=$1
no_runtime=$2
fail() { echo "FAIL: $*"; exit 1; }

# No display at all.
out=$(env -u DISPLAY -u WAYLAND_DISPLAY "$host" 2>&1); status=$?
[ "$status" -eq 101 ] || fail "no display: status $status"
grep -q "building the application failed" <<<"$out" || fail "no display: $out"

# Web view runtime missing: the dialog comes first, Escape closes it, then the fatal line.
[ -n "${DISPLAY:-}" ] || fail "needs DISPLAY"
err=$(mktemp)
"$no_runtime" 2>"$err" &
pid=$!
dialog=""
for _ in $(seq 1 100); do
  dialog=$(xdotool search --name '^Error$' 2>/dev/null | head -1)
  [ -n "$dialog" ] && break
  sleep 0.1
done
[ -n "$dialog" ] || { kill "$pid"; fail "runtime missing: no dialog titled Error"; }
# Synthetic (XSendEvent) keys are ignored by GTK, so focus the dialog and type for real.
xdotool windowactivate --sync "$dialog" 2>/dev/null
xdotool key Escape
wait "$pid"; status=$?
[ "$status" -eq 101 ] || fail "runtime missing: status $status"
grep -q "creating the main window failed: the web view runtime is not available" "$err" \
  || fail "runtime missing: $(cat "$err")"
rm -f "$err"
echo "startup failures: ok"
