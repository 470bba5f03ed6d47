// The input focus among the objects of a running form: which object may
// take it, the tab order (the order of the form's objects), moving it with
// the commit of what the old object holds, and the form's keys.
// Exercised by tests/forms/form_binding_test.cpp.
#include "core/document_messages.h"
#include "core/error_state.h"
#include "core/event.h"
#include "core/notification.h"
#include "forms/form_binding_items.h"
#include "forms/form_view.h"
#include "forms/user_item.h"
#include "platform/window/input.h"
#include "platform/window/keys.h"
#include "platform/window/window.h"
#include "storage/tables/table.h"

namespace {

bool takesInput(const cUserItem* item) { return item->isEnabled() && !item->hasFlag(ITEMF_TRANSPARENT); }

}  // namespace

int cFormView::canFocus(cUserItem* item, int mode) {
  if (!item || item->hasFlag(ITEMF_HIDDEN) || item->outsideRoot) return 0;
  if (mode != 0 && itemEdit(item)) return 1;
  switch (item->type()) {
    case ITEM_FIELD:
    case ITEM_BUTTON:
    case ITEM_VAR:
    case ITEM_COMBOOLD:
    case ITEM_LISTBOX:
    case ITEM_COMBOBOX:
    case ITEM_CALENDAR:
    case ITEM_MEDIA:
    case ITEM_FORM: return takesInput(item);
    case ITEM_CHECKBOX:
    case ITEM_RADIO: return item->isEnabled();
    case ITEM_SUBTABLE: return 1;
    case ITEM_CHILDTABLE:
    case ITEM_BASETABLE: return gridReady(item);
    default: return 0;
  }
}

int cFormView::gridReady(cUserItem* item) {
  if (!item->window) return 0;
  if (!saveRecord()) {
    ++savesRefused;
    return 0;
  }
  EnableWindow(item->window, TRUE);
  return 1;
}

int cFormView::focusItem(cUserItem* item, int selectText, int mode) {
  if (!item) return 0;
  if (item == focused) return 1;
  if (!canFocus(item, mode)) return 0;
  if (focused) {
    if (isGridKind(focused->type())) {
      if (focused->window && !SendMessageA(focused->window, DOC_SAVECURREC, 0, 0)) return 0;
    } else if (!commitFocused(0)) {
      return 0;
    }
  }
  switch (item->type()) {
    case ITEM_FIELD:
    case ITEM_VAR: break;
    case ITEM_BUTTON:
      if (!item->isEnabled() || item->hasFlag(ITEMF_NOTABSTOP)) return 0;
      break;
    case ITEM_CHILDTABLE:
    case ITEM_SUBTABLE:
    case ITEM_BASETABLE:
      if (!item->window || !saveRecord()) return 0;
      break;
    case ITEM_CHECKBOX:
    case ITEM_COMBOOLD:
    case ITEM_RADIO:
    case ITEM_LISTBOX:
    case ITEM_COMBOBOX:
    case ITEM_CALENDAR:
    case ITEM_MEDIA:
    case ITEM_FORM:
      if (!item->isEnabled()) return 0;
      break;
    default: return 0;
  }
  if (focused) fireEvent(focused, EVENT_LOSTFOCUS);
  focused = item;
  showFocusComment(item);
  fireEvent(item, EVENT_GOTFOCUS);
  if (item->window) {
    if (selectText) selectItemText(item);
    SetFocus(item->window);
  }
  scrollFocusIntoView();
  return 1;
}

void cFormView::sayRefused() {
  // What the same click or key sets off after the box (the window that
  // took the keys, a grid's own notifications) is refused again without a
  // second box; the next attempt of the user's is said again.
  if (refusalSaid) {
    qoErrorClear();
  } else {
    qoErrorShow(hwnd);
    refusalSaid = 1;
    PostMessageA(hwnd, FORM_REFUSALSAID, 0, 0);
  }
  keepFocusOnRefused();
}

void cFormView::keepFocusOnRefused() {
  HWND window = focused ? focused->window : nullptr;
  if (!window || !IsWindow(window)) return;
  HWND now = GetFocus();
  if (now == window || IsChild(window, now)) return;
  SetFocus(window);
  selectItemText(focused);
}

void cFormView::showFocusComment(cUserItem* item) {
  if (item->description.hasContent()) {
    qoNotifyComment(hwnd, item->description);
    return;
  }
  int field = item->fieldNo;
  if (item->type() == ITEM_FIELD && table && table->fldIsValid(field)) {
    cNoti focus;
    focus.value = field;
    focus.send(hwnd, NOTI_FLDFOCUS);
    char comment[256] = {};
    table->fldComment(field, comment, sizeof comment);
    qoNotifyComment(hwnd, comment);
    return;
  }
  qoNotifyComment(hwnd, "");
}

void cFormView::selectItemText(cUserItem* item) {
  cEdit* edit = item ? itemEdit(item) : nullptr;
  if (edit && !edit->isMultiline()) edit->selectAll();
}

