# Shared build settings of every target in the tree.

# Texts of the system are CP949 byte strings: sources are UTF-8 and every
# plain literal is compiled into the system's own bytes.
set(QO_CHARSET_FLAGS -finput-charset=UTF-8 -fexec-charset=CP949)
set(QO_WARNING_FLAGS -Wall -Wextra)
# The test build stays free of warnings: one is an error there. Only with
# the compiler the suite is kept clean with, since another version warns
# of other things.
if(QO_WERROR)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    list(APPEND QO_WARNING_FLAGS -Werror)
  else()
    message(STATUS "QO_WERROR: warnings stay warnings with ${CMAKE_CXX_COMPILER_ID} ${CMAKE_CXX_COMPILER_VERSION}")
  endif()
endif()
# No program replaces a function of our libraries by one of its own, so a
# library's calls to its own functions may bind and inline directly instead
# of going through the symbol table (the hot paths of the engine and the
# interpreter call across files a great deal).
set(QO_CODEGEN_FLAGS -fno-semantic-interposition)
# In a function with more than a hundred memory accesses the address checks
# are calls into the sanitizer's run time instead of inline code: the same
# checks, and a seventh less to compile for the run time's units (the
# compiler's time goes mostly to its largest functions), while the small
# functions that run in tight loops keep their checks inline.
#
# A function's locals are not given a second, heap-held frame for catching
# their use after it returns: the sanitizer's run time uses such frames only
# when ASAN_OPTIONS asks for detect_stack_use_after_return, which its default
# and the test command leave off, so every function only tested a switch
# that is never on. The same checks and reports, and 3.5 % less
# code to compile.
set(QO_SANITIZE_FLAGS -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined
  --param=asan-instrumentation-with-call-threshold=100 --param=asan-use-after-return=0)
# The undefined-behaviour checks' own records (where a check stands, the
# types it names) are left unpadded by the address sanitizer, through a
# compiler plug-in built here (tools/gcc_plugins/bare_ubsan_data.cpp says
# why): the same checks and reports, and a sanitised program starts and
# exits in two thirds of the CPU time. The plug-in is built with the compiler's
# plug-in headers (Debian package gcc-12-plugin-dev) when they are there;
# its file name carries the compiler's version and the source's hash, so a
# change of either compiles everything again, as a changed flag does.
option(QO_BARE_CHECK_RECORDS "Build the sanitised code with the plug-in that leaves the undefined-behaviour checks' records unpadded" ON)
if(QO_SANITIZE AND QO_BARE_CHECK_RECORDS AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=plugin
    OUTPUT_VARIABLE qo_gcc_plugin_dir OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(EXISTS "${qo_gcc_plugin_dir}/include/gcc-plugin.h")
    set(qo_plugin_source ${PROJECT_SOURCE_DIR}/tools/gcc_plugins/bare_ubsan_data.cpp)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${qo_plugin_source})
    file(MD5 ${qo_plugin_source} qo_plugin_hash)
    string(SUBSTRING ${qo_plugin_hash} 0 12 qo_plugin_hash)
    set(qo_plugin ${CMAKE_BINARY_DIR}/gcc_plugins/bare_ubsan_data-${CMAKE_CXX_COMPILER_VERSION}-${qo_plugin_hash}.so)
    if(NOT EXISTS ${qo_plugin})
      file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/gcc_plugins)
      execute_process(COMMAND ${CMAKE_CXX_COMPILER} -std=c++17 -shared -fPIC -fno-rtti -O1
          -I${qo_gcc_plugin_dir}/include -o ${qo_plugin} ${qo_plugin_source}
        RESULT_VARIABLE qo_plugin_result ERROR_VARIABLE qo_plugin_errors)
      if(NOT qo_plugin_result EQUAL 0)
        message(FATAL_ERROR "The compiler plug-in ${qo_plugin_source} did not build:\n${qo_plugin_errors}")
      endif()
    endif()
    set(QO_BARE_CHECK_RECORDS_FLAGS -fplugin=${qo_plugin})
    set(QO_BARE_CHECK_RECORDS_PLUGIN ${qo_plugin})
  else()
    message(STATUS "QO_BARE_CHECK_RECORDS: no plug-in headers for ${CMAKE_CXX_COMPILER} (package gcc-12-plugin-dev); the checks' records stay padded")
  endif()
