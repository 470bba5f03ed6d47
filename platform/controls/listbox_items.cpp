// The items of a list box: adding (in order when sorted), inserting,
// deleting with WM_DELETEITEM to the owner, finding and reading them.
// Exercised by tests/platform/listbox_test.cpp.
#include <cstring>
#include <new>

#include "platform/controls/control_common.h"
#include "platform/controls/list_box.h"
#include "platform/text/charcase.h"

namespace qoplat::controls {
namespace {

// Where an index held by the list moves when an item goes in before it.
void shiftUp(int& index, int inserted) {
  // An index equal to the insertion point moves too, because the item it names is pushed down.
  // With an index of 2, inserting at 2 gives 3, and inserting at 3 leaves 2.
  if (index >= inserted) ++index;
}

// ... and when the item at `removed` goes away; the item itself is gone.
void shiftDown(int& index, int removed, bool keepPlace) {
  // Removing item 1 turns an index of 3 into 2. An index on the removed item becomes -1, or with
  // keepPlace stays and then names the item that followed.
  if (index > removed) --index;
  else if (index == removed && !keepPlace) index = -1;
}

}  // namespace

// Index -1 appends, as does count(). With strings, value points to text that is copied into the
// item; without them, value itself becomes the item's data.
LRESULT ListBox::insert(int index, LPARAM value) {
  if (index < -1 || index > count()) return LB_ERR;
  if (index == -1) index = count();
  ListItem item;
  if (hasStrings()) {
    if (!value) return LB_ERR;
    item.text = reinterpret_cast<const char*>(value);
  } else {
    item.data = static_cast<ULONG_PTR>(value);
  }
  try {
    items.insert(items.begin() + index, std::move(item));
  } catch (const std::bad_alloc&) {
    notify(LBN_ERRSPACE);
    return LB_ERRSPACE;
  }
  // The held indexes move only once the item is in, so the out-of-memory return above leaves them
  // alone.
  shiftUp(cur, index);
  shiftUp(caret, index);
  shiftUp(anchor, index);
  // Measured after the insertion, since the owner is given the item's index and data, and before
  // the scroll bars, which depend on its height.
  if (variable()) measureItem(index);
  updateScrollBars();
  invalidateFrom(index);
  return index;
}

LRESULT ListBox::add(LPARAM value) {
  if (!(style & LBS_SORT)) return insert(-1, value);
  if (hasStrings() && !value) return LB_ERR;
  // After the last item that does not sort above the new one, so that equal
  // items keep the order they came in.
  int low = 0, high = count();
  // Adding "b" to a, b, c: mid 1 compares equal, so low becomes 2; mid 2 sorts above, so high
  // becomes 2. The new item goes in at 2, after the "b" already there.
  while (low < high) {
    int mid = low + (high - low) / 2;
    int order;
    if (hasStrings()) {
      order = lstrcmpiA(reinterpret_cast<const char*>(value), items[mid].text.c_str());
    } else {
      // The value is not in the list yet, so its index is given as -1. A negative answer places it
      // before item mid.
      COMPAREITEMSTRUCT c{controlType(), controlId(), itemWindow(), static_cast<UINT>(-1),
                          static_cast<ULONG_PTR>(value), static_cast<UINT>(mid), items[mid].data, 0};
      order = static_cast<int>(SendMessageA(ownerWindow(), WM_COMPAREITEM, controlId(), reinterpret_cast<LPARAM>(&c)));
      if (!ListBox::of(hwnd)) return LB_ERR;
    }
    if (order < 0) high = mid;
    else low = mid + 1;
  }
  return insert(low, value);
}

// Must run while the item is still in the list, because index and data are read from it. A list
// that is not owner-drawn reports just the items with nonzero data.
void ListBox::deleted(int index) {
  const ListItem& item = items[index];
  if (!ownerDraw() && !item.data) return;
  DELETEITEMSTRUCT d{controlType(), controlId(), static_cast<UINT>(index), itemWindow(), item.data};
  SendMessageA(ownerWindow(), WM_DELETEITEM, controlId(), reinterpret_cast<LPARAM>(&d));
}

LRESULT ListBox::remove(int index) {
  if (!valid(index)) return LB_ERR;
  deleted(index);
  // The owner's handler ran during the send and may have destroyed the window or changed the
  // items, so both are checked again.
  if (!ListBox::of(hwnd) || !valid(index)) return LB_ERR;
  items.erase(items.begin() + index);
  // The selection goes with its item, while caret and anchor keep their place. Removing the last
  // of three items with all three indexes at 2 leaves cur at -1, caret and anchor at 1.
  shiftDown(cur, index, false);
  shiftDown(caret, index, true);
  shiftDown(anchor, index, true);
  if (caret >= count()) caret = count() - 1;
  if (anchor >= count()) anchor = count() - 1;
  if (top > maxTop()) top = maxTop();
  updateScrollBars();
  invalidateFrom(index);
  return count();
}

void ListBox::reset() {
  for (int i = 0; i < count(); ++i) {
    deleted(i);
    if (!ListBox::of(hwnd)) return;
  }
  items.clear();
  items.shrink_to_fit();
  cur = caret = anchor = -1;
  top = 0;
  ++changes;
  updateScrollBars();
  invalidateAll();
}

// Begins with the item after start, wraps round, and tries start itself last: with 5 items and
// start 3 the order is 4, 0, 1, 2, 3. A start of -1 or out of range begins at item 0.
int ListBox::find(int start, LPARAM value, bool exact) const {
  int n = count();
  if (n == 0 || (hasStrings() && !value)) return -1;
  if (start < -1 || start >= n) start = -1;
  const char* text = hasStrings() ? reinterpret_cast<const char*>(value) : nullptr;
  long length = text ? static_cast<long>(std::strlen(text)) : 0;
  for (int step = 1; step <= n; ++step) {
    int i = static_cast<int>((static_cast<long long>(start) + step) % n);
    const ListItem& item = items[i];
    bool match;
    if (text) {
      match = compareText(item.text.c_str(), text, exact ? -1 : length, true) == 0;
    } else if (style & LBS_SORT) {
      COMPAREITEMSTRUCT c{controlType(), controlId(), itemWindow(), static_cast<UINT>(-1),
                          static_cast<ULONG_PTR>(value), static_cast<UINT>(i), item.data, 0};
      // In a sorted list without strings the owner decides what counts as equal, by answering 0.
      match = SendMessageA(ownerWindow(), WM_COMPAREITEM, controlId(), reinterpret_cast<LPARAM>(&c)) == 0;
    } else {
      match = item.data == static_cast<ULONG_PTR>(value);
    }
    if (match) return i;
  }
  return -1;
}

// The buffer must hold the text and its terminating zero, though the returned length leaves the
// zero out. Without strings it receives the item's data instead.
LRESULT ListBox::getText(int index, char* out) const {
  if (!valid(index) || !out) return LB_ERR;
  const ListItem& item = items[index];
  if (!hasStrings()) {
    std::memcpy(out, &item.data, sizeof item.data);
    return sizeof item.data;
  }
  std::memcpy(out, item.text.c_str(), item.text.size() + 1);
  return static_cast<LRESULT>(item.text.size());
}

LRESULT ListBox::textLength(int index) const {
  if (!valid(index)) return LB_ERR;
  return hasStrings() ? static_cast<LRESULT>(items[index].text.size()) : sizeof(ULONG_PTR);
}

std::string ListBox::textOf(int index) const { return valid(index) && hasStrings() ? items[index].text : std::string(); }

}  // namespace qoplat::controls
