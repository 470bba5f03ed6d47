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
# The compiler's and the linker's heaps are asked for in large pages where
# the system gives them on request: each first touch of a small page is a
# fault, dear in a virtual machine, and a unit's faults fell by three
# tenths, its CPU time by some 3 %. Only the build: the tests' own
# programs keep the system's pages.
GLIBC_TUNABLES="${GLIBC_TUNABLES:+$GLIBC_TUNABLES:}glibc.malloc.hugetlb=1" cmake --build "$build" -j "$jobs"

# The leak checker's walk of thread-local blocks of loaded libraries misreads
# glibc 2.36's table of them and crashes at exit; those blocks are not ours
# to check.
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:strict_string_checks=1:intercept_tls_get_addr=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
# The tests' tables flush to disk thousands of times, and on a busy disk
# those flushes were most of the tests' time; no test looks at the disk
# itself (a cut power is played through the write faults). Their folders
# therefore go to a memory file system where one has room and lets
# programs run from it (the on-display tests start a copy of the launcher
# there); a TMPDIR already set is kept.
memory=/dev/shm
memory_options="$(findmnt -no OPTIONS --target "$memory" 2>/dev/null || true)"
if [ -z "${TMPDIR:-}" ] && [ -d "$memory" ] && [ -w "$memory" ] &&
   [ "$(stat -f -c %T "$memory")" = tmpfs ] && [ -n "$memory_options" ] &&
   ! tr , '\n' <<<"$memory_options" | grep -qx noexec &&
   [ "$(df -Pk "$memory" | awk 'NR == 2 { print $4 }')" -ge $((512 * 1024)) ]; then
  TMPDIR="$(mktemp -d "$memory/qo-tests.XXXXXX")"
  export TMPDIR
  trap 'rm -rf "$TMPDIR"' EXIT
fi
cd "$build"
# The tests on a real X server lean on programs that are not ours (the
# window manager, the input method servers) and now and then lose a request
# made while they start or while the machine is loaded: a failed test is run
# once more, and the last line names those that passed only then.
"$root/scripts/ctest_rerun.sh" "$jobs"
