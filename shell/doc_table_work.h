// What the Doc functions ask of the table engine beyond what it has built
// so far: packing a table and the selection of its deleted records. Until
// the engine has them the object in place answers that they are not
// available (the error state holds it).
#pragma once

#include "core/installed_service.h"

class cTable;

class cDocTableWork {
 public:
  virtual ~cDocTableWork() = default;
  // Removes the deleted records; removed gets their number. 1, or 0 with
  // the error state.
  virtual int pack(cTable* table, long* removed);
  // A new selection level of the deleted (which 1) or undeleted (which 0)
  // records; count gets its size. 1, or 0 with the error state.
  virtual int selectDeleted(cTable* table, int which, long* count);
};

cInstalledService<cDocTableWork>& docTableWork();
