#!/usr/bin/env bash
# Checks formatting and lint without changing a file: Prettier and ESLint for
# the web app, tests, benchmarks and build scripts, clang-format for the C++ of
# the host, the service, the build tools and the benchmarks. `npm run format`
# rewrites what this finds.
set -uo pipefail
cd "$(dirname "$0")/.."
status=0
web=(ui tests bench 'tools/*.js' '*.js')
npx --no-install prettier --check --log-level warn --no-error-on-unmatched-pattern "${web[@]}" || status=1
npx --no-install eslint --no-error-on-unmatched-pattern "${web[@]}" || status=1
git ls-files -z 'src/*.cpp' 'src/*.h' 'service/*.cpp' 'service/*.hpp' 'tools/*.cpp' 'bench/*.cpp' 'bench/*.c' |
  xargs -0 clang-format --dry-run -Werror || status=1
[ "$status" -eq 0 ] && echo "style: ok"
exit "$status"
