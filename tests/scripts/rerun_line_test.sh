#!/usr/bin/env bash
# The test command's rerun: a test that passes only when run again lets the
# run pass and is named on the last line; one that fails twice fails the
# run; with none the line says so.
set -uo pipefail
rerun="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# A project of a steady test, a test that fails its first run only and,
# when asked, one that always fails; the last line and the exit status of
# the rerun script over it.
run_over() {
  local name="$1" tests="$2"
  local src="$work/$name" build="$work/$name/build"
  mkdir -p "$src"
  {
    echo 'cmake_minimum_required(VERSION 3.16)'
    echo 'project(rerun NONE)'
    echo 'enable_testing()'
    echo 'add_test(NAME steady COMMAND true)'
    case "$tests" in *flaky*)
      echo "add_test(NAME flaky COMMAND sh -c \"test -e '$build/tried' || { touch '$build/tried'; exit 1; }\")" ;;
    esac
    case "$tests" in *broken*) echo 'add_test(NAME broken COMMAND false)' ;; esac
  } > "$src/CMakeLists.txt"
  cmake -S "$src" -B "$build" > /dev/null || return 99
  (cd "$build" && "$rerun" 2 > "$work/$name.log" 2>&1)
  echo "$? $(tail -n 1 "$work/$name.log")"
}

. "$(dirname "$0")/expect_same.sh"
expect "$(run_over calm steady)" "0 Tests that passed only on their rerun: none"
expect "$(run_over flaky flaky)" "0 Tests that passed only on their rerun: flaky"
expect "$(run_over broken "flaky broken")" "8 Tests that passed only on their rerun: flaky"
exit "$failures"
