// Rearranging a column layout: moving a block of columns, putting them
// back in field order, scaling, the columns' own fonts and colours, and
// fitting the stored layouts to a table whose fields changed.
// Exercised by tests/tableview/column_layout_test.cpp.
#include <algorithm>
#include <vector>
#include "platform/gdi/text.h"

#include "storage/dictionary/dic_info.h"
#include "storage/tables/field.h"
#include "storage/tables/table.h"
#include "tableview/column_layout.h"

// Works on a cFid's item array in place or by swapping in a rebuilt one, and ends with ciReset,
// which carries stored layouts over to a changed table. A column's font belongs to its item, so
// the handle is deleted on replacement, carried along when columns are reordered and duplicated
// when a layout is cloned. Reordering recomputes positions through calcFidX and raises `changes`,
// while scaling, fonts and colours leave that count alone. The free functions accept a null layout
// and pass the rest to the methods.
void cFid::setFont(int i, HFONT newFont) {
  FIDITEM* it = item(i);
  if (!it) return;
  if (it->font && it->font != newFont) DeleteObject(it->font);
  it->font = newFont;
}

HFONT cFid::font(int i) const { return item(i) ? items_[i].font : nullptr; }
COLORREF cFid::color(int i) const { return item(i) ? items_[i].color : 0; }
COLORREF cFid::bkcolor(int i) const { return item(i) ? items_[i].bkcolor : 0; }

void cFid::setColor(int i, COLORREF value) {
  if (item(i)) items_[i].color = value;
}

void cFid::setBkColor(int i, COLORREF value) {
  if (item(i)) items_[i].bkcolor = value;
}

// `to` is an index in the order before the move. With five columns, moving 1..2 to 4 gives
// 0,3,1,2,4, and moving 3..4 to 1 gives 0,3,4,1,2. A `to` of last + 1 passes the check and
// rebuilds the same order, which still counts as a change.
int cFid::moveColumns(int first, int last, int to) {
  if (to < 0 || (to >= first && to <= last) || first < 0 || last >= count_ || first > last || to > count_) return 0;
  // Items move whole, fonts with them: the order is rebuilt by index.
  std::vector<int> order;
  order.reserve(static_cast<size_t>(count_));
  auto span = [&order](int a, int b) {
    for (int i = a; i <= b; ++i) order.push_back(i);
  };
  if (to < first) {
    span(0, to - 1);
    span(first, last);
    span(to, first - 1);
    span(last + 1, count_ - 1);
  } else {
    span(0, first - 1);
    span(last + 1, to - 1);
    span(first, last);
    span(to, count_ - 1);
  }
  FIDITEM* moved = new FIDITEM[static_cast<size_t>(count_)];
  for (int i = 0; i < count_; ++i) moved[i] = items_[order[static_cast<size_t>(i)]];
  // Frees only the array: FIDITEM has no destructor, so the font handles live on in the copied
  // items.
  delete[] items_;
  items_ = moved;
  calcFidX();
  ++changes;
  return 1;
}

int cFid::sortByField() {
  std::vector<FIDITEM> sorted(items_, items_ + count_);
  // Stable, so columns showing the same field keep their present order among themselves.
  std::stable_sort(sorted.begin(), sorted.end(), [](const FIDITEM& a, const FIDITEM& b) { return a.fldNo < b.fldNo; });
  for (int i = 0; i < count_; ++i) items_[i] = sorted[static_cast<size_t>(i)];
  calcFidX();
  return ++changes;
}

cFid* cFid::clone(int shownOnly) const {
  int n = 0;
  for (int i = 0; i < count_; ++i)
    if (!shownOnly || (items_[i].flags & FID_SHOWN)) ++n;
  // The count above and the copying below must use the same shown test, or the array would be
  // overrun or left part empty.
  FIDITEM* copied = n > 0 ? new FIDITEM[static_cast<size_t>(n)] : nullptr;
  int k = 0;
  for (int i = 0; i < count_; ++i) {
    if (shownOnly && !(items_[i].flags & FID_SHOWN)) continue;
    copied[k] = items_[i];
    // Drops the shared handle first, so that two layouts never own one font; if the font can't be
    // read, the copy keeps null and uses the view's.
    copied[k].font = nullptr;
    LOGFONTA font{};
    if (items_[i].font && GetObjectA(items_[i].font, sizeof font, &font)) copied[k].font = CreateFontIndirectA(&font);
    ++k;
  }
  cFid* layout = new cFid(copied, n, headerCy, rowCy, maxCx_);
  // Only a full copy has the same column indexes, so only there does left_ still name the same
  // column.
  if (!shownOnly) layout->setLeft(left_);
  return layout;
}

void cFid::scale(double sx, double sy) {
  for (int i = 0; i < count_; ++i) {
    items_[i].cx = static_cast<int32_t>(items_[i].cx * sx);
    items_[i].x = static_cast<int32_t>(items_[i].x * sx);
  }
  headerCy = static_cast<int16_t>(headerCy * sy);
  rowCy = static_cast<int16_t>(rowCy * sy);
}

int moveFid(cFid* layout, int first, int last, int to) { return layout ? layout->moveColumns(first, last, to) : 0; }
int resetFidOrder(cFid* layout) { return layout ? layout->sortByField() : 0; }

void ciScale(cFid* layout, double sx, double sy) {
  if (layout) layout->scale(sx, sy);
}

void ciReset(cTable* table) {
  if (!table) return;
  cDicInfo list;
  int n = list.getList(table->path(), DIC_COLUMNS);
  for (int i = n - 1; i >= 0; --i) {
    const DICINFO* entry = list.item(i);
    StoredLayout stored;
    if (!entry || !readStoredLayout(table->path(), entry->name, stored)) continue;
    cFid* fresh = ciCreate(table, nullptr, nullptr, 0, nullptr, 0);
    if (!fresh) continue;
    fresh->headerCy = static_cast<int16_t>(stored.headerCy);
    fresh->rowCy = static_cast<int16_t>(stored.rowCy);
    for (int k = 0; k < fresh->count(); ++k) {
      const cFld* field = table->getFld(fresh->fldNo(k));
      // A negative sourceField marks a field with no predecessor, which keeps the default width
      // and flags.
      if (!field || field->sourceField < 0) continue;
      for (const StoredColumn& column : stored.columns)
        if (column.fldNo == field->sourceField) {
          fresh->setCx(k, column.cx);
          // FID_PUSH is never stored, so it comes from the fresh column: stored 0x0001 with fresh
          // 0x0021 gives 0x0021.
          fresh->setFlags(k, static_cast<uint16_t>(column.flags | (fresh->flags(k) & FID_PUSH)));
          break;
        }
    }
    fresh->calcFidX();
    ciSave(table, fresh, entry->name);
    deleteFid(fresh);
  }
}
