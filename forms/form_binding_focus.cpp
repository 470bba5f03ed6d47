// The input focus among the objects of a running form: which object may
// take it, the tab order (the order of the form's objects), moving it with
// the commit of what the old object holds, and the form's keys.
// Exercised by tests/forms/form_binding_test.cpp.
#include "core/document_messages.h"
#include "core/error_state.h"
#include "core/event.h"
#include "core/notification.h"
#include "forms/form_binding_items.h"
#include "forms/form_focus.h"
#include "forms/form_view.h"
#include "forms/user_item.h"
#include "platform/window/input.h"
#include "platform/window/keys.h"
#include "platform/window/window.h"
#include "storage/tables/table.h"

namespace {

// Keeps view_.focused, the one item that holds the form's focus, and moves it by key or by call.
// onKey picks a neighbour in the order of the root's children and hands it to focusItem, which
// tests the target, commits what the old item holds, and only then switches, firing the lost and
// got events around the change. Testing a child or base table is not a plain question, since it
// first writes the form's record. Refused writes are counted in view_.savesRefused, so that a tab
// search can tell that one happened.
bool takesInput(const cUserItem* item) { return item->isEnabled() && !item->hasFlag(ITEMF_TRANSPARENT); }

}  // namespace

int cFormFocus::canFocus(cUserItem* item, int mode) {
  if (!item || item->hasFlag(ITEMF_HIDDEN) || item->outsideRoot) return 0;
  // A nonzero mode admits a visible item with an edit control even when it is disabled; the tab
  // search passes 0 and skips such items.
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
    // Accepted without a test here; focusItem checks its window and saves the record.
    case ITEM_SUBTABLE: return 1;
    case ITEM_CHILDTABLE:
    case ITEM_BASETABLE: return gridReady(item);
    default: return 0;
  }
}

int cFormFocus::gridReady(cUserItem* item) {
  if (!item->window) return 0;
  if (!view_.binding.saveRecord()) {
    ++view_.savesRefused;
    return 0;
  }
  // Windows gives no keyboard focus to a disabled window, so this must come before SetFocus.
  EnableWindow(item->window, TRUE);
  return 1;
}

