// cView: the defaults of the common operations, from the base table's
// dictionary, and the record status with its record lock.
#include "shell/view.h"

#include <cstring>
#include <string>
#include <vector>

#include "core/buffer.h"
#include "core/document_messages.h"
#include "core/error_state.h"
#include "core/messages.h"
#include "core/value_arrays.h"
#include "language/actions/macro.h"
#include "language/actions/menu.h"
#include "language/actions/stored_automation.h"
#include "services/message_boxes.h"
#include "storage/dictionary/dic_info.h"
#include "storage/dictionary/dictionary.h"
#include "storage/records/table_records.h"
#include "storage/sorting/sort_definition.h"
#include "storage/tables/table.h"

namespace {

constexpr int kTableDictionary = 1;

// A refusal shown at once, with no owner window.
int showRefusal(const char* head, const char* operation) {
  qoErrorSetMsg((std::string(head) + kMsgViewCompileAgainTail).c_str());
  qoErrorSetTask(operation);
  qoErrorShow(nullptr);
  return 0;
}

// The record triggers of a table's dictionary by their kind.
struct TriggerItem {
  uint16_t kind;
  int (*get)(const char* path, cString& out);
  int (*set)(const char* path, const char* text, int length);
};
constexpr TriggerItem kTriggerItems[] = {
    {DIC_AFTER_SAVE, dicGetAfterSaveRec, dicSetAfterSaveRec},
    {DIC_DEFVALS, dicGetDefVal, dicSetDefVal},
    {DIC_BEFORE_SAVE, dicGetBeforeSaveRec, dicSetBeforeSaveRec},
    {DIC_AFTER_DELETE, dicGetAfterDelRec, dicSetAfterDelRec},
    {DIC_AFTER_UNDELETE, dicGetAfterUndelRec, dicSetAfterUndelRec},
};

}  // namespace

const char* cView::filename() const {
  HWND frame = hwnd ? GetParent(hwnd) : nullptr;
  const char* name = frame ? reinterpret_cast<const char*>(SendMessageA(frame, DOC_FRAMEFILE, 0, 0)) : nullptr;
  return name ? name : "";
}

LRESULT cView::sendDocument(UINT message, WPARAM wParam, LPARAM lParam) {
  return hwnd ? SendMessageA(hwnd, message, wParam, lParam) : 0;
}

void cView::postDocument(UINT message, WPARAM wParam, LPARAM lParam) {
  if (hwnd) PostMessageA(hwnd, message, wParam, lParam);
}

const char* cView::documentPath() {
  const char* name = filename();
  return name && *name ? name : nullptr;
}

int cView::dictionaryReady(int where, const char* operation) {
  if (!table) return qoErrorSetMsg(kMsgViewNoBaseTable);
  if (where != kTableDictionary) return showRefusal(kMsgViewDicPosition, operation);
  return 1;
}

int cView::kindRefused(const char* operation) { return showRefusal(kMsgViewKindNotSupported, operation); }

int cView::proc(int where, uint16_t procKind, const char* name, cString& out) {
  out = "";
  if (!dictionaryReady(where, "proc")) return 0;
  if (procKind == DIC_PROC) return dicGetProc(table->path(), name, out);
  if (procKind == DIC_COND) return dicGetCond(table->path(), name, out);
  return kindRefused("proc");
}

int cView::procCompiled(int where, uint16_t procKind, const char* name, cBuffer& out) {
  out.free_mem();
  if (!dictionaryReady(where, "procCompiled")) return 0;
  return dicGetCompiled(table->path(), procKind, name, out);
}

int cView::procSet(int where, uint16_t procKind, const char* name, const char* text) {
  if (!dictionaryReady(where, "procSet")) return 0;
  if (procKind == DIC_PROC) return dicSetProc(table->path(), name, text);
  if (procKind == DIC_COND) return dicSetCond(table->path(), name, text);
  return kindRefused("procSet");
}

int cView::procRemove(int where, uint16_t procKind, const char* name) {
  if (!dictionaryReady(where, "procRemove")) return 0;
  if (procKind == DIC_PROC) return dicSetProc(table->path(), name, nullptr);
  if (procKind == DIC_COND) return dicSetCond(table->path(), name, nullptr);
  return kindRefused("procRemove");
}

namespace {

// Reads (op 0), stores (op 1) or removes a definition kept in the table's
// dictionary.
template <class Definition>
int definitionData(const char* tablePath, const char* name, Definition& definition, int op,
                   int (*read)(const char*, const char*, Definition&),
                   int (*write)(const char*, const char*, const Definition*)) {
  if (op == 0) return read(tablePath, name, definition);
  return write(tablePath, name, op == 1 ? &definition : nullptr);
}

}  // namespace

int cView::macroData(int where, const char* name, cMacro& macro, int op) {
  if (op == 0) macro.removeAll();
  if (!dictionaryReady(where, "macroData")) return 0;
  return definitionData(table->path(), name, macro, op, dicGetMacro, dicSetMacro);
}

