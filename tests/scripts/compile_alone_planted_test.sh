#!/usr/bin/env bash
# The check that every header and source compiles alone, over a small tree
# planted for it: a header that uses what it does not include and a source
# that builds only after another file's include are named, with the exit
# status 1; a header that needs a macro its includer's target defines takes
# that target's flags and passes; once the two are mended the check passes.
set -uo pipefail
# Usage: compile_alone_planted_test.sh PYTHON SCRIPT
python="$1"
script="$2"
. "$(dirname "$0")/planted_tree.sh"

# The exit status and the lines naming failures and counts.
check() {
  local out
  out="$("$python" "$work/scripts/compile_alone.py" -j2 2> /dev/null | grep -E '^(FAILED|headers|sources)' |
         sed -E 's/ in [0-9]+ s,/,/')"
  echo "$? $out"
}

. "$(dirname "$0")/expect_same.sh"

mkdir -p "$work/scripts"
cp "$script" "$work/scripts/compile_alone.py"
plant CMakeLists.txt $'cmake_minimum_required(VERSION 3.16)\nproject(planted CXX)\nset(CMAKE_EXPORT_COMPILE_COMMANDS ON)\n'\
$'add_library(parts STATIC parts/names.cpp parts/lengths.cpp)\ntarget_include_directories(parts PUBLIC ${PROJECT_SOURCE_DIR})\n'\
$'add_executable(tool tool/main.cpp)\ntarget_link_libraries(tool parts)\ntarget_compile_definitions(tool PRIVATE TOOL_NAME=\\"tool\\")\n'\
$'add_executable(helper tool/helper.cpp)\n'
# names.h leaves out <string>; names.cpp includes it first and so builds.
plant parts/names.h $'#pragma once\ninline std::string firstName() { return "a"; }\n'
plant parts/names.cpp $'#include <string>\n#include "parts/names.h"\nstd::string both() { return firstName() + "b"; }\n'
# lengths.cpp uses std::vector that only lengths.h, which it does not include, brings.
plant parts/lengths.h $'#pragma once\n#include <vector>\nstd::vector<int> lengths();\n'
plant parts/lengths.cpp $'std::vector<int> lengths() { return {1}; }\n'
# A header of the tool's, which only the tool's target can compile; the
# folder's first source is another program's.
plant tool/tool_name.h $'#pragma once\ninline const char* toolName() { return TOOL_NAME; }\n'
plant tool/main.cpp $'#include "tool/tool_name.h"\nint main() { return toolName()[0] == 0; }\n'
plant tool/helper.cpp $'int main() { return 0; }\n'

expect "$(check)" "1 FAILED parts/names.h
headers: 3 compiled alone, 1 failed
FAILED parts/lengths.cpp
sources: 4 compiled alone, 1 failed"

plant parts/names.h $'#pragma once\n#include <string>\ninline std::string firstName() { return "a"; }\n'
plant parts/lengths.cpp $'#include "parts/lengths.h"\nstd::vector<int> lengths() { return {1}; }\n'
expect "$(check)" "0 headers: 3 compiled alone, 0 failed
sources: 4 compiled alone, 0 failed"
exit "$failures"