endif()
# Test code (the test programs, their shared entry point and, in the test
# build, the platform's test kit) is not what the sanitizers are there for:
# the library under test keeps every check, and the test programs still run
# with both sanitizers. In test code the undefined-behaviour checks guard
# every member access and arithmetic step of GoogleTest's macros and took
# half of a test unit's build; the address sanitizer still checks the tests'
# own memory (a null pointer there still stops the program). Its address
# checks are calls into the sanitizer's run time instead of inline code: the
# same checks, a fifth less to compile, and test code is a small part of
# what a test program runs. It needs no optimisation either.
set(QO_TEST_CODE_FLAGS -O0)
if(QO_SANITIZE)
  list(APPEND QO_TEST_CODE_FLAGS -fno-sanitize=undefined --param=asan-instrumentation-with-call-threshold=0)
endif()
# Edge and comparison hooks for the coverage-guided fuzzers of tests/fuzz.
set(QO_FUZZ_FLAGS -fsanitize-coverage=trace-pc,trace-cmp)

# The test command links with lld: its links of the run time and of the
# test programs take half the CPU and time of the default linker's.
option(QO_LLD "Link with lld (Debian package lld)" OFF)
if(QO_LLD)
  add_link_options(-fuse-ld=lld)
endif()

# Applies the house flags to one target. TEST_CODE: the target is test code,
# compiled with the test code's flags above; without the undefined-behaviour
# checks it has none of their records for the plug-in to place.
function(qo_target_defaults target)
  cmake_parse_arguments(PARSE_ARGV 1 defaults "TEST_CODE" "" "")
  target_compile_options(${target} PRIVATE ${QO_CHARSET_FLAGS} ${QO_WARNING_FLAGS} ${QO_CODEGEN_FLAGS})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
  if(QO_SANITIZE)
    target_compile_options(${target} PRIVATE ${QO_SANITIZE_FLAGS})
    if(NOT defaults_TEST_CODE)
      target_compile_options(${target} PRIVATE ${QO_BARE_CHECK_RECORDS_FLAGS})
    endif()
    target_link_options(${target} PRIVATE -fsanitize=address,undefined)
  endif()
  if(defaults_TEST_CODE)
    target_compile_options(${target} PRIVATE ${QO_TEST_CODE_FLAGS})
  endif()
  if(QO_FUZZ)
    target_compile_options(${target} PRIVATE ${QO_FUZZ_FLAGS})
  endif()
endfunction()

# Link settings of every shared library of the tree. For the same reason as
# -fno-semantic-interposition, calls and virtual tables inside a library
# bind to its own functions when it is linked: the loader then resolves
# far fewer symbols when the library is loaded and on first calls, a large
# part of a new process's start.
function(qo_shared_library_defaults target)
  target_link_options(${target} PRIVATE -Wl,-O1 -Wl,-Bsymbolic-functions -Wl,--as-needed)
endfunction()

