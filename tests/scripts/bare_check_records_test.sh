#!/usr/bin/env bash
# The compiler plug-in that keeps the undefined-behaviour checks' records
# unpadded: with it the address sanitizer registers none of those records
# as globals, while a program's own global still has its red zone and the
# checks still report what they find, the dynamic-type check included.
# Arguments: the C++ compiler and the plug-in.
set -uo pipefail
compiler="$1"
plugin="$2"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

cat > "$work/probe.cpp" <<'SOURCE'
#include <cstdio>
struct Shape { virtual ~Shape() {} int sides = 0; };
struct Square : Shape { int edge = 2; };
struct Circle : Shape { int radius = 3; };
int table[4] = {1, 2, 3, 4};
// Only the address check looks at this read.
__attribute__((noinline, no_sanitize_undefined)) int readPast(const int* row, int at) { return row[at]; }
int edgeOf(Shape* shape) { return static_cast<Square*>(shape)->edge; }
int main(int argc, char** argv) {
  Circle circle;
  const char* what = argc > 1 ? argv[1] : "";
  if (what[0] == 'o') return readPast(table, argc + 2);  // one past the end
  if (what[0] == 'd') return edgeOf(&circle);      // a Circle taken for a Square
  std::printf("%d\n", argc);
  return 0;
}
SOURCE

flags=(-std=c++20 -O1 -g -fPIC -fsanitize=address,undefined -fno-sanitize-recover=undefined)
"$compiler" "${flags[@]}" "-fplugin=$plugin" "$work/probe.cpp" -o "$work/bare" || exit 1
"$compiler" "${flags[@]}" "$work/probe.cpp" -o "$work/padded" || exit 1

export UBSAN_OPTIONS=halt_on_error=1
records_registered() {
  ASAN_OPTIONS=report_globals=2:detect_leaks=0 "$1" 2>&1 | grep "Added Global" | grep -c "Lubsan_"
}
padded="$(records_registered "$work/padded")"
bare="$(records_registered "$work/bare")"
[ "$padded" -gt 0 ] || fail "without the plug-in the records were expected among the globals, found $padded"
[ "$bare" -eq 0 ] || fail "with the plug-in $bare of the checks' records were registered as globals"
ASAN_OPTIONS=report_globals=2:detect_leaks=0 "$work/bare" 2>&1 | grep "Added Global" | grep -q "name=table" ||
  fail "the program's own global lost its red zone"

overflow="$(ASAN_OPTIONS=detect_leaks=0 "$work/bare" o 2>&1)"
grep -q "global-buffer-overflow" <<<"$overflow" || fail "the overflow of a global went unreported: $overflow"
downcast="$(ASAN_OPTIONS=detect_leaks=0 "$work/bare" d 2>&1)"
grep -q "runtime error: downcast of address .* which does not point to an object of type 'Square'" <<<"$downcast" &&
  grep -q "object is of type 'Circle'" <<<"$downcast" ||
  fail "the wrong downcast went unreported: $downcast"
quiet="$(ASAN_OPTIONS=detect_leaks=1 "$work/bare" 2>&1)"
[ "$quiet" = "1" ] || fail "a run without a fault printed more than its answer: $quiet"

[ "$failures" -eq 0 ] && echo "passed"
exit "$failures"
