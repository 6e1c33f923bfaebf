#!/usr/bin/env bash
# `make package`: a release build of its own in $1 (default build/release) and
# from it the two Debian packages in build/packages/:
#   tools/build-packages.sh [BUILD_DIR] [SERVICE_URL]
# SERVICE_URL is the https address ending in /api that the window program
# offers at set-up (default: the web build's release address); with an
# address that is not this computer the web build carries no demo credentials.
# The release has no tests, benchmarks or sanitizers, and Debian's hardening
# flags (dpkg-buildflags); a second run rebuilds only what changed.
set -euo pipefail
cd "$(dirname "$0")/.."
release=${1:-build/release}
service_url=${2:-$(node -e "import('./build-settings.js').then((m) => console.log(m.releaseServiceUrl))")}
packages=$PWD/build/packages

case "$service_url" in
  https://*/api) ;;
  *)
    echo "The service address of a release must be https://…/api, not $service_url" >&2
    exit 2
    ;;
esac

# Debian's flags (-O2, as Debian builds: GCC 12 at -O3 warns falsely on string concatenation)
# without -g, since the packages are stripped and no debug package is made; NDEBUG as in the
# development build.
flags() { DEB_BUILD_MAINT_OPTIONS=hardening=+all DEB_CFLAGS_MAINT_STRIP=-g DEB_CXXFLAGS_MAINT_STRIP=-g dpkg-buildflags --get "$1"; }
cmake -S . -B "$release" -G Ninja -Wno-dev \
  -DCMAKE_BUILD_TYPE=None -DCMAKE_INSTALL_PREFIX=/usr \
  -DKAWIRA_BUILD_TESTS=OFF -DKAWIRA_BUILD_BENCHMARKS=OFF \
  -DKAWIRA_SERVICE_URL="$service_url" -DKAWIRA_PACKAGE_DIR="$packages" \
  -DCMAKE_C_FLAGS="$(flags CPPFLAGS) -DNDEBUG $(flags CFLAGS)" \
  -DCMAKE_CXX_FLAGS="$(flags CPPFLAGS) -DNDEBUG $(flags CXXFLAGS)" \
  -DCMAKE_EXE_LINKER_FLAGS="$(flags LDFLAGS)" >/dev/null
rm -f "$packages"/*.deb
cmake --build "$release" -j2 --target package
ls -l "$packages"/*.deb
