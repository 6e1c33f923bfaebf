#!/usr/bin/env bash
# Prints the shipped size: the stripped program with its embedded assets,
# the sum of the compressed assets, and the script module raw and compressed.
#   bench/host/size.sh [build dir]
set -euo pipefail
build=${1:-build}
stripped=$(mktemp)
trap 'rm -f "$stripped"' EXIT
strip -o "$stripped" "$build/kawira-arsana"
program=$(stat -c %s "$stripped")
compressed=0
for file in $(find "$build/ui" -type f | sort); do
  size=$(brotli -c -q 11 "$file" 2>/dev/null | wc -c || true)
  compressed=$((compressed + size))
done
script=$(ls "$build"/ui/assets/index-*.js)
printf '%-44s %10d bytes (goal <= 2500000)\n' "stripped program with all assets" "$program"
printf '%-44s %10d bytes\n' "compressed assets (Brotli q11, sum)" "$compressed"
printf '%-44s %10d bytes\n' "script module raw" "$(stat -c %s "$script")"
printf '%-44s %10d bytes\n' "script module Brotli" "$(brotli -c -q 11 "$script" | wc -c)"
