// Exercised by tests/forms/form_file_test.cpp.
#include "forms/form_file_side.h"

#include "core/error_state.h"
#include "core/memory.h"
#include "forms/form_file_io.h"
#include "storage/dictionary/dic_info.h"
#include "storage/dictionary/dictionary_kinds.h"
#include "storage/files/block_store.h"
#include "storage/files/positioned_io.h"

// take runs between qoErrorStop and qoErrorStart, while the store is still open.
void readFormSideFile(const char* formPath,
                      const std::function<void(uint16_t, const cString&, const cData&)>& take) {
  cString side = formSideFileName(formPath);
  if (!qoio::fileExistsQuiet(side)) return;
  // A side file that cannot be read adds nothing: the form itself holds
  // what it has.
  qoErrorStop();
  // The directory is asked for only when the store opened; the store is closed below even when its
  // directory could not be read.
  HFILE store = BdOpen(side, 0, 0);
  void* directory = store ? BdReadDirectory(store, nullptr) : nullptr;
  if (directory) {
    static const uint16_t kKinds[] = {DIC_PROC, DIC_COND, DIC_SORT, DIC_MACRO, DIC_MENU};
    for (uint16_t kind : kKinds) {
      cDicInfo entries;
      int count = entries.pick(directory, kind);
      for (int i = 0; i < count; ++i) {
        const DICINFO* entry = entries.item(i);
        cData stored;
        // One unreadable entry is passed over and the rest still reach take.
        if (!BdReadData(store, entry->offset, stored)) continue;
        cData content;
        // The last stored byte is the terminator and is left out: 6 stored bytes give 5 of
        // content.
        content.copyIn(stored.dataptr(), stored.size() - 1);
        take(kind, cString(entry->name), content);
      }
    }
    qo_free(directory);
  }
  if (store) BdClose(store);
  qoErrorStart();
}
