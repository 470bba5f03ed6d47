// A stand-in table that procedure source can be compiled against and run
// over: named fields for the compiler, records for the interpreter, block
// reads and writes counted, the busy state and index rebuilds recorded,
// and a real dictionary file in a temporary folder.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "core/buffer.h"
#include "language/executor/builtin_dispatch.h"
#include "language/executor/run_context.h"
#include "language/executor/run_view.h"
#include "run_fixtures.h"

struct ScriptTable : RunTable {
  std::vector<std::string> names;  // per field (byte 0 of a record holds its flags)
  std::string file;                // the table file's path (its dictionary beside it)
  std::vector<std::pair<long, long>> reads;   // (first, count) per block read
  std::vector<std::pair<long, long>> writes;  // (first, count) per block write
  std::vector<int> workStates;     // busy states set, in order
  int workFrees = 0;
  std::vector<int> rebuilds;       // rebuild flags asked for, in order
  int rebuildResult = 1;
  bool failWrites = false;

  int addNamed(const char* name, uint16_t type, int32_t width, uint16_t flags = 0);
  int32_t intAt(int record, int field) const;
  void setInt(int record, int field, int32_t value);

  int findField(const char* name, RunField* field) override;
  int readRecords(char* buffer, long first, long count) override;
  int writeRecords(char* buffer, long first, long count) override;
  const char* path() override { return file.c_str(); }
  int workSet(int state) override;
  void workFree(int) override { workFrees++; }
  int rebuildIndexFiles(int flags) override;
};

// A stand-in view that answers from its own texts.
struct FakeView : cRunView {
  uint16_t kind = 3;
  int hasBase = 0;
  int lastWhere = -1;
  uint16_t lastKind = 0;
  std::string lastName;

  uint16_t viewType() override { return kind; }
  int hasBaseTable() override { return hasBase; }
  // Conditions read "번호 == 3", procedures "값 = 42;".
  int proc(int where, uint16_t k, const char* name, cString& out) override;
  int procCompiled(int, uint16_t, const char*, cBuffer&) override { return 0; }
};

// Makes the built-in Abs raise the run-time error "record fails" for the
// life of the object, so that a procedure can fail at a record it picks;
// its own handler comes back after.
class FailingBuiltin {
 public:
  FailingBuiltin();
  ~FailingBuiltin();

 private:
  int number_;
  BuiltinHandler saved_;
};

// A test over a ScriptTable with the fields 번호 (int), 값 (int), 이름
// (str 10), 색인 (indexed int) and 연결 (link int) and a temporary folder
// for its dictionary.
class ScriptRun : public ::testing::Test {
 protected:
  GlobalsHost services;
  ScriptTable table;
  int number = 0, value = 0, name = 0, indexed = 0, link = 0;
  std::string folder;

  void SetUp() override;
  void TearDown() override;
  // Adds count records whose 번호 is 1, 2, ... in order.
  void addRecords(int count);
  // Compiles text against the table (a condition when condition is set).
  cBuffer compile(const char* text, int condition = 0, int flags = 1);
  cRunContext context();
  std::vector<char> record(int number) const;
};
