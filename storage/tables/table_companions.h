// The companion files of a table, named by replacing the table file's
// extension: dictionary, blob store and backups, the primary-key index, the
// field and link indexes, and the files of an older version.
#pragma once

#include "core/cstring.h"

// Companions that move with the table: DIC, ED, ~ED, FX, ~YB, then the
// field indexes F0 to F(fieldCount - 1) and the link indexes FF0 to FF9.
int tableCompanionCount(int fieldCount);
// The first companions, DIC, ED, ~ED, FX and ~YB.
constexpr int TABLE_FIXED_COMPANIONS = 5;
cString tableCompanion(const char* tablePath, int fieldCount, int i);
// Files of an older version, deleted with the table and on rename.
int tableOldCompanionCount();
cString tableOldCompanion(const char* tablePath, int i);