# Collects the C++ sources below the given folders (relative to the project
# root) into out_var. New files are picked up without editing any list.
function(qo_collect_sources out_var)
  set(result)
  foreach(dir IN LISTS ARGN)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS
      ${PROJECT_SOURCE_DIR}/${dir}/*.cpp ${PROJECT_SOURCE_DIR}/${dir}/*.c)
    list(APPEND result ${found})
  endforeach()
  set(${out_var} ${result} PARENT_SCOPE)
endfunction()

# A shared library whose file name is exactly `file_name` (no "lib" prefix,
# no ".so" suffix), as the run time loads it by that name.
function(qo_named_library target file_name)
  set(sources ${ARGN})
  if(NOT sources)
    # A deliverable whose own code is not written yet still ships, empty.
    set(placeholder ${CMAKE_CURRENT_BINARY_DIR}/${target}_empty.cpp)
    if(NOT EXISTS ${placeholder})
      file(WRITE ${placeholder} "// Nothing of this library is built yet.\n")
    endif()
    set(sources ${placeholder})
  endif()
  add_library(${target} SHARED ${sources})
  set_target_properties(${target} PROPERTIES OUTPUT_NAME ${file_name} PREFIX "" SUFFIX "")
  qo_target_defaults(${target})
  qo_shared_library_defaults(${target})
endfunction()

# Compiles the resource files (*.qrc) of a folder (relative to the project
# root) into the target: one generated source defines the module's resource
# table. A mistake in a resource file fails the build with its line.
function(qo_add_resources target folder)
  file(GLOB files CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${folder}/*.qrc)
  if(NOT files)
    return()
  endif()
  # The interpreter is looked up once, not probed: FindPython runs it half a
  # dozen times in every folder that asks, and behind a version manager's
  # launcher each run took over a second of the configure step. The system's
  # own comes first, as for the tests: such a launcher first on the PATH
  # also took most of a second of every resource compile of the build.
  find_program(QO_PYTHON3 python3 HINTS /usr/bin REQUIRED)
  set(script ${PROJECT_SOURCE_DIR}/tools/resources/qorc.py)
  set(out ${CMAKE_CURRENT_BINARY_DIR}/${target}_resources.cpp)
  add_custom_command(OUTPUT ${out}
    COMMAND ${QO_PYTHON3} ${script} -o ${out} ${files}
    DEPENDS ${files} ${script}
    COMMENT "Compiling the resources of ${target}"
    VERBATIM)
  target_sources(${target} PRIVATE ${out})
endfunction()

# The sources of a library compile a few at a time as one unit, each unit
# drawn from one folder: a file alone spends most of its time on the same
# standard headers and templates. File-level names (anonymous namespaces,
# statics) therefore need to be unique within their folder.
set(QO_UNITY ON CACHE BOOL "Compile the library sources of a folder a few at a time as one unit")
# Thirty-two: a unit of eight spent nearly half its time parsing the headers
# its files share, and the files of a folder compiled as one unit of
# thirty-two instead of two of sixteen take a tenth less CPU still.
set(QO_UNITY_BATCH 32 CACHE STRING "Library sources per unit")
function(qo_unity_by_folder target)
  if(NOT QO_UNITY)
    return()
  endif()
  get_target_property(sources ${target} SOURCES)
  set(count_per_folder)
  foreach(source IN LISTS sources)
    if(NOT source MATCHES "\\.(cpp|c)$" OR NOT IS_ABSOLUTE ${source})
      continue()
    endif()
    get_filename_component(folder ${source} DIRECTORY)
    file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${folder})
    string(MAKE_C_IDENTIFIER "${folder}" key)
    if(NOT DEFINED seen_${key})
      set(seen_${key} 0)
    endif()
    math(EXPR batch "${seen_${key}} / ${QO_UNITY_BATCH}")
    math(EXPR seen_${key} "${seen_${key}} + 1")
    set_source_files_properties(${source} TARGET_DIRECTORY ${target} PROPERTIES UNITY_GROUP "${key}_${batch}")
  endforeach()
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE GROUP)
endfunction()

# The standard headers every unit of the run time parses, compiled once for
# it: they were half of what such a unit parsed. Only with QO_UNITY: a file
# compiled alone still has to include what it uses itself. (The platform's
# units include few of them: there such a header cost more than it saved.)
set(QO_LIBRARY_PCH_HEADERS <algorithm> <cstdint> <cstring> <functional> <map> <memory> <optional> <string> <vector>)
function(qo_library_pch target)
  if(NOT QO_UNITY)
    return()
  endif()
  target_precompile_headers(${target} PRIVATE ${QO_LIBRARY_PCH_HEADERS})
  # A header the compiler cannot use is a warning, an error in the test build.
  target_compile_options(${target} PRIVATE -Winvalid-pch)
endfunction()
