#!/usr/bin/env bash
# A throwaway PostgreSQL cluster for the service's tests, started once per test run:
#   tools/test-postgres.sh start STATE   a new cluster (initdb, pg_ctl) in a temporary folder
#   tools/test-postgres.sh stop STATE    stops it and removes that folder
# STATE is a folder of the build tree: "cluster" in it names the cluster's folder (data,
# log and the Unix socket; no TCP port is opened), "password" the password of its
# superuser kawira. A start first removes a cluster that a killed run left behind.
# initdb and postgres refuse to run as root, so under root (as make test runs) the
# server runs as nobody.
set -euo pipefail
action=${1:?start or stop}
state=${2:?state folder}
bindir=$(pg_config --bindir 2>/dev/null || true)
[ -x "$bindir/initdb" ] || bindir=/usr/lib/postgresql/15/bin

as_server() {
  if [ "$(id -u)" -eq 0 ]; then
    setpriv --reuid=nobody --regid=nogroup --clear-groups -- "$@"
  else
    "$@"
  fi
}

stop() {
  [ -f "$state/cluster" ] || return 0
  local cluster
  cluster=$(cat "$state/cluster")
  if [ -f "$cluster/data/postmaster.pid" ]; then
    as_server "$bindir/pg_ctl" -D "$cluster/data" -m immediate -w stop >/dev/null 2>&1 || true
  fi
  rm -rf "$cluster"
  rm -f "$state/cluster" "$state/password"
}

start() {
  stop
  mkdir -p "$state"
  umask 077
  local cluster password
  cluster=$(mktemp -d /tmp/kawira-pg.XXXXXX)
  echo "$cluster" >"$state/cluster"
  password=$(od -An -N16 -tx1 /dev/urandom | tr -d ' \n')
  printf '%s\n' "$password" >"$cluster/password"
  [ "$(id -u)" -eq 0 ] && chown -R nobody:nogroup "$cluster"
  if ! as_server "$bindir/initdb" -D "$cluster/data" -U kawira --pwfile="$cluster/password" \
    --auth=scram-sha-256 -E UTF8 --no-locale >"$cluster/initdb.log" 2>&1; then
    cat "$cluster/initdb.log" >&2
    return 1
  fi
  rm -f "$cluster/password"
  # The cluster is thrown away after the run: a crash of the machine is not under test, so
  # nothing waits for the disk.
  if ! as_server "$bindir/pg_ctl" -D "$cluster/data" -l "$cluster/server.log" -w -t 60 \
    -o "-c listen_addresses='' -c unix_socket_directories='$cluster' -c fsync=off -c full_page_writes=off" \
    start >/dev/null; then
    cat "$cluster/server.log" >&2
    return 1
  fi
  printf '%s\n' "$password" >"$state/password"
  echo "PostgreSQL for the tests: $cluster"
}

case $action in
  start) start ;;
  stop) stop ;;
  *) echo "usage: $0 start|stop STATE" >&2; exit 2 ;;
esac
