#!/usr/bin/env bash
# The Debian packages that `make package` wrote, checked as a school's IT person meets them:
#   tests/package/run.sh [RELEASE_BUILD]   (as root, after tools/build-packages.sh)
# Repackages the release build with a higher version for the upgrade, prints the packages'
# sizes, then runs tests/package/checks.sh in a throwaway root of this machine
# (tools/throwaway-root.sh), so nothing it installs stays on the machine. The screenshot and
# the service's log land in build/package-test/.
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

tools/throwaway-root.sh "$work" tests/package/checks.sh "$packages" "$work/upgrade" "$work" "$release"
