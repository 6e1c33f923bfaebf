#!/usr/bin/env bash
# The packages as a school's IT person meets them, inside a throwaway root
# (tools/throwaway-root.sh, started by tests/package/run.sh):
#   tests/package/checks.sh PACKAGES_DIR UPGRADE_DIR ARTEFACTS_DIR RELEASE_BUILD
# lintian; no demo credentials in the window program; then installs both
# packages, checks the installed files, starts the service as its unit would,
# makes a school, lends a book, upgrades to UPGRADE_DIR's packages, finds the
# loan again, runs the daily backup, starts the window from its desktop entry
# on a virtual display, removes and purges. One line per check, then the count.
set -euo pipefail
cd "$(dirname "$0")/../.."
packages=$1
upgrade=$2
artefacts=$3
release=$4
client=tests/package/library-client.mjs
unit=/lib/systemd/system/kawira-service.service
backup_unit=/lib/systemd/system/kawira-service-backup.service
state=/var/lib/kawira-service
database=$state/kawira.db
user=kawira-service

# shellcheck source=tests/package/checking.sh
. tests/package/checking.sh

# --- the unit's own start: its user, group, umask and command line, in a clean environment
unit_value() { sed -n "s/^$2=//p" "$1" | tail -1; }
service_pid=""
service_url=""
start_as_unit() {
  local log=$artefacts/service.log
  local command
  command=$(unit_value "$unit" ExecStart | sed "s|%S|/var/lib|g")
  : >"$log"
  # shellcheck disable=SC2086 # the unit's command line splits on spaces, as systemd splits it
  setpriv --reuid="$(unit_value "$unit" User)" --regid="$(unit_value "$unit" Group)" --init-groups \
    --no-new-privs --bounding-set=-all --inh-caps=-all \
    env -i PATH=/usr/bin:/bin HOME=$state USER=$user LOGNAME=$user LANG=C.UTF-8 \
    bash -c 'umask "$1"; shift; exec "$@"' _ "$(unit_value "$unit" UMask)" $command "$@" >>"$log" 2>&1 &
  service_pid=$!
  for _ in $(seq 1 300); do
    service_url=$(sed -n 's|^kawira-service listening on \(.*\)$|\1/api|p' "$log")
    [ -n "$service_url" ] && return 0
    kill -0 "$service_pid" 2>/dev/null || break
    sleep 0.1
  done
  cat "$log"
  return 1
}
stop_service() {
  kill -TERM "$service_pid" && wait "$service_pid"
}
as_service_user() { runuser -u "$user" -- "$@"; }
mode_of() { stat -c '%a %U %G' "$1"; }

# --- demo school, for an operator, a member and a book to lend
demo() { sed -n "s/^KAWIRA_DEMO_$1=//p" config/demo.env; }
demo_code=$(demo SCHOOL_CODE)
demo_token=$(demo API_TOKEN)
demo_login=$(demo LOGIN)
demo_password=$(demo PASSWORD)

