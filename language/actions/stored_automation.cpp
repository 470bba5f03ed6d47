// Exercised by tests/language/actions/table_runner_test.cpp.
#include "language/actions/stored_automation.h"

#include "core/buffer.h"
#include "core/data_block.h"
#include "core/error_state.h"
#include "core/messages.h"
#include "language/actions/macro.h"
#include "language/actions/menu.h"
#include "storage/dictionary/dictionary.h"

namespace {

// Moves macros and menus between their objects and a table's dictionary, with one template for
// reading and one for writing, told apart by the kind number. Reading fetches the stored bytes and
// has the list parse them; writing has the list serialise itself and replaces the entry. The four
// public functions only supply the kind and, for reading, the message for a missing name.
template <class List>
int getStored(const char* tablePath, const char* name, uint16_t kind, const char* noName, List& out) {
  out = List();
  if (!name || !*name) return qoErrorSetMsg(noName);
  cData data;
  if (!dicxGetData(tablePath, name, kind, data)) return 0;
  cBuffer buffer;
  if (data.size() > 0) {
    if (!buffer.alloc(data.size())) return qoErrorSetMsg(kMsgOutOfMemory);
    buffer.copy(data.dataptr(), data.size());
  }
  out.setName(name);
  out.fromBuffer(buffer);
  return 1;
}

template <class List>
int setStored(const char* tablePath, const char* name, uint16_t kind, const List* list) {
  // Tested first because an empty list has nothing to store: saving one removes the entry.
  if (!list || list->count() == 0) return dicxDeleteData(tablePath, name, kind);
  cBuffer buffer;
  list->toBuffer(buffer);
  // The list has at least one step here, so an empty buffer means the writing failed.
  if (buffer.size() <= 0) return qoErrorSetMsg(kMsgOutOfMemory);
  return dicxReplaceData(tablePath, name, kind, static_cast<const char*>(buffer), buffer.size());
}

}  // namespace

int dicGetMacro(const char* tablePath, const char* name, cMacro& macro) {
  return getStored(tablePath, name, DIC_MACRO, kMsgNoMacroName, macro);
}

int dicSetMacro(const char* tablePath, const char* name, const cMacro* macro) {
  return setStored(tablePath, name, DIC_MACRO, macro);
}

int dicGetMenu(const char* tablePath, const char* name, cMenu& menu) {
  return getStored(tablePath, name, DIC_MENU, kMsgNoMenuNameInDictionary, menu);
}

int dicSetMenu(const char* tablePath, const char* name, const cMenu* menu) {
  return setStored(tablePath, name, DIC_MENU, menu);
}
