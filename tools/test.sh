#!/usr/bin/env bash
# Runs every suite against the build in $1 (default build/). Stops at the first red suite.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}

# Each suite has a bound far above its usual time on two cores, so a hang ends in a named
# failure within the CI run's limit instead of taking the whole run with it.
bounded() {
  local minutes=$1
  shift
  timeout --kill-after=30s "${minutes}m" "$@" || {
    local status=$?
    [ "$status" -eq 124 ] && echo "!! the suite did not finish within $minutes minutes" >&2
    return "$status"
  }
}

# Each stage says how long the one before it took, so a slower suite shows in every run's log.
stage_started=$SECONDS
stage() {
  [ -n "${stage_name:-}" ] && echo "-- $stage_name took $((SECONDS - stage_started)) s"
  stage_name=$1
  stage_started=$SECONDS
  [ -n "$1" ] && echo "== $1"
  return 0
}

stage "Style (Prettier, ESLint, clang-format)"
tools/check-style.sh

stage "C++ tests (GoogleTest, ASan + UBSan; window tests on a virtual display)"
# The service's PostgreSQL tests run on a throwaway cluster that CTest starts and stops as a
# fixture; stopped here too when the suite is cut short (its time bound, Ctrl-C).
trap 'tools/test-postgres.sh stop "$build/service/tests/postgres-test"' EXIT
bounded 25 tools/with-display.sh ctest --test-dir "$build" --output-on-failure -j2

stage "Web unit tests (Vitest)"
bounded 10 npx --no-install vitest run

stage "Browser end-to-end suite (chromium, local service)"
KAWIRA_UI_DIR="$build/ui" KAWIRA_SERVICE_BIN="$build/kawira-service" bounded 30 node --test tests/e2e/

stage "The real window (WebKitWebDriver on a virtual display)"
# One file at a time: the files share one display and window manager, and a window that
# another file raises or minimises would take the keys and the focus of this one's.
bounded 20 tools/with-display.sh env KAWIRA_BUILD_DIR="$build" node --test --test-concurrency=1 tests/window/

stage "Debian packages (release build, lintian, install, upgrade and purge in a throwaway root)"
# A release build of its own (build/release), then the packages' test; nothing stays installed.
bounded 30 tools/build-packages.sh build/release
bounded 10 tests/package/run.sh build/release
stage ""
