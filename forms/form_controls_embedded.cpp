// Document views embedded in a form's items: the grid of a child table
// (linked to the form's record), of a sub-table, or of the form's own base
// table, each made through createView into a frame that becomes the item's
// window.
// Exercised by tests/forms/form_child_table_test.cpp.
#include <memory>

#include "controls/open_request.h"
#include "controls/view_creation.h"
#include "core/document_messages.h"
#include "core/error_state.h"
#include "core/messages.h"
#include "forms/form_controls.h"
#include "forms/form_header.h"
#include "forms/form_view.h"
#include "forms/user_item.h"
#include "platform/window/window.h"
#include "shell/doc_functions.h"
#include "storage/relations/table_relations.h"
#include "storage/tables/table.h"
#include "tableview/table_view.h"

namespace {

// The grid's own options stay on unless the item keeps them off.
constexpr uint16_t kGridFixedColumns = 0x0800;

}  // namespace

// Opens the table the item's kind calls for, builds the grid on it and places the window. Returns
// 0 with the error deferred when the table or the view cannot be had.
int cFormControls::createEmbeddedView(cUserItem* item, int id) {
  // An item that still has its window, such as a grid destroyControlsForSheets only hid, keeps it,
  // so its table is not opened a second time.
  if (item->window)
    return 1;
  const cString path = view_.docRelativePath(item->valueText);
  cTable* shown = nullptr;
  // Owns a freshly opened table until the view exists, so that each early return frees it. It
  // stays empty for a base-table item, whose table belongs to the form.
  std::unique_ptr<cTable> opened;
  if (item->kind == ITEM_BASETABLE) {
    if (!view_.table) {
      qoErrorSetMsg(kMsgFormNoTableObject);
      view_.deferError();
      return 0;
    }
    shown = view_.table;
  } else if (item->kind == ITEM_CHILDTABLE) {
    opened.reset(dbOpenChildFile(path));
    if (!opened) {
      view_.deferError();
      return 0;
    }
    shown = opened.get();
  } else {
    opened = std::make_unique<cTable>();
    if (!opened->open(path)) {
      view_.deferError();
      return 0;
    }
    shown = opened.get();
  }
  cOpen request;
  request.kind = DOCKIND_TABLE;
  request.mode = OPEN_RUN;
  request.parent = view_.hwnd;
  request.name = path;
  request.embedParam = static_cast<int32_t>(view_.hwnd.id);
  request.ctrlId = static_cast<int16_t>(id);
  request.table = shown;
  // Only the base table's grid starts at the form's current record; the others pass 0.
  request.recNo = item->kind == ITEM_BASETABLE ? static_cast<int32_t>(view_.curRno()) : 0;
  request.flags = FRAME_EMBEDDED | (item->hasFlag(ITEMF_GRIDOPTION) ? 0 : kGridFixedColumns);
  if (view_.formStyle() == FORMSTYLE_GRID)
    request.border = 0;
  request.font = item->font();
  request.hostWnd = item->kind == ITEM_CHILDTABLE ? view_.hwnd : nullptr;
  // An item without a column text passes a single space, so the request's columns are never empty.
  request.columns = item->viewText.length() ? item->viewText : cString(" ");
  HWND window = createView(&request);
  if (!window) {
    view_.deferError();
    return 0;
  }
  // From here on the table is reached through the window: destroyEmbeddedView asks for it and
  // deletes it.
  opened.release();
  item->setWndType(ITEMWND_VIEW);
  item->window = window;
  // This must come after item->window is set, because lockEmbeddedGrid finds the grid through it.
  if (!item->isEnabled()) lockEmbeddedGrid(item, true);
  // In a grid-style form the view fills the whole client area and the item's rectangle is ignored.
  if (view_.formStyle() == FORMSTYLE_GRID) {
    RECT client{};
    GetClientRect(view_.hwnd, &client);
    MoveWindow(window, 0, 0, client.right, client.bottom, TRUE);
  } else {
    MoveWindow(window, item->rect.left - view_.scrollX, item->rect.top - view_.scrollY, item->rect.right - item->rect.left + 1,
               item->rect.bottom - item->rect.top + 1, TRUE);
  }
  UpdateWindow(window);
  return 1;
}

void cFormControls::lockEmbeddedGrid(cUserItem* item, bool locked) {
  // A window whose view is not a cTableView gives null here and is left as it is.
  if (auto* grid = dynamic_cast<cTableView*>(DocViewClass(item->window))) {
    grid->SetNoAppendEx(locked);
    grid->SetNoModifyEx(locked);
  }
}

void cFormControls::destroyEmbeddedView(cUserItem* item) {
  HWND window = item->window;
  if (!window || !IsWindow(window))
    return;
  // The table has to be fetched while the window still lives, and deleted only after the window
  // that shows it is gone.
  auto* shown = reinterpret_cast<cTable*>(SendMessageA(window, DOC_TABLE, 0, 0));
  DestroyWindow(window);
  // The form's own table is spared twice, by the item's kind and by comparing pointers, since the
  // view still uses it.
  if (item->kind != ITEM_BASETABLE && shown && shown != view_.table)
    delete shown;
}

// Works only on child-table items with a window: the parent tables of each grid's table are
// closed, while the window itself is left standing.
void cFormControls::freeChildTables() {
  if (!view_.root)
    return;
  for (int i = 0; i < view_.root->childCount(); ++i) {
    cUserItem* item = view_.root->child(i);
    if (item->kind != ITEM_CHILDTABLE || !item->window)
      continue;
    if (auto* grid = reinterpret_cast<cTable*>(SendMessageA(item->window, DOC_TABLE, 0, 0)))
      closeParentTables(grid);
  }
}
