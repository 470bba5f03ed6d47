// Exercised by tests/storage/records/run_binding_test.cpp.
#include "storage/relations/parent_tables.h"

#include "storage/tables/table.h"

void cParentTables::setParentTable(int n, cTable* parent) {
  if (n < 0 || n >= kSlots) {
    // Ownership came with the call, so a table refused for its slot number is deleted here.
    delete parent;
    return;
  }
  // Setting the table already held must not delete it; null empties the slot.
  if (slots[n] && slots[n] != parent) delete slots[n];
  slots[n] = parent;
}

void cParentTables::tableClosing() {
  for (int n = 0; n < kSlots; ++n) setParentTable(n, nullptr);
}

extern "C" void closeParentTables(cTable* table) {
  if (table) table->parents().tableClosing();
}

cParentTables& cTable::parents() const { return part<cParentTables>(TABLE_PART_PARENTS); }
