#!/usr/bin/env bash
# Runs every suite against the build in $1 (default build/). Stops at the first red suite.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}

echo "== Style (Prettier, ESLint, clang-format)"
tools/check-style.sh

echo "== C++ tests (GoogleTest, ASan + UBSan; window tests on a virtual display)"
tools/with-display.sh ctest --test-dir "$build" --output-on-failure -j2

echo "== Web unit tests (Vitest)"
npx --no-install vitest run

echo "== Browser end-to-end suite (chromium, local service)"
KAWIRA_UI_DIR="$build/ui" KAWIRA_SERVICE_BIN="$build/kawira-service" node --test tests/e2e/

echo "== The real window (WebKitWebDriver on a virtual display)"
tools/with-display.sh env KAWIRA_BUILD_DIR="$build" node --test tests/window/
