// The parent tables opened on a table's behalf, one slot per parent number
// (0-9). The part owns what its slots hold and closes it when the child's
// file closes.
#pragma once

#include "storage/tables/table_part.h"

class cParentTables : public cTablePart {
 public:
  using cTablePart::cTablePart;
  ~cParentTables() override { tableClosing(); }

  static constexpr int kSlots = 10;
  cTable* parentTable(int n) const { return n >= 0 && n < kSlots ? slots[n] : nullptr; }
  // Takes ownership; a table already in the slot is closed first.
  void setParentTable(int n, cTable* parent);
  void tableClosing() override;

 private:
  cTable* slots[kSlots] = {};
};
