// Exercised by tests/forms/form_file_test.cpp.
#include "forms/form_file_old_procs.h"

#include "core/error_state.h"
#include "storage/dictionary/dictionary.h"
#include "storage/dictionary/dictionary_kinds.h"

namespace {

// Numbers tried before giving up on a dictionary that holds them all.
constexpr int kMostNumbers = 100000;

}  // namespace

cString storeOldEventProcedure(const char* tablePath, const char* prefix, const char* text) {
  for (int n = 1; n <= kMostNumbers; ++n) {
    cString name = prefix;
    name << n;
    qoErrorStop();
    bool taken = dicxIsName(tablePath, name, DIC_PROC) != 0;
    cString held;
    bool same = taken && dicGetProc(tablePath, name, held) && held.equals(text);
    qoErrorStart();
    if (same) return name;
    if (taken) continue;
    if (!dicSetProc(tablePath, name, text)) return cString();
    return name;
  }
  return cString();
}
