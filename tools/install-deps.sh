#!/usr/bin/env bash
# Installs the Debian packages the project builds, runs and tests with.
# This list is the only place they are named; the Makefile runs this script
# before every build and it returns at once when nothing is missing.
set -euo pipefail

packages=(
  # toolchain
  build-essential cmake ninja-build pkg-config clang libclang-rt-14-dev
  clang-format nodejs
  # native host
  libgtk-3-dev libwebkit2gtk-4.1-dev libbrotli-dev libsecret-1-dev nlohmann-json3-dev
  # local library service
  libmicrohttpd-dev rapidjson-dev libsqlite3-dev libsqlitecpp-dev
  libsodium-dev libcli11-dev libspdlog-dev sqlite3
  # the service for many schools: PostgreSQL's client library, and the server the tests start
  # a throwaway cluster of (initdb, pg_ctl, pg_trgm)
  libpq-dev postgresql
  # member lists in Excel's format (.xlsx): the ZIP package and its XML
  libzip-dev libexpat1-dev
  # HTTPS test certificates
  openssl
  # tests and benchmarks
  libgtest-dev libgmock-dev libbenchmark-dev libsimdjson-dev
  xvfb xauth openbox xdotool x11-utils imagemagick
  webkit2gtk-driver chromium binutils-mingw-w64-x86-64 wrk brotli
  # a private session bus with a real secret service, for the host's keyring test
  dbus-daemon dbus-bin gnome-keyring
  fonts-dejavu-core zbar-tools poppler-utils
  # member lists in Excel's format written for the import tests and benchmark
  python3-openpyxl
  # web build: the icon fonts cut to the icons the app names (pyftsubset, WOFF2)
  fonttools python3-brotli
  # Debian packages: CPack's ELF lookup (file), their checks, and the throwaway root they are
  # installed into, booted with systemd
  file lintian desktop-file-utils appstream systemd iproute2 procps adduser init-system-helpers
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
# Debian's nodejs lacks npm, which it ships separately; other node builds bundle it.
command -v npm >/dev/null 2>&1 || missing+=(npm)
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -ne 0 ]; then
  echo "Missing Debian packages: ${missing[*]}" >&2
  echo "Run as root (or install them with apt-get) and try again." >&2
  exit 1
fi
echo "Installing Debian packages: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
apt-get install -y -qq --no-install-recommends "${missing[@]}"
