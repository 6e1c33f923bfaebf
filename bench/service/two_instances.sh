#!/usr/bin/env bash
# Loans and returns (wrk, 2 threads) on one database file: 32 connections to
# one instance, then 16 to each of two instances at once.
#
#   bench/service/two_instances.sh [build-dir] [seconds]
#
# Each run prints requests/s and p99 per instance with the load average, since
# the machine may be shared.
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${1:-build}
seconds=${2:-10}
program="$build/kawira-service"
[ -x "$program" ] || { echo "missing $program: build first" >&2; exit 1; }
command -v wrk >/dev/null || { echo "wrk is missing: run tools/install-deps.sh" >&2; exit 1; }

work=$(mktemp -d)
pids=()
trap 'kill "${pids[@]}" 2>/dev/null; wait "${pids[@]}" 2>/dev/null; rm -rf "$work"' EXIT
# Starts an instance on the shared file; its base address goes into the file named.
start() {
  local out="$work/service${#pids[@]}.out"
  "$program" --db "$work/bench.db" --listen 127.0.0.1:0 "${@:2}" --log-level warn >"$out" 2>&1 &
  pids+=($!)
  for _ in $(seq 1 600); do grep -q 'listening on' "$out" && break; sleep 0.1; done
  grep -o 'http://[0-9.]*:[0-9]*' "$out" >"$1"
}
start "$work/first" --seed-demo
start "$work/second"
first=$(cat "$work/first")
second=$(cat "$work/second")

demo() { grep "^$1=" config/demo.env | cut -d= -f2-; }
login=$(printf '{"school_identifier":"%s","api_token":"%s","login":"%s","password":"%s"}' \
  "$(demo KAWIRA_DEMO_SCHOOL_CODE)" "$(demo KAWIRA_DEMO_API_TOKEN)" "$(demo KAWIRA_DEMO_LOGIN)" "$(demo KAWIRA_DEMO_PASSWORD)")
token=$(curl -sf -X POST "$first/api/perpustakaan/desktop/login" -H 'Content-Type: application/json' -d "$login" |
  grep -o '"token":"[^"]*"' | cut -d'"' -f4)
[ -n "$token" ] || { echo "sign-in failed" >&2; exit 1; }

loans() {
  wrk -t2 -c"$2" -d"${seconds}s" --latency -s bench/service/loan_return.lua -H "Authorization: Bearer $token" \
    -H 'Content-Type: application/json' "$1" | awk -v who="$3" '
      /Requests\/sec/ {rate = $2} $1 == "99%" {p99 = $2} END {printf "%-24s %10s req/s  p99 %8s\n", who, rate, p99}'
}
echo "loan + return, $(nproc) cores, wrk -t2 -d${seconds}s, one database file"
echo "== one instance (load average $(cut -d' ' -f1-3 /proc/loadavg))"
loans "$first" 32 "first, 32 connections"
echo "== two instances at once (load average $(cut -d' ' -f1-3 /proc/loadavg))"
loans "$first" 16 "first, 16 connections" >"$work/first.txt" &
both=$!
loans "$second" 16 "second, 16 connections"
wait "$both"
cat "$work/first.txt"