int cView::menuData(int where, const char* name, cMenu& menu, int op) {
  if (op == 0) menu.removeAll();
  if (!dictionaryReady(where, "menuData")) return 0;
  return definitionData(table->path(), name, menu, op, dicGetMenu, dicSetMenu);
}

int cView::sortData(int where, const char* name, cSort& sort, int op) {
  if (op == 0) sort.removeAll();
  if (!dictionaryReady(where, "sortData")) return 0;
  return definitionData(table->path(), name, sort, op, dicGetSort, dicSetSort);
}

int cView::dicNameList(int where, cArrayStr& out, uint16_t itemKind, int prefix) {
  out.removeAll();
  if (!table) return qoErrorSetMsg(kMsgViewNoBaseTable);
  if (where != kTableDictionary) return 0;
  cDicInfo items;
  const int n = items.getList(table->path(), itemKind);
  for (int i = 0; i < n; ++i) {
    std::string name = prefix ? "T:" : "";
    name += items.item(i)->name;
    out.append(name.c_str());
  }
  return 1;
}

int cView::print(int) {
  qoErrorSetMsg(kMsgViewNoPrint);
  qoErrorShow(hwnd);
  return 0;
}

int cView::printSetup() {
  qoErrorSetMsg(kMsgViewNoPrintSetup);
  qoErrorShow(hwnd);
  return 0;
}

long cView::entries() const { return table ? table->entries() : 0; }

long cView::curRno() const { return table ? table->curRno() : 0; }

int cView::unselect(int) { return qoErrorSetMsg(kMsgViewNoUnselect); }

// Whether the record as stored now differs from the view's record, which
// holds the current record as it was read and nothing changed since: then
// another user has rewritten (or deleted) it since it was shown, and the
// view's record becomes the stored one.
bool cView::takeChangedStoredRecord() {
  long current = table->curRno();
  // A view that keeps no record of its own has nothing shown to compare.
  char* shown = record;
  if (!shown || current < 0 || current >= table->entries() || record.flagHas(RECFLAG_CHANGED)) return false;
  size_t size = static_cast<size_t>(table->recSize());
  std::vector<char> stored(size);
  qoErrorStop();
  bool read = table->records().recRead(stored.data(), current) != 0;
  qoErrorStart();
  if (!read || (((stored[0] ^ shown[0]) & RECFLAG_DELETED) == 0 && !recordFieldsDiffer(stored.data(), shown, size)))
    return false;
  std::memcpy(shown, stored.data(), size);
  return true;
}

int cView::setRecStatus(int32_t newStatus) {
  if (!table) return 1;
  if (newStatus == REC_WRITING && status != REC_WRITING) {
    // The new row is no record yet: its append takes the table's own
    // append lock, and a number past the records this view knows may
    // name a record another user has appended since.
    bool newRow = table->curRno() >= table->entries();
    if (!newRow && !table->records().recLock(table->curRno())) {
      qoErrorShow(hwnd);
      return 0;
    }
    // An edit starts from the record as stored: one that another user
    // saved since it was shown is shown again and the edit refused, so
    // that a save never puts back what the user did not see.
    // The whole view is shown again once the refused edit is undone.
    if (takeChangedStoredRecord()) {
      qoErrorStop();
      table->records().recUnlock(table->curRno());
      qoErrorStart();
      PostMessageA(hwnd, DOC_RESET, 0, table->curRno());
      qoErrorSetMsg(kMsgRecordInUse);
      qoErrorShow(hwnd);
      return 0;
    }
  }
  if (newStatus == REC_OCCUPIED && status == REC_WRITING) {
    MbError(hwnd, kMsgViewOccupiedWhileWriting);
    return 0;
  }
  if (newStatus == REC_IDLE && status == REC_WRITING && table->curRno() < table->entries() &&
      !table->records().recUnlock(table->curRno())) {
    qoErrorShow(hwnd);
    return 0;
  }
  status = newStatus;
  return 1;
}

int cView::triggerData(uint16_t triggerKind, const char* name, cString& text, int op) {
  if (op == 0) text = "";
  if (!table) return qoErrorSetMsg(kMsgViewNoBaseTable);
  const char* path = table->path();
  // Any op but read and store removes: an empty text removes the item.
  const char* body = op == 1 ? static_cast<const char*>(text) : "";
  if (triggerKind == DIC_FLD_AFTER_UPDATE || triggerKind == DIC_FLD_BEFORE_UPDATE)
    return op == 0 ? dicGetFld(path, name, triggerKind, text) : dicSetFld(path, name, body, triggerKind);
  for (const TriggerItem& item : kTriggerItems) {
    if (item.kind != triggerKind) continue;
    return op == 0 ? item.get(path, text) : item.set(path, body, static_cast<int>(std::strlen(body)));
  }
  return 0;
}

int cView::isWorking() {
  if (working) {
    qoErrorSetMsg(workText.length() ? static_cast<const char*>(workText) : kMsgViewWorking);
  } else if (!table || table->isIdle()) {
    return 0;
  }
  qoErrorSetFile(filename());
  qoErrorShow(hwnd);
  return 1;
}

void cView::workStart(const char* text) {
  working = 1;
  workText = text;
}

void cView::workEnd() {
  working = 0;
  workText = "";
}
