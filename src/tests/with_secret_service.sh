#!/usr/bin/env bash
# Runs a command in a private desktop session that has a secret service: its own D-Bus session
# bus and a GNOME Keyring unlocked with a throwaway password, in a throwaway home, so a test
# meets the real service without touching the user's keyring. Both daemons end with the script.
#   src/tests/with_secret_service.sh COMMAND [ARGS...]
set -euo pipefail

session=$(mktemp -d)
chmod 700 "$session"
bus_pid=""
keyring_pid=""
cleanup() {
  [ -n "$keyring_pid" ] && kill "$keyring_pid" 2>/dev/null
  [ -n "$bus_pid" ] && kill "$bus_pid" 2>/dev/null
  rm -rf "$session"
}
trap cleanup EXIT

export HOME=$session XDG_RUNTIME_DIR=$session XDG_DATA_HOME=$session/data XDG_CONFIG_HOME=$session/config
{ read -r address; read -r bus_pid; } < <(dbus-daemon --session --fork --print-address=1 --print-pid=1)
export DBUS_SESSION_BUS_ADDRESS=$address

printf 'kunci-uji' | gnome-keyring-daemon --foreground --unlock --components=secrets >/dev/null 2>&1 &
keyring_pid=$!
has_service() {
  dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
    org.freedesktop.DBus.NameHasOwner string:org.freedesktop.secrets 2>/dev/null | grep -q 'boolean true'
}
for _ in $(seq 1 100); do
  has_service && break
  sleep 0.1
done
has_service || { echo "the secret service did not start" >&2; exit 1; }
"$@"
