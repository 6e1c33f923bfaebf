#!/usr/bin/env bash
# Load test of the local library service with wrk (2 threads, 32 connections).
#
#   bench/service/run.sh [build-dir] [seconds]          the demo school (--seed-demo)
#   bench/service/run.sh [build-dir] [seconds] large    the large school (--seed-demo large:
#                                                        100 000 titles, 1 000 000 loans)
#
# KAWIRA_BENCH_DB=path keeps the seeded database there and reuses it on the
# next run (seeding the large school takes a while). Every scenario is printed
# with wrk's figures and, on one summary line each, requests/s, p50, p99 and
# the rate as a share of the floor: ping, the cheapest route that checks
# credentials, measured in the same run. The load average is printed too,
# since the machine may be shared.
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${1:-build}
seconds=${2:-10}
size=${3:-small}
here=bench/service
program="$build/kawira-service"
[ -x "$program" ] || { echo "missing $program: build first" >&2; exit 1; }
command -v wrk >/dev/null || { echo "wrk is missing: run tools/install-deps.sh" >&2; exit 1; }
case "$size" in small) seed=(--seed-demo) ;; large) seed=(--seed-demo large) ;; *) echo "size: small or large" >&2; exit 2 ;; esac

work=$(mktemp -d)
database=${KAWIRA_BENCH_DB:-$work/bench.db}
out="$work/service.out"
: >"$out"
started=$(date +%s.%N)
"$program" --db "$database" --listen 127.0.0.1:0 "${seed[@]}" --log-level warn >"$out" 2>&1 &
service=$!
trap 'kill $service 2>/dev/null; wait $service 2>/dev/null; rm -rf "$work"' EXIT
for _ in $(seq 1 1800); do grep -q 'listening on' "$out" && break; sleep 0.1; done
base=$(grep -o 'http://[0-9.]*:[0-9]*' "$out")
printf 'service ready after %.1f s; database %s MB\n' "$(echo "$(date +%s.%N) - $started" | bc)" \
  "$(du -sm "$database"* | awk '{s += $1} END {print s}')"

demo() { grep "^$1=" config/demo.env | cut -d= -f2-; }
school_code=$(demo KAWIRA_DEMO_SCHOOL_CODE)
[ "$size" = large ] && school_code="$school_code-BESAR"
export KAWIRA_BENCH_SCHOOL_CODE=$school_code KAWIRA_BENCH_API_TOKEN=$(demo KAWIRA_DEMO_API_TOKEN) KAWIRA_BENCH_SIZE=$size
login=$(printf '{"school_identifier":"%s","api_token":"%s","login":"%s","password":"%s"}' \
  "$school_code" "$KAWIRA_BENCH_API_TOKEN" "$(demo KAWIRA_DEMO_LOGIN)" "$(demo KAWIRA_DEMO_PASSWORD)")
token=$(curl -sf -X POST "$base/api/perpustakaan/desktop/login" -H 'Content-Type: application/json' -d "$login" |
  grep -o '"token":"[^"]*"' | cut -d'"' -f4)
[ -n "$token" ] || { echo "sign-in failed" >&2; exit 1; }

echo "kawira-service at $base ($size school), $(nproc) cores, wrk -t2 -c32 -d${seconds}s"
summary=()
floor=""
# scenario label, script, search text (book_search and member_search)
run() {
  local label=$1 script=$2
  echo
  echo "== $label (load average $(cut -d' ' -f1-3 /proc/loadavg))"
  local result
  result=$(KAWIRA_BENCH_SEARCH=${3:-} wrk -t2 -c32 -d"${seconds}s" --latency -s "$here/$script.lua" \
    -H "Authorization: Bearer $token" -H 'Content-Type: application/json' "$base")
  echo "$result" | grep -E 'Requests/sec|Latency |  50%|  99%|Non-2xx|requests in|Socket errors' || true
  local rate p50 p99
  rate=$(echo "$result" | awk '/Requests\/sec/ {print $2}')
  p50=$(echo "$result" | awk '$1 == "50%" {print $2}')
  p99=$(echo "$result" | awk '$1 == "99%" {print $2}')
  [ -z "$floor" ] && floor=$rate
  summary+=("$(printf '%-28s %10s req/s  p50 %8s  p99 %8s  %5.0f%% of floor' "$label" "$rate" "$p50" "$p99" \
    "$(echo "100 * $rate / $floor" | bc -l)")")
}

run "ping (floor)" ping
run scan-member scan_member
run scan-book scan_book
if [ "$size" = large ]; then
  run "search common word" book_search sejarah
  run "search rare word" book_search pelangi
  run "search call number" book_search "959.8%20SIR"
  # What an operator's search sends as the text grows: 1, 2, 3 and 8 characters.
  for text in a se sej sejarah%20; do
    run "book search '${text//%20/ }'" book_search "$text"
  done
  run "member search" member_search
  for text in a ri san santoso%20; do
    run "member search '${text//%20/ }'" member_search "$text"
  done
else
  run "book search" book_search
  run "member search" member_search
fi
run "loan + return" loan_return
run dashboard dashboard
run "semester report" period_report
run "semester report, class" period_report "VII%20A"
run "reports loan log" loan_log
run "overdue list" overdue_list
run "ping (floor, again)" ping

echo
echo "== summary ($size school, load average $(cut -d' ' -f1-3 /proc/loadavg))"
printf '%s\n' "${summary[@]}"
