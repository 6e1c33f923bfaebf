#!/usr/bin/env bash
# Runs every suite against the build in $1 (default build/). Stops at the first red suite.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}

echo "== C++ unit tests (GoogleTest, ASan + UBSan)"
ctest --test-dir "$build" --output-on-failure -j2

if [ -f package.json ]; then
  echo "== Web unit tests (Vitest)"
  npx --no-install vitest run
fi
