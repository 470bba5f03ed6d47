// A stand-in table for the language's tests: a list of fields and parents
// answered through the neighbour services, so that name resolution can be
// tested before the storage engine is wired in.
#pragma once

#include <string>
#include <vector>

#include "core/cstring.h"
#include "core/error_state.h"
#include "language/compile_error.h"
#include "language/neighbour_services.h"

class cTable;

struct FakeField {
  std::string name;
  uint16_t type;
  int32_t width;
  int16_t flags;
};

struct FakeTable {
  std::vector<FakeField> fields;
  std::vector<std::string> parents;        // file names, "X.YB"
  std::vector<FakeTable*> parentTables;    // null: the parent cannot open
  int recordSize = 0;
  cTable* handle() { return reinterpret_cast<cTable*>(this); }
};

// Installs services over FakeTable objects for the life of the object.
class FakeServices {
 public:
  FakeServices();
  ~FakeServices();
  static cVarList* globals;
  static bool identifiersValid;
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
