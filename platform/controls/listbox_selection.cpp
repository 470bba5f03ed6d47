// What is selected in a list box: one item (single selection), or a mark per
// item (multiple and extended selection); the caret (the item with the focus
// rectangle) and the anchor that Shift extends from.
// Exercised by tests/platform/listbox_test.cpp.
#include <algorithm>

#include "platform/controls/control_common.h"
#include "platform/controls/list_box.h"

namespace qoplat::controls {

// Keeps the selection in cur for single selection, or as a mark on each item otherwise, beside a
// caret and an anchor. Setters ignore calls that change nothing; a real change of selection raises
// the changes counter. Code acting for the user notes the counter first and passes it to
// userChanged, which notifies at most once however many items changed.
bool ListBox::isSelected(int index) const {
  if (!valid(index)) return false;
  return multi() ? items[index].selected : index == cur;
}

void ListBox::setCurSel(int index) {
  if (!valid(index)) index = -1;
  if (index == cur) return;
  invalidateItem(cur);
  cur = index;
  ++changes;
  if (index >= 0) setCaret(index);
  invalidateItem(cur);
}

void ListBox::setSelected(int index, bool on) {
  // A list without selection refuses new marks but still lets one be cleared.
  if (!valid(index) || items[index].selected == on || (on && noSel())) return;
  items[index].selected = on;
  ++changes;
  invalidateItem(index);
}

void ListBox::selectRange(int first, int last, bool on) {
  if (count() == 0) return;
  // Swapped first, then clipped: 7 to -2 in a list of five becomes 0 to 4.
  if (first > last) std::swap(first, last);
  first = std::max(first, 0);
  last = std::min(last, count() - 1);
  for (int i = first; i <= last; ++i) setSelected(i, on);
}

void ListBox::clearSelection() {
  if (!multi()) {
    setCurSel(-1);
    return;
  }
  for (int i = 0; i < count(); ++i) setSelected(i, false);
}

int ListBox::selectedCount() const {
  int n = 0;
  for (const ListItem& item : items) n += item.selected ? 1 : 0;
  return n;
}

void ListBox::setCaret(int index) {
  if (index == caret || !valid(index)) return;
  // Uses caretItem() because, with no caret set, the focus rectangle is drawn on item 0.
  if (focused) invalidateItem(caretItem());
  caret = index;
  if (focused) invalidateItem(caret);
}

int ListBox::caretItem() const {
  if (valid(caret)) return caret;
  return count() > 0 ? 0 : -1;
}

void ListBox::moveTo(int index, bool shift, bool ctrl) {
  if (!valid(index)) return;
  unsigned before = changes;
  if (noSel()) {
    setCaret(index);
  } else if (!multi()) {
    setCurSel(index);
  } else if (multiple()) {
    setCaret(index);
  } else if (shift) {
    // Without an anchor, Shift extends from the caret item, read before the caret moves below.
    if (!valid(anchor)) anchor = caretItem();
    if (!ctrl) {
      for (int i = 0; i < count(); ++i)
        if (items[i].selected && (i < std::min(anchor, index) || i > std::max(anchor, index))) setSelected(i, false);
    }
    selectRange(anchor, index, true);
    setCaret(index);
  } else if (ctrl) {
    setCaret(index);
  } else {
    // The target is skipped so that moving to the only selected item changes nothing and sends no
    // notice.
    for (int i = 0; i < count(); ++i)
      if (i != index) setSelected(i, false);
    setSelected(index, true);
    anchor = index;
    setCaret(index);
  }
  ensureVisible(index);
  userChanged(before);
}

void ListBox::userChanged(unsigned before) {
  if (changes != before && (style & LBS_NOTIFY)) notify(LBN_SELCHANGE);
}

void ListBox::notify(int code) {
  // A combo's list reports to the combo itself, not to the combo's parent.
  if (combo) {
    SendMessageA(combo, WM_COMMAND, MAKEWPARAM(controlId(), code), handleParam(hwnd));
    return;
  }
  notifyParent(hwnd, static_cast<WORD>(code));
}

}  // namespace qoplat::controls
