// Finding a record by its primary key through the table, which keeps the
// index's handle from one find to the next: a find then costs the index
// lock and two node searches, not a search of the kept files by name.
#include "storage/index_file.h"
#include "storage/index_kept.h"
#include "storage/table.h"
#include "storage/table_index_ops.h"

int cTable::keyFind(const char* record, long* outPhysical) {
  if (outPhysical) *outPhysical = -1;
  if (!file) return 0;
  if (keyIndexName.isBlank()) keyIndexName = fiFileName(pathName, 0, INDEX_PRIMARY);
  HFILE index = fiKeptOpenKnown(keyIndex, pathName, keyIndexName, false);
  if (!index) return 0;
  keyIndex = index;
  int found = fiFindKey(index, this, record, outPhysical);
  fiClose(index);
  return found;
}
