#!/usr/bin/env bash
# Runs the tests of the build folder it is started in; a test that fails is
# run once more, alone, and the run fails only when it fails again (the
# first failure stays in the log above for whoever reads it). The last line
# names the tests that passed only when run again: each is a defect with a
# cause, shown where a log is read at a glance.
#
# A test takes one of `jobs` turns for busy tests ("cores"), or, where its
# project marks it as one that mostly waits for other programs, one of the
# turns for those ("waits", one for every four jobs, at least one), run
# beside the busy ones: their waits no longer leave a core idle, and busy
# tests never outnumber the jobs.
# Usage: ctest_rerun.sh [jobs]
set -uo pipefail
jobs="${1:-$(nproc)}"
waits=$((jobs / 4 > 1 ? jobs / 4 : 1))
failed_list="Testing/Temporary/LastTestsFailed.log"
turns="Testing/Temporary/turns.json"
mkdir -p Testing/Temporary
printf '{"version": {"major": 1, "minor": 0}, "local": [{"cores": [{"id": "0", "slots": %d}], "waits": [{"id": "0", "slots": %d}]}]}\n' \
  "$jobs" "$waits" > "$turns"
status=0
first_failures=""
if ! ctest --output-on-failure -j "$((jobs + waits))" --resource-spec-file "$turns" --timeout 300; then
  first_failures="$(cut -d: -f2- "$failed_list" 2>/dev/null)"
  echo "Running the failed tests once more, one at a time:"
  ctest --output-on-failure --rerun-failed --timeout 300 || status=$?
  # Nothing ran again (no list of failures): the first run's failure stands.
  [ -n "$first_failures" ] || status=1
fi
flaky=""
for test in $first_failures; do
  if [ "$status" -eq 0 ] || ! cut -d: -f2- "$failed_list" 2>/dev/null | grep -qxF "$test"; then
    flaky="$flaky $test"
  fi
done
echo "Tests that passed only on their rerun:${flaky:- none}"
exit "$status"
