/*
 * Resolves field and parent names against in-memory lists for the compiler's tests. The number
 * findParent gives indexes both parents and parentTables in openParent, so the two lists must be
 * filled in step.
 */
#include "language_fixtures.h"

#include "core/error_state.h"
#include "core/str_functions.h"

// Names must match in case, a null name counts as empty, and the field's offset is left unset.
int FakeTable::findField(const char* name, RunField* out) {
  for (size_t i = 0; i < named.size(); ++i) {
    if (named[i].name == (name ? name : "")) {
      out->number = static_cast<int32_t>(i);
      out->type = named[i].type;
      out->width = named[i].width;
      out->flags = static_cast<uint16_t>(named[i].flags);
      return 1;
    }
  }
  return 0;
}

int FakeTable::newRecord(char* record) {
  for (int i = 0; i < recordSize; ++i) record[i] = static_cast<char>(' ' + i % 64);
  return 1;
}

int FakeTable::findParent(const char* fileName, int* parentNo) {
  // The search runs backwards, so the last of several equal names wins.
  for (int i = static_cast<int>(parents.size()) - 1; i >= 0; --i) {
    if (strIsEqualNoCase(parents[static_cast<size_t>(i)].c_str(), fileName)) {
      *parentNo = i;
      return 1;
    }
  }
  qoErrorSetMsg("어미서류가 아닙니다.");
  return 0;
}

cRunTable* FakeTable::openParent(int parentNo, cString* path) {
  *path = (std::string("/work/") + parents[static_cast<size_t>(parentNo)]).c_str();
  FakeTable* parent = parentTables[static_cast<size_t>(parentNo)];
  if (!parent) qoErrorSetMsg("No file.");
  return parent;
}