echo "# the packages"
lint() {
  local copy
  copy=$(mktemp -d)
  cp "$packages"/*.deb "$copy"
  chmod -R a+rX "$copy"
  # Lintian warns when run as root; info tags are shown, errors and warnings fail.
  runuser -u nobody -- lintian -I --pedantic --fail-on error,warning "$copy"/*.deb
}
check "lintian: no error, no warning" lint
sed "s/^/# lintian: /" "$artefacts/check.log"
in_window_program() {
  local unpacked key found=0
  unpacked=$(mktemp -d)
  dpkg-deb -x "$packages"/kawira-arsana_*.deb "$unpacked"
  for key in "$@"; do
    if strings -n 4 "$unpacked/usr/bin/kawira-arsana" | grep -qF -- "$(demo "$key")"; then
      echo "config/demo.env's $key is in the window program"
      found=1
    fi
  done
  return "$found"
}
in_web_build() {
  local key found=0
  for key in "$@"; do
    if grep -rqF -- "$(demo "$key")" "$release/ui"; then
      echo "config/demo.env's $key is in the web build"
      found=1
    fi
  done
  return "$found"
}
check "strings finds none of config/demo.env's values in the window program" \
  in_window_program SCHOOL_CODE SCHOOL_NAME API_TOKEN LOGIN PASSWORD
# The web build is compressed inside the program, so its uncompressed copy is read too. The demo
# school's code and name are also the interface's own placeholder and fallback texts.
check "nor the demo API token, login or password in the web build compiled into it" \
  in_web_build API_TOKEN LOGIN PASSWORD

echo "# install"
require "both packages install" dpkg -i "$packages"/kawira-service_*.deb "$packages"/kawira-arsana_*.deb
check "the service's system user, without a shell, at home in $state" \
  bash -c "getent passwd $user | awk -F: '\$3 < 1000 && \$6 == \"$state\" && \$7 == \"/usr/sbin/nologin\"' | grep -q ."
check "$state is the service user's only (0700)" equals "$(mode_of $state)" "700 $user $user"
check "/etc/kawira-service is root's, entered by the service's group only (0750)" \
  equals "$(mode_of /etc/kawira-service)" "750 root $user"
check "the service's unit and the backup timer are enabled" \
  test -L /etc/systemd/system/multi-user.target.wants/kawira-service.service \
  -a -L /etc/systemd/system/timers.target.wants/kawira-service-backup.timer

echo "# installed files"
check "desktop-file-validate: the desktop entry" desktop-file-validate /usr/share/applications/id.kawira.Arsana.desktop
check "appstreamcli validate: the AppStream metadata" \
  appstreamcli validate --no-net /usr/share/metainfo/id.kawira.Arsana.metainfo.xml
for file in kawira-service.service kawira-service-backup.service kawira-service-backup.timer; do
  check "systemd-analyze verify: $file" systemd-analyze verify "/lib/systemd/system/$file"
done
icons_at_every_size() {
  local size
  for size in 16 22 24 32 36 48 64 72 96 128 192 256 512; do
    equals "$(identify -format '%wx%h' "/usr/share/icons/hicolor/${size}x${size}/apps/id.kawira.Arsana.png")" \
      "${size}x${size}" || return 1
  done
}
check "the icon at every size of the hicolor theme" icons_at_every_size
check "the manual pages" test -s /usr/share/man/man1/kawira-arsana.1.gz -a -s /usr/share/man/man8/kawira-service.8.gz
check "the first-school steps in the service's documentation" \
  grep -q "add-school" /usr/share/doc/kawira-service/first-school.md
for file in $unit $backup_unit; do
  exposure=$(systemd-analyze security --offline=true "$file" | sed -n 's/.*Overall exposure level for [^:]*: \([0-9.]*\).*/\1/p')
  echo "# systemd-analyze security: $(basename "$file") exposure $exposure"
  check "$(basename "$file"): exposure $exposure, at most 3.0" awk -v e="$exposure" 'BEGIN { exit !(e != "" && e <= 3.0) }'
done

echo "# the service as its unit starts it"
# The demo school gives the test a member and a book to lend; it is seeded only into an
# empty database and only on loopback, so this start comes first.
require "the service fills the empty database with the demo school" start_as_unit --listen 127.0.0.1:0 --seed-demo
stop_service
require "the service starts as its unit starts it (user $user, the settings file's address)" start_as_unit
check "it listens on loopback by default" equals "$service_url" "http://127.0.0.1:8787/api"
check "the database is the service user's only (0600)" equals "$(mode_of $database)" "600 $user $user"
school_token=""
add_school() {
  school_token=$(as_service_user kawira-service admin --db "$database" add-school --code PAKET1 --name "SMP Uji Paket" |
    tail -1)
  [ -n "$school_token" ]
}
require "kawira-service admin add-school on the installed database, while the service runs" add_school
check "the service answers /api/…/ping for the school just made" \
  node "$client" ping "$service_url" PAKET1 "$school_token"
loan=""
lend() { loan=$(node "$client" lend "$service_url" "$demo_code" "$demo_token" "$demo_login" "$demo_password"); }
require "a book is lent" lend
loan_key=${loan% *}
loan_id=${loan#* }

echo "# upgrade"
# The school's own settings: the upgrade must keep them.
echo 'threads = 3' >>/etc/kawira-service/kawira-service.conf
require "the packages upgrade to a rebuilt, higher version while the service runs" \
  dpkg -i "$upgrade"/kawira-service_*.deb "$upgrade"/kawira-arsana_*.deb
check "the upgrade keeps the school's changed settings file" grep -qx 'threads = 3' /etc/kawira-service/kawira-service.conf
upgrade_copy=$(ls "$state"/backups/kawira-before-*.db)
check "the upgrade copied the database first, for the service's user only" \
  equals "$(mode_of "$upgrade_copy")" "600 $user $user"
check "the copy holds the loan" \
  equals "$(sqlite3 "file:$upgrade_copy?mode=ro" "SELECT status FROM loans WHERE id = $loan_id")" borrowed
stop_service
require "the upgraded service starts as its unit starts it" start_as_unit
check "the loan written before the upgrade is still out after it" \
  node "$client" loan "$service_url" "$demo_code" "$demo_token" "$demo_login" "$demo_password" "$loan_key"

echo "# the daily backup"
daily_backup() {
  local command day newest
  # Fifteen older daily copies: the newest 14 copies are kept, the new one among them.
  for day in $(seq -w 1 15); do
    as_service_user cp "$upgrade_copy" "$state/backups/kawira-202601${day}T020000Z.db" || return 1
  done
  command=$(unit_value "$backup_unit" ExecStart | sed "s|%S|/var/lib|g")
  # shellcheck disable=SC2086 # as systemd splits it
  setpriv --reuid="$(unit_value "$backup_unit" User)" --regid="$(unit_value "$backup_unit" Group)" --init-groups \
    --no-new-privs env -i PATH=/usr/bin:/bin LANG=C.UTF-8 \
    bash -c 'umask "$1"; shift; exec "$@"' _ "$(unit_value "$backup_unit" UMask)" $command || return 1
  equals "$(find "$state/backups" -name 'kawira-????????T??????Z.db' | wc -l)" 14 || return 1
  test ! -e "$state/backups/kawira-20260102T020000Z.db" -a -e "$state/backups/kawira-20260103T020000Z.db" || return 1
  test -e "$upgrade_copy" || return 1
  newest=$(find "$state/backups" -name 'kawira-????????T??????Z.db' | sort | tail -1)
  equals "$(mode_of "$newest")" "600 $user $user" || return 1
  equals "$(sqlite3 "file:$newest?mode=ro" "SELECT status FROM loans WHERE id = $loan_id")" borrowed
}
check "the backup unit's copy holds the loan; the newest 14 daily copies stay, the upgrade's copy too" daily_backup
stop_service

echo "# the window"
window_paints() {
  local command home shot
  command=$(sed -n 's/^Exec=//p' /usr/share/applications/id.kawira.Arsana.desktop | sed 's/ *%[fFuUik]//g')
  home=$(mktemp -d)
  shot=$artefacts/setup-screen.png
  # shellcheck disable=SC2016 # expanded by the inner shell
  tools/with-display.sh env HOME="$home" XDG_DATA_HOME="$home/data" XDG_CACHE_HOME="$home/cache" bash -c '
    $1 & app=$!
    id=$(timeout 60 xdotool search --sync --name "^Kawira Arsana - Perpustakaan Digital$" | head -1)
    [ -n "$id" ] || exit 1
    # Painted once the web view shows more than its blank background.
    for _ in $(seq 1 120); do
      import -window "$id" "$2"
      [ "$(convert "$2" -format %k info:)" -gt 200 ] && break
      sleep 0.5
    done
    echo "colours in the window: $(convert "$2" -format %k info:)"
    kill "$app"
    [ "$(convert "$2" -format %k info:)" -gt 200 ]' _ "$command" "$shot"
}
check "the window starts from its desktop entry's Exec line and paints (screenshot $artefacts/setup-screen.png)" \
  window_paints

echo "# remove and purge"
check "removing both packages keeps the library's database" \
  bash -c "dpkg -r kawira-arsana kawira-service && test -s $database && test -e /etc/kawira-service/kawira-service.conf"
check "purging says so and deletes the database and the settings" \
  bash -c "dpkg -P kawira-arsana kawira-service | tee /dev/stderr | grep -q 'deleting' && test ! -e $state && test ! -e /etc/kawira-service"
finish
