// A stand-in table for the compiler's tests: named fields and parents that
// name resolution can be tested against without the storage engine.
#pragma once

#include <string>
#include <vector>

#include "core/cstring.h"
#include "core/error_state.h"
#include "language/code/compile_error.h"
#include "run_fixtures.h"

struct FakeField {
  std::string name;
  uint16_t type;
  int32_t width;
  int16_t flags;
};

struct FakeTable : RunTable {
  std::vector<FakeField> named;
  std::vector<std::string> parents;        // file names, "X.YB"
  std::vector<FakeTable*> parentTables;    // null: the parent cannot open

  int findField(const char* name, RunField* field) override;
  // A new record is filled with a pattern of bytes, so that a copy shows.
  int newRecord(char* record) override;
  int findParent(const char* fileName, int* parentNo) override;
  cRunTable* openParent(int parentNo, cString* path) override;
};

// The message a compile error left, or "" when fn succeeded.
template <class Fn>
std::string compileErrorOf(Fn fn) {
  qoErrorClear();
  try {
    fn();
  } catch (const CompileError&) {
    cString msg = qoErrorGetMsg();
    return msg.data();
  }
  return "";
}
