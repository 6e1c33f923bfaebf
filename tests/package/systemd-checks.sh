#!/usr/bin/env bash
# The packages under a running systemd: run by tests/package/run.sh inside a throwaway root
# whose PID 1 is systemd, so the maintainer scripts start, restart and stop the real units:
#   tests/package/systemd-checks.sh PACKAGES_DIR UPGRADE_DIR ARTEFACTS_DIR
# installs (the service starts with its whole sandbox), answers a school made by the admin
# command, runs the backup unit, upgrades (a copy, then a restart), removes and purges.
set -euo pipefail
cd "$(dirname "$0")/../.."
packages=$1
upgrade=$2
artefacts=$3
client=tests/package/library-client.mjs
state=/var/lib/kawira-service
user=kawira-service
# shellcheck source=tests/package/checking.sh
. tests/package/checking.sh

active() { equals "$(systemctl is-active "$1")" active; }
main_pid() { systemctl show -P MainPID kawira-service.service; }
listening() {
  local _
  for _ in $(seq 1 300); do
    journalctl -u kawira-service.service --no-pager | grep -q 'listening on http://127.0.0.1:8787' && return 0
    sleep 0.1
  done
  return 1
}

# The machine's image may forbid package scripts to start services (a policy-rc.d, as in
# container images); a school's PC has none, and this root is a copy.
rm -f /usr/sbin/policy-rc.d

echo "# systemd"
booted() {
  local state _
  # systemctl talks to systemd on its private socket, there once systemd has set itself up.
  for _ in $(seq 1 300); do
    [ -S /run/systemd/private ] && break
    sleep 0.1
  done
  state=$(systemctl is-system-running --wait) || true
  systemctl --failed --no-pager --plain
  [ "$state" = running ] || [ "$state" = degraded ]
}
require "systemd runs as PID 1 of the throwaway root" booted
require "both packages install; the service starts at once, in its sandbox" \
  bash -c "dpkg -i $packages/kawira-service_*.deb $packages/kawira-arsana_*.deb && systemctl is-active kawira-service.service"
check "the backup timer waits for its day" active kawira-service-backup.timer
check "the service logs to the journal that it listens on loopback" listening
school_token=""
add_school() {
  school_token=$(runuser -u "$user" -- kawira-service admin --db "$state/kawira.db" add-school --code PAKET2 \
    --name "SMP Uji Systemd" | tail -1)
  [ -n "$school_token" ]
}
require "kawira-service admin add-school while the unit serves" add_school
check "the unit's service answers /api/…/ping for that school" node "$client" ping http://127.0.0.1:8787/api PAKET2 "$school_token"
exposure=$(systemd-analyze security kawira-service.service --no-pager | sed -n 's/.*Overall exposure level for [^:]*: \([0-9.]*\).*/\1/p')
echo "# systemd-analyze security (running unit): kawira-service.service exposure $exposure"
check "the running unit's exposure $exposure, at most 3.0" awk -v e="$exposure" 'BEGIN { exit !(e != "" && e <= 3.0) }'
backup_by_unit() {
  systemctl start kawira-service-backup.service || return 1
  find "$state/backups" -name 'kawira-????????T??????Z.db' | grep -q .
}
check "the backup unit writes a checked copy" backup_by_unit

echo "# upgrade under systemd"
before=$(main_pid)
require "the packages upgrade to the higher version" \
  dpkg -i "$upgrade"/kawira-service_*.deb "$upgrade"/kawira-arsana_*.deb
check "the database was copied before the restart" bash -c "ls $state/backups/kawira-before-*.db"
check "the service was restarted by the upgrade and serves" \
  bash -c "[ \"\$(systemctl show -P MainPID kawira-service.service)\" != $before ] && systemctl is-active kawira-service.service"
check "the school made before the upgrade still answers" \
  node "$client" ping http://127.0.0.1:8787/api PAKET2 "$school_token"

echo "# remove and purge under systemd"
check "removing stops the service and keeps the database" \
  bash -c "dpkg -r kawira-arsana kawira-service && ! systemctl is-active kawira-service.service && test -s $state/kawira.db"
check "purging deletes the database and the units' state" \
  bash -c "dpkg -P kawira-arsana kawira-service && test ! -e $state && test ! -e /etc/systemd/system/multi-user.target.wants/kawira-service.service"
finish
