#!/usr/bin/env bash
# The Debian packages that `make package` wrote, checked as a school's IT person meets them:
#   tests/package/run.sh [RELEASE_BUILD]   (as root, after tools/build-packages.sh)
# Repackages the release build with a higher version for the upgrade, prints the packages'
# sizes, then runs tests/package/checks.sh in a throwaway root of this machine
# (tools/throwaway-root.sh), so nothing it installs stays on the machine, and
# tests/package/systemd-checks.sh in another one whose PID 1 is systemd. The screenshot and
# the logs land in build/package-test/.
set -euo pipefail
cd "$(dirname "$0")/../.."
release=$(realpath "${1:-build/release}")
packages=$PWD/build/packages
work=$PWD/build/package-test
rm -rf "$work"
mkdir -p "$work/upgrade"

for deb in "$packages"/*.deb; do
  echo "# $(basename "$deb"): $(($(stat -c %s "$deb") / 1024)) KiB, installed $(dpkg-deb -f "$deb" Installed-Size) KiB"
done
version=$(dpkg-deb -f "$packages"/kawira-service_*.deb Version)
# The same build packaged again under a higher version: what an upgrade brings.
cpack --config "$release/CPackConfig.cmake" -B "$work/upgrade-build" \
  -D CPACK_DEBIAN_PACKAGE_VERSION="$version+rebuilt1" -D CPACK_OUTPUT_FILE_PREFIX="$work/upgrade" \
  >"$work/upgrade.log" 2>&1 || {
  cat "$work/upgrade.log"
  exit 1
}

status=0
tools/throwaway-root.sh "$work" tests/package/checks.sh "$packages" "$work/upgrade" "$work" "$release" || status=1

# A second throwaway root whose PID 1 is systemd, entered with nsenter: the maintainer scripts
# start, restart and stop the real units there.
tools/throwaway-root.sh "$work" env container=other /lib/systemd/systemd --system --show-status=no \
  >"$work/systemd.log" 2>&1 &
root=$!
unshare_pid=""
init_pid=""
for _ in $(seq 1 100); do
  unshare_pid=$(pgrep -P "$root" -x unshare || true)
  [ -n "$unshare_pid" ] && init_pid=$(pgrep -P "$unshare_pid" -x systemd || true)
  [ -n "$init_pid" ] && break
  sleep 0.1
done
# Killing unshare kills its child, systemd, and with it everything in the namespaces.
trap '[ -n "$unshare_pid" ] && kill -KILL "$unshare_pid" 2>/dev/null; wait' EXIT
if [ -n "$init_pid" ]; then
  nsenter -t "$init_pid" -m -u -i -n -p -r -w env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LANG=C.UTF-8 \
    "$PWD/tests/package/systemd-checks.sh" "$packages" "$work/upgrade" "$work" || status=1
else
  echo "not ok - systemd did not start in the throwaway root"
  cat "$work/systemd.log"
  status=1
fi
exit "$status"
