#!/usr/bin/env bash
# Load test of the local library service with wrk against a freshly seeded
# demo database: member lookup, book lookup, a catalogue search page, and a
# loan followed by its return. Prints wrk's figures (requests/s, latency
# percentiles). Usage: bench/service/run.sh [build-dir] [seconds]
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${1:-build}
seconds=${2:-10}
here=bench/service
program="$build/kawira-service"
[ -x "$program" ] || { echo "missing $program: build first" >&2; exit 1; }
command -v wrk >/dev/null || { echo "wrk is missing: run tools/install-deps.sh" >&2; exit 1; }

work=$(mktemp -d)
out="$work/service.out"
: >"$out"
"$program" --db "$work/bench.db" --listen 127.0.0.1:0 --seed-demo --log-level warn >"$out" 2>&1 &
service=$!
trap 'kill $service 2>/dev/null; wait $service 2>/dev/null; rm -rf "$work"' EXIT
for _ in $(seq 1 300); do grep -q 'listening on' "$out" && break; sleep 0.1; done
base=$(grep -o 'http://[0-9.]*:[0-9]*' "$out")

demo() { grep "^$1=" config/demo.env | cut -d= -f2-; }
KAWIRA_DEMO_SCHOOL_CODE=$(demo KAWIRA_DEMO_SCHOOL_CODE)
KAWIRA_DEMO_API_TOKEN=$(demo KAWIRA_DEMO_API_TOKEN)
KAWIRA_DEMO_LOGIN=$(demo KAWIRA_DEMO_LOGIN)
KAWIRA_DEMO_PASSWORD=$(demo KAWIRA_DEMO_PASSWORD)
login=$(printf '{"school_identifier":"%s","api_token":"%s","login":"%s","password":"%s"}' \
  "$KAWIRA_DEMO_SCHOOL_CODE" "$KAWIRA_DEMO_API_TOKEN" "$KAWIRA_DEMO_LOGIN" "$KAWIRA_DEMO_PASSWORD")
token=$(curl -sf -X POST "$base/api/perpustakaan/desktop/login" -H 'Content-Type: application/json' -d "$login" |
  grep -o '"token":"[^"]*"' | cut -d'"' -f4)
[ -n "$token" ] || { echo "sign-in failed" >&2; exit 1; }

echo "kawira-service at $base, $(nproc) cores, wrk -t2 -c32 -d${seconds}s"
for scenario in scan_member scan_book book_search loan_return; do
  echo
  echo "== $scenario"
  wrk -t2 -c32 -d"${seconds}s" --latency -s "$here/$scenario.lua" \
    -H "Authorization: Bearer $token" -H 'Content-Type: application/json' "$base" |
    grep -E 'Requests/sec|Latency |  50%|  99%|Non-2xx|requests in|Socket errors'
done