cUserItem* cFormView::firstFocusable() {
  for (int i = 0; i < root->childCount(); ++i)
    if (tabStop(root->child(i))) return root->child(i);
  return nullptr;
}

cUserItem* cFormView::lastFocusable() {
  for (int i = root->childCount() - 1; i >= 0; --i)
    if (tabStop(root->child(i))) return root->child(i);
  return nullptr;
}

cUserItem* cFormView::nextFocusable() {
  int count = root->childCount();
  int at = focusedIndex();
  int start = at < 0 || at == count - 1 ? 0 : at + 1;
  for (int n = 0; n < count; ++n) {
    int i = (start + n) % count;
    if (i == at) continue;
    if (tabStop(root->child(i))) return root->child(i);
  }
  return nullptr;
}

cUserItem* cFormView::prevFocusable() {
  int count = root->childCount();
  int at = focusedIndex();
  int start = at <= 0 ? count - 1 : at - 1;
  for (int n = 0; n < count; ++n) {
    int i = ((start - n) % count + count) % count;
    if (i == at) continue;
    if (tabStop(root->child(i))) return root->child(i);
  }
  return nullptr;
}

bool cFormView::isGridKind(uint16_t itemKind) {
  return itemKind == ITEM_CHILDTABLE || itemKind == ITEM_SUBTABLE || itemKind == ITEM_BASETABLE;
}

bool cFormView::tabStop(cUserItem* item) { return !item->hasFlag(ITEMF_NOTABSTOP) && canFocus(item, 0); }

int cFormView::focusedIndex() const {
  for (int i = 0; focused && i < root->childCount(); ++i)
    if (root->child(i) == focused) return i;
  return -1;
}

// Looking for the next item may ask a grid whether it can take the focus,
// which writes the record first: when that write was refused (and told),
// the focus stays where it is rather than trying, and telling, again.
void cFormView::focusNext() {
  const int refused = savesRefused;
  cUserItem* item = nextFocusable();
  if (savesRefused != refused) return;
  focusItem(item ? item : firstFocusable(), 1, 0);
}

void cFormView::focusPrev() {
  const int refused = savesRefused;
  cUserItem* item = prevFocusable();
  if (savesRefused != refused) return;
  focusItem(item ? item : lastFocusable(), 1, 0);
}

void cFormView::focusFirst() {
  cUserItem* item = firstFocusable();
  if (item != focused) focusItem(item, 1, 0);
}

void cFormView::focusLast() {
  cUserItem* item = lastFocusable();
  if (item != focused) focusItem(item, 1, 0);
}

void cFormView::onKey(int key) {
  if (modal) {
    cEvent event(EVENT_KEYDOWN, root->getName());
    event.setValue(key);
    fireItemEvent(root, EVENT_KEYDOWN, &event);
  } else {
    cNoti pressed;
    pressed.key = key;
    pressed.send(hwnd, NOTI_KEYEVENT);
  }
  const bool movesRecords = !(flags & VIEW_NO_KEY_MOVES);
  if (GetKeyState(VK_CONTROL) < 0) {
    switch (key) {
      case VK_END:
      case VK_HOME:
        if (movesRecords) {
          moveRecord(key == VK_END ? entries() - 1 : 0, 0);
          scrollFocusIntoView();
        }
        break;
      case 'C': SendMessageA(hwnd, WM_COPY, 0, 0); break;
      case 'V': SendMessageA(hwnd, WM_PASTE, 0, 0); break;
      case 'X': SendMessageA(hwnd, WM_CUT, 0, 0); break;
      case 'Z': SendMessageA(hwnd, WM_UNDO, 0, 0); break;
      // As in the grids: Ctrl+Delete deletes the record, with Shift it
      // comes back.
      case VK_DELETE: deleteRow(GetKeyState(VK_SHIFT) < 0 ? 0 : 1); break;
      default: break;
    }
    return;
  }
  switch (key) {
    case VK_F7: deleteRow(GetKeyState(VK_SHIFT) < 0 ? 0 : 1); break;
    case VK_TAB:
      if (GetKeyState(VK_SHIFT) < 0) focusPrev();
      else focusNext();
      break;
    case VK_RETURN:
      if (focused && (focused->type() == ITEM_FIELD || focused->type() == ITEM_VAR || focused->type() == ITEM_LISTBOX))
        fireEvent(focused, EVENT_ENTER);
      focusNext();
      break;
    case VK_ESCAPE:
      if (focused) {
        scrollFocusIntoView();
        if (cEdit* edit = itemEdit(focused)) putEditText(edit, focused->valueText);
      }
      break;
    case VK_PRIOR:
    case VK_NEXT:
      if (movesRecords) {
        moveRecord(curRno() + (key == VK_NEXT ? 1 : -1), 0);
        scrollFocusIntoView();
      }
      break;
    case VK_HOME: focusFirst(); break;
    case VK_END: focusLast(); break;
    case VK_LEFT:
    case VK_UP: focusPrev(); break;
    case VK_RIGHT:
    case VK_DOWN: focusNext(); break;
    default: break;
  }
}