int cFormFocus::focusItem(cUserItem* item, int selectText, int mode) {
  if (!item) return 0;
  // Returns before any commit, so focusing the same item again fires no events.
  if (item == view_.focused) return 1;
  if (!canFocus(item, mode)) return 0;
  if (view_.focused) {
    // A grid writes its own row; another item only commits its typing and the record stays
    // unwritten. A refusal leaves the focus where it was.
    if (isGridKind(view_.focused->type())) {
      if (view_.focused->window && !SendMessageA(view_.focused->window, DOC_SAVECURREC, 0, 0)) return 0;
    } else if (!view_.binding.commitFocused(0)) {
      return 0;
    }
  }
  // The item is looked at again because the commit above can fire an updated event, whose handler
  // may have changed it.
  switch (item->type()) {
    case ITEM_FIELD:
    case ITEM_VAR: break;
    case ITEM_BUTTON:
      // canFocus ignores ITEMF_NOTABSTOP, so a button with that flag is turned away here, also in
      // a direct call.
      if (!item->isEnabled() || item->hasFlag(ITEMF_NOTABSTOP)) return 0;
      break;
    case ITEM_CHILDTABLE:
    case ITEM_SUBTABLE:
    case ITEM_BASETABLE:
      if (!item->window || !view_.binding.saveRecord()) return 0;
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
  // The lost event fires while view_.focused still names the old item, and the got event once it
  // names the new one.
  if (view_.focused) view_.actionRunner.fireEvent(view_.focused, EVENT_LOSTFOCUS);
  view_.focused = item;
  showFocusComment(item);
  view_.actionRunner.fireEvent(item, EVENT_GOTFOCUS);
  // An item without a window still becomes the form's focused item; the system focus is then left
  // alone.
  if (item->window) {
    if (selectText) selectItemText(item);
    SetFocus(item->window);
  }
  view_.surface.scrollFocusIntoView();
  return 1;
}

void cFormFocus::sayRefused() {
  // What the same click or key sets off after the box (the window that
  // took the keys, a grid's own notifications) is refused again without a
  // second box; the next attempt of the user's is said again.
  if (view_.refusalSaid) {
    qoErrorClear();
  } else {
    qoErrorShow(view_.hwnd);
    view_.refusalSaid = 1;
    // Posted rather than sent, so it waits in the queue until the work in progress returns to a
    // message loop.
    PostMessageA(view_.hwnd, FORM_REFUSALSAID, 0, 0);
  }
  keepFocusOnRefused();
}

void cFormFocus::keepFocusOnRefused() {
  HWND window = view_.focused ? view_.focused->window : nullptr;
  if (!window || !IsWindow(window)) return;
  HWND now = GetFocus();
  // The focus may sit in a child window of the item; leaving it there keeps the caret and
  // selection.
  if (now == window || IsChild(window, now)) return;
  SetFocus(window);
  selectItemText(view_.focused);
}

void cFormFocus::showFocusComment(cUserItem* item) {
  // An item's own description wins over the field's comment, and the field notice is then not
  // sent.
  if (item->description.hasContent()) {
    qoNotifyComment(view_.hwnd, item->description);
    return;
  }
  int field = item->fieldNo;
  if (item->type() == ITEM_FIELD && view_.table && view_.table->fldIsValid(field)) {
    cNoti focus;
    focus.value = field;
    focus.send(view_.hwnd, NOTI_FLDFOCUS);
    char comment[256] = {};
    view_.table->fldComment(field, comment, sizeof comment);
    qoNotifyComment(view_.hwnd, comment);
    return;
  }
  // An empty text replaces the comment of the item focused before.
  qoNotifyComment(view_.hwnd, "");
}

void cFormFocus::selectItemText(cUserItem* item) {
  cEdit* edit = item ? itemEdit(item) : nullptr;
  // A multi-line text is not selected, since the next typed key would replace all of it.
  if (edit && !edit->isMultiline()) edit->selectAll();
}

// Testing a grid can write the record; the search ends at the first hit, so grids after it are not
// asked.
cUserItem* cFormFocus::firstFocusable() {
  for (int i = 0; i < view_.root->childCount(); ++i)
    if (tabStop(view_.root->child(i))) return view_.root->child(i);
  return nullptr;
}

cUserItem* cFormFocus::lastFocusable() {
  for (int i = view_.root->childCount() - 1; i >= 0; --i)
    if (tabStop(view_.root->child(i))) return view_.root->child(i);
  return nullptr;
}

cUserItem* cFormFocus::nextFocusable() {
  int count = view_.root->childCount();
  int at = focusedIndex();
  // With 4 items and the focus on 3, the search starts at 0 and tries 0, 1 and 2. Without a
  // focused item it also starts at 0.
  int start = at < 0 || at == count - 1 ? 0 : at + 1;
  for (int n = 0; n < count; ++n) {
    int i = (start + n) % count;
    if (i == at) continue;
    if (tabStop(view_.root->child(i))) return view_.root->child(i);
  }
  return nullptr;
}

cUserItem* cFormFocus::prevFocusable() {
  int count = view_.root->childCount();
  int at = focusedIndex();
  int start = at <= 0 ? count - 1 : at - 1;
  for (int n = 0; n < count; ++n) {
    // In C++ the remainder of a negative number is negative, so count is added before the second
    // remainder: with 4 items and start 0, step 1 gives -1, then 3.
    int i = ((start - n) % count + count) % count;
    if (i == at) continue;
    if (tabStop(view_.root->child(i))) return view_.root->child(i);
  }
  return nullptr;
}

bool cFormFocus::isGridKind(uint16_t itemKind) {
  return itemKind == ITEM_CHILDTABLE || itemKind == ITEM_SUBTABLE || itemKind == ITEM_BASETABLE;
}

bool cFormFocus::tabStop(cUserItem* item) { return !item->hasFlag(ITEMF_NOTABSTOP) && canFocus(item, 0); }

// Gives -1 when nothing is focused or the focused item is not a direct child of the root.
int cFormFocus::focusedIndex() const {
  for (int i = 0; view_.focused && i < view_.root->childCount(); ++i)
    if (view_.root->child(i) == view_.focused) return i;
  return -1;
}

// Looking for the next item may ask a grid whether it can take the focus,
// which writes the record first: when that write was refused (and told),
// the focus stays where it is rather than trying, and telling, again.
void cFormFocus::focusNext() {
  const int refused = view_.savesRefused;
  cUserItem* item = nextFocusable();
  // The counter is compared, not the item: the search goes on past a refused grid and may still
  // find another stop.
  if (view_.savesRefused != refused) return;
  // With no other stop this falls back to the first one, often the focused item itself, for which
  // focusItem does nothing.
  focusItem(item ? item : firstFocusable(), 1, 0);
}

void cFormFocus::focusPrev() {
  const int refused = view_.savesRefused;
  cUserItem* item = prevFocusable();
  if (view_.savesRefused != refused) return;
  focusItem(item ? item : lastFocusable(), 1, 0);
}

void cFormFocus::focusFirst() {
  cUserItem* item = firstFocusable();
  if (item != view_.focused) focusItem(item, 1, 0);
}

void cFormFocus::focusLast() {
  cUserItem* item = lastFocusable();
  if (item != view_.focused) focusItem(item, 1, 0);
}

void cFormFocus::onKey(int key) {
  // The key is reported first, to the form's own event when modal and otherwise by notification;
  // the handling below follows in both cases.
  if (view_.modal) {
    cEvent event(EVENT_KEYDOWN, view_.root->getName());
    event.setValue(key);
    view_.actionRunner.fireItemEvent(view_.root, EVENT_KEYDOWN, &event);
  } else {
    cNoti pressed;
    pressed.key = key;
    pressed.send(view_.hwnd, NOTI_KEYEVENT);
  }
  const bool movesRecords = !(view_.flags & VIEW_NO_KEY_MOVES);
  // A negative state means the key is down. This branch returns, so Tab or an arrow with Ctrl
  // moves nothing here.
  if (GetKeyState(VK_CONTROL) < 0) {
    switch (key) {
      case VK_END:
      case VK_HOME:
        if (movesRecords) {
          // Ctrl+End goes to the last existing record, not the new-record row. With no entries the
          // -1 is clamped to 0 by moveRecord.
          view_.binding.moveRecord(key == VK_END ? view_.entries() - 1 : 0, 0);
          view_.surface.scrollFocusIntoView();
        }
        break;
      case 'C': SendMessageA(view_.hwnd, WM_COPY, 0, 0); break;
      case 'V': SendMessageA(view_.hwnd, WM_PASTE, 0, 0); break;
      case 'X': SendMessageA(view_.hwnd, WM_CUT, 0, 0); break;
      case 'Z': SendMessageA(view_.hwnd, WM_UNDO, 0, 0); break;
      // As in the grids: Ctrl+Delete deletes the record, with Shift it
      // comes back.
      case VK_DELETE: view_.deleteRow(GetKeyState(VK_SHIFT) < 0 ? 0 : 1); break;
      default: break;
    }
    return;
  }
  switch (key) {
    case VK_F7: view_.deleteRow(GetKeyState(VK_SHIFT) < 0 ? 0 : 1); break;
    case VK_TAB:
      if (GetKeyState(VK_SHIFT) < 0) focusPrev();
      else focusNext();
      break;
    case VK_RETURN:
      // The enter event fires before focusNext, while the item still has the focus.
      if (view_.focused && (view_.focused->type() == ITEM_FIELD || view_.focused->type() == ITEM_VAR || view_.focused->type() == ITEM_LISTBOX))
        view_.actionRunner.fireEvent(view_.focused, EVENT_ENTER);
      focusNext();
      break;
    case VK_ESCAPE:
      if (view_.focused) {
        view_.surface.scrollFocusIntoView();
        // putEditText also clears the modified mark, so the next commit finds nothing to store;
        // text already committed is not taken back.
        if (cEdit* edit = itemEdit(view_.focused)) putEditText(edit, view_.focused->valueText);
      }
      break;
    case VK_PRIOR:
    case VK_NEXT:
      if (movesRecords) {
        // Page Up on record 0 asks for -1, which moveRecord clamps to 0, so it only saves. Page
        // Down on the last record reaches the new-record row if the form can append.
        view_.binding.moveRecord(view_.curRno() + (key == VK_NEXT ? 1 : -1), 0);
        view_.surface.scrollFocusIntoView();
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
