#!/usr/bin/env bash
# Sets up a Debian 12 machine, builds everything with AddressSanitizer and
# UndefinedBehaviorSanitizer, and runs every test.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/setup.sh"

build="$root/build-test"
jobs="$(nproc)"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g1" \
  -DQO_SANITIZE=ON -DQO_TESTS=ON -DQO_WERROR=ON -DQO_LLD=ON
cmake --build "$build" -j "$jobs"

# The leak checker's walk of thread-local blocks of loaded libraries misreads
# glibc 2.36's table of them and crashes at exit; those blocks are not ours
# to check.
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:strict_string_checks=1:intercept_tls_get_addr=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
cd "$build"
# The tests on a real X server lean on programs that are not ours (the
# window manager, the input method servers) and now and then lose a request
# made while they start or while the machine is loaded: a failed test is run
# once more, and the last line names those that passed only then.
"$root/scripts/ctest_rerun.sh" "$jobs"
