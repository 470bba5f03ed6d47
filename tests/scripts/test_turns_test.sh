#!/usr/bin/env bash
# The test command's turns: on two jobs, two busy tests and one marked as
# waiting for other programs run at once, and busy tests never more than
# two at a time.
set -uo pipefail
rerun="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
src="$work/src" build="$work/build"
mkdir -p "$src" "$work/running" "$work/seen"

# Each test says that it runs, notes half-way which tests run with it, and
# ends a second after it began.
cat > "$src/probe.sh" <<'PROBE'
touch "$1/running/$2"
sleep 0.5
ls "$1/running" > "$1/seen/$2"
sleep 0.5
rm "$1/running/$2"
PROBE
{
  echo 'cmake_minimum_required(VERSION 3.16)'
  echo 'project(turns NONE)'
  echo 'enable_testing()'
  echo 'foreach(name busy1 busy2 busy3 busy4 waiting)'
  echo "  add_test(NAME \${name} COMMAND sh $src/probe.sh $work \${name})"
  echo 'endforeach()'
  echo 'set_tests_properties(busy1 busy2 busy3 busy4 PROPERTIES RESOURCE_GROUPS cores:1)'
  echo 'set_tests_properties(waiting PROPERTIES RESOURCE_GROUPS waits:1)'
} > "$src/CMakeLists.txt"
cmake -S "$src" -B "$build" > /dev/null || exit 99
(cd "$build" && "$rerun" 2 > "$work/run.log" 2>&1)
status=$?

. "$(dirname "$0")/expect_same.sh"
expect "$status $(tail -n 1 "$work/run.log")" "0 Tests that passed only on their rerun: none"
# The most busy tests any test saw running with it, itself included.
most=0
for seen in "$work"/seen/*; do
  busy=$(grep -c '^busy' "$seen")
  [ "$busy" -gt "$most" ] && most=$busy
done
expect "$most" 2
expect "$(grep -c '^busy' "$work/seen/waiting")" 2
[ "$failures" -eq 0 ] || cat "$work/run.log"
exit "$failures"
