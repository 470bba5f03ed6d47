// Exercised by tests/storage/indexes/index_crash_test.cpp.
#include "storage/indexes/index_marks.h"

#include "core/error_state.h"
#include "core/value_arrays.h"
#include "storage/files/positioned_io.h"
#include "storage/indexes/index_file.h"
#include "storage/indexes/index_kept.h"
#include "storage/indexes/index_table_file.h"
#include "storage/tables/field.h"
#include "storage/tables/relations.h"
#include "storage/tables/table.h"

namespace {

// The names of the index files of the kinds that the table has.
std::vector<cString> indexNames(cTable* table, int kinds) {
  std::vector<cString> names;
  if ((kinds & FI_REBUILD_PRIMARY) && table->fldPrimeCount() > 0)
    names.push_back(fiFileName(table->path(), 0, INDEX_PRIMARY));
  if (kinds & FI_REBUILD_LINKS) {
    qoErrorStop();
    for (int link = 0;; ++link) {
      cArrayInt fields;
      int number = 0;
      int found = relations().parentLinkKey(table, link, fields, number);
      if (found < 0) break;
      if (found > 0) names.push_back(fiFileName(table->path(), number, INDEX_FOREIGN));
    }
    qoErrorStart();
  }
  if (kinds & FI_REBUILD_FIELDS)
    for (int i = 0; i < table->fldCount(); ++i)
      if (table->fldFlag(i) & FLD_INDEX) names.push_back(fiFileName(table->path(), i, INDEX_FIELD));
  return names;
}

}  // namespace

int cIndexMarks::mark(cTable* table, int kinds) {
  tablePath = table->path();
  for (const cString& name : indexNames(table, kinds)) {
    if (!qoio::fileExistsQuiet(name)) continue;
    int32_t count = 0;
    if (!fiKeptMarkForRebuild(tablePath, name, &count)) {
      qoErrorStop();
      unmark();
      qoErrorStart();
      return 0;
    }
    // A count that was unsettled before (marked by this process already,
    // or left so by a writer that died) stays so.
    if (count != FI_COUNT_UNSETTLED) marked.push_back({name, count});
  }
  return 1;
}

void cIndexMarks::unmark() {
  for (const Marked& m : marked) fiKeptUnmark(tablePath, m.name, m.count);
  marked.clear();
}
