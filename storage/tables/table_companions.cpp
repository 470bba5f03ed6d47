// Exercised by tests/storage/tables/table_name_test.cpp.
#include "storage/tables/table_companions.h"

#include <cstdio>

#include "core/file_name.h"

namespace {

// Turns a running number into the path of one companion file, so that a caller can loop from 0 up
// to the matching count. Position in kMoving is the number itself, and its length must stay equal
// to TABLE_FIXED_COMPANIONS.
const char* const kMoving[] = {"DIC", "ED", "~ED", "FX", "~YB"};
const char* const kOld[] = {"BD", "PX", "REL"};
constexpr int kMovingCount = sizeof kMoving / sizeof kMoving[0];
constexpr int kLinkIndexes = 10;

cString withExtension(const char* path, const char* extension) {
  char name[QO_MAX_PATH];
  name[0] = 0;
  qoChangeExtension(name, path, extension);
  return cString(name);
}

}  // namespace

int tableCompanionCount(int fieldCount) { return kMovingCount + fieldCount + kLinkIndexes; }

cString tableCompanion(const char* tablePath, int fieldCount, int i) {
  if (i < kMovingCount) return withExtension(tablePath, kMoving[i]);
  char extension[16];
  // Numbers past the fixed names count field indexes first: with 3 fields, i = 5 gives F0, 7 gives
  // F2, 8 gives FF0 and 17 gives FF9.
  int n = i - kMovingCount;
  if (n < fieldCount)
    std::snprintf(extension, sizeof extension, "F%d", n);
  else
    std::snprintf(extension, sizeof extension, "FF%d", n - fieldCount);
  return withExtension(tablePath, extension);
}

int tableOldCompanionCount() { return sizeof kOld / sizeof kOld[0]; }

cString tableOldCompanion(const char* tablePath, int i) { return withExtension(tablePath, kOld[i]); }
