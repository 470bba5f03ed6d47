/*
 * Adds five typed fields and one record to the script table, then compiles procedure source and
 * runs it on a local copy of record 0. The procedure's assignments land in that buffer, and the
 * readers pick values out of it at each field's offset. SetUp must therefore have stored the field
 * indexes before a reader or a run is used.
 */
#include "builtin_fixtures.h"

#include <cstring>

#include "core/value_type.h"
#include "language/executor/run_procedures.h"

void BuiltinRun::SetUp() {
  ScriptRun::SetUp();
  text = table.addNamed("글자", TYPE_STR, 80);
  real = table.addNamed("금액", TYPE_DOUBLE, 8);
  big = table.addNamed("총계", TYPE_BIGINT, 8);
  date = table.addNamed("날", TYPE_DATE, 4);
  time = table.addNamed("때", TYPE_TIME, 4);
  addRecords(1);
}

std::vector<char> BuiltinRun::run(const std::string& source) {
  std::vector<char> buffer = record(0);
  cRunContext c = context();
  EXPECT_EQ(procRunOnRecord(compile(source.c_str()), &c, 0, buffer.data()), 1) << source << ": " << errorMessage();
  return buffer;
}

std::string BuiltinRun::failure(const std::string& source) {
  std::vector<char> buffer = record(0);
  cRunContext c = context();
  EXPECT_EQ(procRunOnRecord(compile(source.c_str()), &c, 0, buffer.data()), 0) << source;
  return errorMessage();
}

namespace {
template <class T>
T valueIn(const std::vector<char>& buffer, const RunField& field) {
  // Copying the bytes works at whatever offset the field has; a cast pointer would need one
  // aligned for T.
  T v;
  std::memcpy(&v, buffer.data() + field.offset, sizeof v);
  return v;
}
}  // namespace

std::string BuiltinRun::textIn(const std::vector<char>& buffer) const {
  const char* field = buffer.data() + table.fields[static_cast<size_t>(text)].offset;
  // The length stops at the field's 80 bytes, so a text that fills it without a terminator is not
  // read past its end.
  return std::string(field, strnlen(field, 80));
}
int32_t BuiltinRun::fieldIn(const std::vector<char>& buffer, int field) const {
  return valueIn<int32_t>(buffer, table.fields[static_cast<size_t>(field)]);
}
double BuiltinRun::realIn(const std::vector<char>& buffer) const {
  return valueIn<double>(buffer, table.fields[static_cast<size_t>(real)]);
}
int64_t BuiltinRun::bigIn(const std::vector<char>& buffer) const {
  return valueIn<int64_t>(buffer, table.fields[static_cast<size_t>(big)]);
}
