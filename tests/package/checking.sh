# shellcheck shell=bash disable=SC2154 # $artefacts is set by the script that sources this
# The package tests' checks, sourced by checks.sh and systemd-checks.sh: each check prints
# "ok - WHAT" or "not ok - WHAT" with the command's output, and `finish` the count, as
# "N passed, N failed". $artefacts holds the last check's output.
passed=0
failed=0
check() {
  local what=$1
  shift
  if "$@" >"$artefacts/check.log" 2>&1; then
    echo "ok - $what"
    passed=$((passed + 1))
  else
    echo "not ok - $what"
    sed 's/^/    /' "$artefacts/check.log"
    failed=$((failed + 1))
  fi
}
finish() {
  echo "$passed passed, $failed failed"
  [ "$failed" -eq 0 ]
}
# Later checks need what an earlier one made; a failure there ends the run.
require() {
  local before=$failed
  check "$@"
  [ "$failed" -eq "$before" ] || {
    finish
    exit 1
  }
}
equals() { [ "$1" = "$2" ] || {
  echo "expected '$2', found '$1'"
  return 1
}; }
