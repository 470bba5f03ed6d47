#!/usr/bin/env bash
# The check that every source names the test that exercises it, over small
# trees planted for it: a source with a test of its own name passes, one
# without fails and is printed until its opening comment names a test file
# that is there; a header alone counts as a source, a header beside its
# .cpp does not.
set -uo pipefail
# Usage: exercised_by_planted_test.sh PYTHON CHECKER
python="$1"
checker="$2"
. "$(dirname "$0")/planted_tree.sh"

# The exit status and the printed lines of the checker over the tree.
check() {
  local out
  out="$("$python" "$checker" "$work")"
  echo "$? $out"
}

. "$(dirname "$0")/expect_same.sh"

# A source and its header, with a test of their name.
plant core/sum.h $'// Sums.\n#pragma once\n'
plant core/sum.cpp $'#include "core/sum.h"\n'
plant tests/core/sum_test.cpp $'// The sums.\n'
expect "$(check)" "0 "

# A source without one is printed until it names a test file that is there.
plant core/sum_parts.cpp $'// Parts of sums.\n#include "core/sum.h"\n'
expect "$(check)" \
  "1 core/sum_parts.cpp has no sum_parts_test.cpp and its opening comment names no test file that exercises it"
plant core/sum_parts.cpp $'// Parts of sums.\n// Exercised by tests/core/gone_test.cpp.\n#include "core/sum.h"\n'
expect "$(check)" "1 core/sum_parts.cpp names tests/core/gone_test.cpp, which is not there"
plant core/sum_parts.cpp $'// Parts of sums.\n// Exercised by tests/core/sum_test.cpp.\n#include "core/sum.h"\n'
expect "$(check)" "0 "

# A name below the opening comment does not count.
plant core/sum_parts.cpp $'// Parts of sums.\n#include "core/sum.h"\n// Exercised by tests/core/sum_test.cpp.\n'
expect "$(check)" \
  "1 core/sum_parts.cpp has no sum_parts_test.cpp and its opening comment names no test file that exercises it"
plant core/sum_parts.cpp $'// Exercised by tests/core/sum_test.cpp.\n#include "core/sum.h"\n'

# A header without a .cpp of its name is a source of its own.
plant storage/kinds.h $'// Kinds.\n#pragma once\n'
expect "$(check)" \
  "1 storage/kinds.h has no kinds_test.cpp and its opening comment names no test file that exercises it"
plant tests/storage/deep/kinds_test.cpp $'// The kinds.\n'
expect "$(check)" "0 "

# Files of other folders and of other kinds are not looked at.
plant tools/helper.cpp $'int helper();\n'
plant core/notes.txt $'notes\n'
expect "$(check)" "0 "
exit "$failures"
