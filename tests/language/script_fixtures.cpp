#include "script_fixtures.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "core/error_state.h"
#include "core/value_type.h"
#include "language/builtin_dispatch.h"
#include "language/compiled_code.h"
#include "language/compiler.h"
#include "language/executor.h"
#include "language/neighbour_services.h"
#include "language/vocabulary.h"

cVarList* ScriptStandIn::globals = nullptr;

namespace {

ScriptTable* of(cTable* table) { return static_cast<ScriptTable*>(reinterpret_cast<RunTable*>(table)); }

int findField(cTable* table, const char* name, LangFieldInfo* out) {
  ScriptTable* t = of(table);
  for (size_t i = 0; i < t->names.size(); ++i) {
    if (!t->names[i].empty() && t->names[i] == (name ? name : "")) {
      const RunFieldInfo& f = t->fields[i];
      *out = LangFieldInfo{static_cast<int32_t>(i), f.type, f.width, static_cast<int16_t>(f.flags)};
      return 1;
    }
  }
  return 0;
}
int recordSize(cTable* table) { return of(table)->recordSize; }
int fillNewRecord(cTable* table, char* record) {
  std::memset(record, 0, static_cast<size_t>(of(table)->recordSize));
  return 1;
}
int findParent(cTable*, const char*, int*) {
  qoErrorSetMsg("어미서류가 아닙니다.");
  return 0;
}
cTable* openParent(cTable*, int, cString* path) {
  path->setBlank();
  qoErrorSetMsg("어미서류를 열 수 없습니다.");
  return nullptr;
}
int isValidIdentifier(const char* name, int) { return name && *name; }
cVarList* globalVariables() { return ScriptStandIn::globals; }

int readRecords(cTable* table, char* buffer, long first, long count) {
  ScriptTable* t = of(table);
  t->reads.emplace_back(first, count);
  if (first < 0 || first + count > static_cast<long>(t->records.size())) {
    qoErrorSetMsg("레코드 범위를 벗어났습니다.");
    return 0;
  }
  for (long i = 0; i < count; ++i) {
    char* record = buffer + i * t->recordSize;
    std::memcpy(record, t->records[static_cast<size_t>(first + i)].data(), static_cast<size_t>(t->recordSize));
    record[0] = static_cast<char>(record[0] & ~0x30);  // buffer-only marks are cleared on reading
  }
  return 1;
}
int writeRecords(cTable* table, char* buffer, long first, long count) {
  ScriptTable* t = of(table);
  if (t->failWrites) {
    qoErrorSetMsg("write refused");
    return 0;
  }
  t->writes.emplace_back(first, count);
  for (long i = 0; i < count; ++i) {
    std::string& stored = t->records[static_cast<size_t>(first + i)];
    char flags = stored[0];  // the stored marks stay the file's
    std::memcpy(stored.data(), buffer + i * t->recordSize, static_cast<size_t>(t->recordSize));
    stored[0] = flags;
  }
  return 1;
}
int workSet(cTable* table, int state) {
  of(table)->workStates.push_back(state);
  return 0;
}
void workFree(cTable* table, int) { of(table)->workFrees++; }
const char* path(cTable* table) { return of(table)->path.c_str(); }
int rebuildIndexFiles(cTable* table, int flags) {
  of(table)->rebuilds.push_back(flags);
  if (!of(table)->rebuildResult) qoErrorSetMsg("rebuild refused");
  return of(table)->rebuildResult;
}

}  // namespace

ScriptTable::ScriptTable() = default;

int ScriptTable::addNamed(const char* name, uint16_t type, int32_t width, uint16_t flags) {
  int number = addField(type, width, flags);
  names.resize(fields.size());
  names[static_cast<size_t>(number)] = name;
  return number;
}

int32_t ScriptTable::intAt(int record, int field) const {
  int32_t value;
  std::memcpy(&value, records[static_cast<size_t>(record)].data() + fields[static_cast<size_t>(field)].offset, 4);
  return value;
}

void ScriptTable::setInt(int record, int field, int32_t value) {
  std::memcpy(this->field(record, field), &value, 4);
}

ScriptStandIn::ScriptStandIn() : savedNeighbours_(languageNeighbours()), savedBlocks_(runBlocks()) {
  setLanguageNeighbourServices(LanguageNeighbourServices{findField, recordSize, fillNewRecord, findParent, openParent,
                                                         isValidIdentifier, globalVariables});
  setRunBlockServices(RunBlockServices{readRecords, writeRecords, workSet, workFree, path, rebuildIndexFiles});
}

ScriptStandIn::~ScriptStandIn() {
  setLanguageNeighbourServices(savedNeighbours_);
  setRunBlockServices(savedBlocks_);
  globals = nullptr;
}

FailingBuiltin::FailingBuiltin() : number_(static_cast<int>(findBuiltin(kGlobalBuiltinTableNo, "Abs")->value)) {
  setBuiltinHandler(number_, [](const BuiltinCall& call, BuiltinResult&) { call.executor->runtimeError("record fails"); });
}

FailingBuiltin::~FailingBuiltin() { setBuiltinHandler(number_, nullptr); }

void ScriptRun::SetUp() {
  while (qoErrorSuppressed()) qoErrorStart();
  qoErrorClear();
  char pattern[] = "/tmp/qo_run_XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  folder = pattern;
  table.path = folder + "/T.YB";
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
    table.setInt(r, number, r + 1);
  }
}

cBuffer ScriptRun::compile(const char* text, int condition, int flags) {
  cBuffer code;
  EXPECT_EQ(runCompile(&code, text, table.handle(), nullptr, condition, flags, nullptr), 1) << errorMessage();
  // Whatever the compiler makes, the verifier before the interpreter takes.
  std::string reason;
  if (code.size() > 0) {
    EXPECT_EQ(verifyCompiledCode(code.pointer(), static_cast<size_t>(code.size()), &reason), 1) << text << ": " << reason;
  }
  return code;
}

cRunContext ScriptRun::context() {
  cRunContext c;
  c.table = table.handle();
  return c;
}

std::vector<char> ScriptRun::record(int n) const {
  return std::vector<char>(table.records[static_cast<size_t>(n)].begin(), table.records[static_cast<size_t>(n)].end());
}
