// What a running form does to the order of its base table as a whole:
// dropping selections and shuffling; and where its document stands.
// Exercised by tests/forms/form_view_test.cpp.
#include "controls/frame.h"
#include "core/document_messages.h"
#include "core/error_state.h"
#include "core/messages.h"
#include "core/notification.h"
#include "forms/form_header.h"
#include "forms/form_view.h"
#include "forms/user_item.h"
#include "shell/doc_functions.h"
#include "storage/sorting/table_selection.h"
#include "storage/tables/table.h"

int cFormView::unselect(int all) {
  if (preview) return qoErrorSetMsg(kMsgGridPreviewNoUnselect);
  const uint16_t style = formStyle();
  if (style == FORMSTYLE_GRID || style == FORMSTYLE_GRID_WITH_FIELDS) {
    // The grid shows the records: it drops the selection and shows it.
    cUserItem* grid = input.gridItem();
    cView* gridView = grid && grid->window ? DocViewClass(grid->window) : nullptr;
    if (!gridView) return qoErrorSetMsg(kMsgFormNoBaseTableObject);
    return gridView->unselect(all);
  }
  if (isWorking() || !binding.saveRecord()) return 0;
  if (!table) return qoErrorSetMsg(kMsgViewNoBaseTable);
  if (!table->order().selected()) return qoErrorSetMsg(kMsgCollected);
  if (!(all ? table->order().unselectAll() : table->order().unselect())) {
    qoErrorShow(hwnd);
    return 0;
  }
  selectionChanged(table->curRno());
  return 1;
}

void cFormView::selectionChanged(long record) {
  SendMessageA(hwnd, DOC_RESET, 0, record);
  cNoti entriesChanged;
  entriesChanged.send(hwnd, NOTI_ENTRIES);
  cNoti selectedNow;
  selectedNow.send(hwnd, NOTI_SELECTED);
}

int cFormView::shuffle() {
  if (isWorking()) return 0;
  if (!table) return 1;
  if (!binding.saveRecord() || !table->selection().shuffle()) return 0;
  DocReset(hwnd, 0);
  return 1;
}

cString cFormView::docPath() const {
  if (table) return cString(table->path());
  if (!frame) return cString("");
  return cString(frame->IsNew() ? frame->tempfile() : frame->docfile());
}
