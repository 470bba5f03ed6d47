#include "storage/tables/table.h"

void cTable::setParentTable(int n, cTable* parent) {
  if (n < 0 || n >= kParentTableSlots) {
    delete parent;
    return;
  }
  if (parentSlots[n] && parentSlots[n] != parent) delete parentSlots[n];
  parentSlots[n] = parent;
}

extern "C" void closeParentTables(cTable* table) {
  if (!table) return;
  for (int n = 0; n < cTable::kParentTableSlots; ++n) table->setParentTable(n, nullptr);
}
