#include "shell/doc_table_work.h"

#include "core/cstring.h"
#include "core/error_state.h"

namespace {

const char kPackingUnavailable[] = "Packing tables is not available.";
const char kSelectDeletedUnavailable[] = "Selecting deleted records is not available.";

}  // namespace

int cDocTableWork::pack(cTable*, long* removed) {
  if (removed) *removed = 0;
  return qoErrorSetMsg(kPackingUnavailable);
}

int cDocTableWork::selectDeleted(cTable*, int, long* count) {
  if (count) *count = 0;
  return qoErrorSetMsg(kSelectDeletedUnavailable);
}

cInstalledService<cDocTableWork>& docTableWork() {
  static cInstalledService<cDocTableWork> slot;
  return slot;
}
