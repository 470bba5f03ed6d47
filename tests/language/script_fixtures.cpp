/*
 * Gives the language tests a table in memory, a fake view and a built-in that fails on demand.
 * SetUp makes five named fields and keeps their numbers, addRecords fills the first of them,
 * compile turns text into code that the verifier has passed, and context points an executor at the
 * table. The table's overrides note what they are asked before handing it on or answering, so a
 * test can check afterwards what the interpreter did.
 */
#include "script_fixtures.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "core/error_state.h"
#include "core/value_type.h"
#include "language/executor/builtin_dispatch.h"
#include "language/code/compiled_code.h"
#include "language/compiler/compiler.h"
#include "language/executor/executor.h"
#include "language/vocabulary/vocabulary.h"
#include "platform/testkit/temp_folder.h"

// names is stretched to the length of fields after each addition, so a field added by addField
// alone gets an empty name, which findField passes over.
int ScriptTable::addNamed(const char* name, uint16_t type, int32_t width, uint16_t flags) {
  int number = addField(type, width, flags);
  names.resize(fields.size());
  names[static_cast<size_t>(number)] = name;
  return number;
}

// Byte 0 of a record holds its flags, so a field can start at an odd offset; memcpy reads it
// without needing alignment.
int32_t ScriptTable::intAt(int record, int field) const {
  int32_t value;
  std::memcpy(&value, records[static_cast<size_t>(record)].data() + fields[static_cast<size_t>(field)].offset, 4);
  return value;
}

void ScriptTable::setInt(int record, int field, int32_t value) {
  std::memcpy(this->field(record, field), &value, 4);
}

int ScriptTable::findField(const char* name, RunField* out) {
  for (size_t i = 0; i < names.size(); ++i) {
    // A null name counts as empty text and empty names are skipped first, so null or "" finds
    // nothing. On a miss out is left as it was.
    if (!names[i].empty() && names[i] == (name ? name : "")) {
      *out = fields[i];
      return 1;
    }
  }
  return 0;
}

int ScriptTable::readRecords(char* buffer, long first, long count) {
  reads.emplace_back(first, count);
  return RunTable::readRecords(buffer, first, count);
}

int ScriptTable::writeRecords(char* buffer, long first, long count) {
  // A refused write returns before it is noted, so writes lists only the blocks handed on to
  // RunTable.
  if (failWrites) {
    qoErrorSetMsg("write refused");
    return 0;
  }
  writes.emplace_back(first, count);
  return RunTable::writeRecords(buffer, first, count);
}

int ScriptTable::workSet(int state) {
  workStates.push_back(state);
  return 0;
}

int ScriptTable::rebuildIndexFiles(int flags) {
  // The request is noted even when rebuildResult is 0 and the call is refused.
  rebuilds.push_back(flags);
  if (!rebuildResult) qoErrorSetMsg("rebuild refused");
  return rebuildResult;
}

int FakeView::proc(int where, uint16_t k, const char* name, cString& out) {
  lastWhere = where;
  lastKind = k;
  // name goes into a std::string, so it must not be null.
  lastName = name;
  out = k == 2 ? "번호 == 3" : "값 = 42;";
  return 1;
}

// Members are initialised in the order they are declared, so number_ is known when saved_ asks for
// its handler, and the handler is replaced only after the old one is saved.
FailingBuiltin::FailingBuiltin()
    : number_(static_cast<int>(findBuiltin(kGlobalBuiltinTableNo, "Abs")->value)), saved_(builtinHandler(number_)) {
  setBuiltinHandler(number_, [](const BuiltinCall& call, BuiltinResult&) { call.executor->runtimeError("record fails"); });
}

// Two of these alive together must end in reverse order, or the later one puts the failing handler
// back.
FailingBuiltin::~FailingBuiltin() { setBuiltinHandler(number_, saved_); }

void ScriptRun::SetUp() {
  while (qoErrorSuppressed()) qoErrorStart();
  qoErrorClear();
  folder = qoplat::testkit::makeTemporaryFolder("qo_run_");
  ASSERT_FALSE(folder.empty());
  table.file = folder + "/T.YB";
  number = table.addNamed("번호", TYPE_INT, 4);
  value = table.addNamed("값", TYPE_INT, 4);
  name = table.addNamed("이름", TYPE_STR, 10);
  indexed = table.addNamed("색인", TYPE_INT, 4, 0x2000);
  link = table.addNamed("연결", TYPE_INT, 4, 0x4000);
}

void ScriptRun::TearDown() { std::filesystem::remove_all(folder); }

void ScriptRun::addRecords(int count) {
  for (int i = 0; i < count; ++i) {
    int r = table.addRecord();
    // r is the record's place in the table, so a second call counts on: addRecords(3) and then
    // addRecords(2) give 4 and 5 to the new ones.
    table.setInt(r, number, r + 1);
  }
}

cBuffer ScriptRun::compile(const char* text, int condition, int flags) {
  cBuffer code;
  // ASSERT macros return without a value, so a function that returns the code has to use EXPECT.
  EXPECT_EQ(runCompile(&code, text, &table, nullptr, condition, flags, nullptr), 1) << errorMessage();
  // Whatever the compiler makes, the verifier before the interpreter takes.
  std::string reason;
  if (code.size() > 0) {
    EXPECT_EQ(verifyCompiledCode(code.pointer(), static_cast<size_t>(code.size()), &reason), 1) << text << ": " << reason;
  }
  return code;
}

cRunContext ScriptRun::context() {
  cRunContext c;
  // The context points at the fixture's own table and must not outlive the test.
  c.table = &table;
  return c;
}

std::vector<char> ScriptRun::record(int n) const {
  // Returns a copy, so a record taken before a run can be compared with the same record after it.
  return std::vector<char>(table.records[static_cast<size_t>(n)].begin(), table.records[static_cast<size_t>(n)].end());
}
