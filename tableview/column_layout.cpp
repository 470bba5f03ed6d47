// Column layouts in memory, as text and as the dictionary's stored form.
#include "tableview/column_layout.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/data_block.h"
#include "core/error_state.h"
#include "core/little_endian.h"
#include "core/messages.h"
#include "core/value_type.h"
#include "shell/text_draw.h"
#include "storage/dictionary/dictionary.h"
#include "storage/tables/field.h"
#include "storage/tables/table.h"
#include "tableview/field_width.h"

namespace {

// A null or empty view name stands for this one, so loading, saving and deleting without a name
// all reach the same dictionary entry.
constexpr const char* kDefaultView = "DEFAULT";

const char* viewName(const char* view) { return view && *view ? view : kDefaultView; }

// A field carries a push button when it names a procedure to run, or holds
// a file name (a fixed-width text whose format has bit 0).
bool isPushField(cTable* table, int fieldNo) {
  const cFld* field = table ? table->getFld(fieldNo) : nullptr;
  if (!field) return false;
  if (field->clickProc.length() > 0) return true;
  return field->type == TYPE_STR && (field->format & 1);
}

// Worked out from the table's field each time a layout is built. readStoredLayout and cixSave both
// mask FID_PUSH out, so a stored bit never outlives a change to the field.
uint16_t pushFlag(cTable* table, int fieldNo) { return isPushField(table, fieldNo) ? FID_PUSH : 0; }

FIDITEM* newItems(int count) { return count > 0 ? new FIDITEM[static_cast<size_t>(count)] : nullptr; }

bool fidPresent(const cFid* layout) {
  if (layout) return true;
  qoErrorSetMsg(kMsgNoFidStructure);
  return false;
}

}  // namespace

// Takes over items, which must come from new[] and hold count entries. A maxWidth of 0 means the
// default limit, and anything below kFidMinCx is raised to it. The widths themselves are not
// clamped here, but the x of each shown column is computed afresh.
cFid::cFid(FIDITEM* items, int count, int header, int row, int maxWidth)
    : headerCy(static_cast<int16_t>(header)),
      rowCy(static_cast<int16_t>(row)),
      count_(count),
      items_(items),
      maxCx_(maxWidth == 0 ? kFidDefaultMaxCx : std::max(maxWidth, kFidMinCx)) {
  calcFidX();
}

cFid::~cFid() { freeItems(); }

// The bounds check the other accessors lean on: null for an index outside the array. Unlike
// isValidFid it leaves no error message.
FIDITEM* cFid::item(int i) const { return i >= 0 && i < count_ ? &items_[i] : nullptr; }

// Each column owns its font, so one HFONT must not be put into two columns. count_ keeps its
// value, so no accessor may be used after this.
void cFid::freeItems() {
  for (int i = 0; i < count_; ++i)
    if (items_[i].font) DeleteObject(items_[i].font);
  delete[] items_;
  items_ = nullptr;
}

int cFid::isValidFid(int i) const {
  if (item(i)) return 1;
  qoErrorSetMsg(kMsgInvalidFid);
  return 0;
}

// Shown columns are laid end to end; a hidden one takes no room and keeps its old x. With widths
// 50, 80 (hidden) and 30 the shown columns get x 0 and 50. It has to run after a change of width
// or of FID_SHOWN.
void cFid::calcFidX() {
  int x = 0;
  for (int i = 0; i < count_; ++i) {
    if (!(items_[i].flags & FID_SHOWN)) continue;
    items_[i].x = x;
    x += items_[i].cx;
  }
}

void cFid::Show(int i, int on) {
  FIDITEM* it = item(i);
  if (!it) return;
  if (on)
    it->flags |= FID_SHOWN;
  else
    it->flags &= ~FID_SHOWN;
  calcFidX();
  ++changes;
  // The flag is already cleared here, so setLeft steps past this column to the next shown one.
  if (!on && i == left_) setLeft(i);
}

int cFid::isVisible(int i) const { return isValidFid(i) ? (items_[i].flags & FID_SHOWN) != 0 : 0; }

int cFid::showCount() const {
  int n = 0;
  for (int i = 0; i < count_; ++i) n += (items_[i].flags & FID_SHOWN) != 0;
  return n;
}

// Looks strictly before i, so i may be count_, which finds the last shown column. Gives -1 when
// there is none or i - 1 is outside the array.
int cFid::prevShow(int i) const {
  if (!item(i - 1)) return -1;
  for (int k = i - 1; k >= 0; --k)
    if (items_[k].flags & FID_SHOWN) return k;
  return -1;
}

// Returns the index really taken, which may lie after i. An index out of range also returns 0 but
// leaves the left edge where it was.
int cFid::setLeft(int i) {
  if (!item(i)) return 0;
  // A hidden column gives way to the next shown one; with none after it
  // the column stays, so the left edge never leaves the array.
  int k = i;
  while (k < count_ && !(items_[k].flags & FID_SHOWN)) ++k;
  left_ = k < count_ ? k : i;
  return left_;
}

int cFid::cx(int i) const { return item(i) ? items_[i].cx : 0; }

int cFid::clampCx(int width) const { return std::min(std::max(width, kFidMinCx), maxCx_); }

void cFid::setCx(int i, int width) {
  if (!item(i)) return;
  items_[i].cx = clampCx(width);
  calcFidX();
  ++changes;
}

// Refuses a limit under kFidMinCx and keeps the old one. Wider columns are cut to the new limit;
// raising it later does not give them their width back.
int cFid::SetMaxCx(int width) {
  if (width < kFidMinCx) return 0;
  maxCx_ = width;
  for (int i = 0; i < count_; ++i)
    if (items_[i].cx > width) {
      items_[i].cx = width;
      ++changes;
    }
  calcFidX();
  return 1;
}

// Relative to the left column, so columns before it come out negative: with shown widths 50, 80,
// 30 and left_ at 1, the results are -50, 0 and 80.
int cFid::x(int i) const {
  if (!isValidFid(i)) return 0;
  const FIDITEM* l = item(left_);
  return items_[i].x - (l ? l->x : 0);
}

// Replaces the whole flag word without moving x or the left edge. Use Show to change FID_SHOWN, as
// it does both; addFlag and removeFlag come through here too.
void cFid::setFlags(int i, uint16_t value) {
  if (!item(i)) return;
  items_[i].flags = value;
  ++changes;
}

void cFid::addFlag(int i, uint16_t flag) {
  if (item(i)) setFlags(i, static_cast<uint16_t>(items_[i].flags | flag));
}

void cFid::removeFlag(int i, uint16_t flag) {
  if (item(i)) setFlags(i, static_cast<uint16_t>(items_[i].flags & ~flag));
}

uint16_t cFid::flags(int i) const { return item(i) ? static_cast<uint16_t>(items_[i].flags) : 0; }

uint16_t cFid::hasFlag(int i, uint16_t flag) const { return static_cast<uint16_t>(flags(i) & flag); }

int cFid::fldNo(int i) const { return item(i) ? items_[i].fldNo : -1; }

// Writes the text ciCreateEx reads: two heights, then name, width and shown state for each column,
// every element closed by ";". One shown column might give "23;21;Name;96;1;". Fields go by name,
// and come out empty without a table.
void cFid::toString(cTable* table, cString& out) const {
  std::string text = std::to_string(headerCy) + ";" + std::to_string(rowCy) + ";";
  for (int i = 0; i < count_; ++i) {
    cString name;
    if (table) table->fldName(items_[i].fldNo, name);
    text += std::string(name.data() ? name.data() : "") + ";" + std::to_string(items_[i].cx) + ";" +
            ((items_[i].flags & FID_SHOWN) ? "1" : "0") + ";";
  }
  out = text.c_str();
}

int defaultColumnWidth(cTable* table, int fieldNo, int maxCx) {
  cString name;
  if (table) table->fldName(fieldNo, name);
  // The longer of the field's default width and its name decides: 10 characters give 10 * 8 + 16 =
  // 96, before the limits.
  int chars = std::max(GetDefFldWidth(table, fieldNo), name.length());
  return std::min(std::max(chars * 8 + 16, kFidMinCx), maxCx);
}

// Without fields, every field of the table is taken in order, and count and widths are ignored.
// The font only measures the row height and is not kept. The caller frees the result with
// deleteFid.
cFid* ciCreate(cTable* table, const int* fields, const int* widths, int count, HFONT font, int maxCx) {
  int limit = maxCx ? std::max(maxCx, kFidMinCx) : kFidDefaultMaxCx;
  int h = font ? qoGetTextCy(font) : 16;
  int n = fields ? count : (table ? table->fldCount() : 0);
  FIDITEM* items = newItems(n);
  for (int i = 0; i < n; ++i) {
    items[i].fldNo = fields ? fields[i] : i;
    items[i].flags = FID_SHOWN | pushFlag(table, items[i].fldNo);
    items[i].cx = fields && widths ? std::min(std::max(widths[i], kFidMinCx), limit)
                                   : defaultColumnWidth(table, items[i].fldNo, limit);
  }
  return new cFid(items, n, h + 7, h + 5, limit);
}

cFid* ciCreateEx(cTable* table, const char* text) {
  std::vector<std::string> tokens;
  for (const char* p = text ? text : ""; *p;) {
    const char* end = std::strchr(p, ';');
    if (!end) break;  // every element ends with ";"
    tokens.emplace_back(p, end);
    p = end + 1;
  }
  auto isNumber = [](const std::string& s) {
    char* end = nullptr;
    std::strtol(s.c_str(), &end, 10);
    // strtol also stops at the terminator for an empty string, so that case needs its own test.
    return !s.empty() && end && *end == 0;
  };
  if (tokens.size() < 2 || !isNumber(tokens[0]) || !isNumber(tokens[1]))
    return ciCreate(table, nullptr, nullptr, 0, nullptr, 0);
  int n = table ? table->fldCount() : 0;
  FIDITEM* items = newItems(n);
  std::vector<bool> taken(static_cast<size_t>(n), false);
  auto clamp = [](long w) { return static_cast<int>(std::min<long>(std::max<long>(w, kFidMinCx), kFidDefaultMaxCx)); };
  int filled = 0;
  // Only whole groups of three are read; a cut-off last group is dropped. Without a table n is 0,
  // so the loop ends before table is used.
  for (size_t t = 2; filled < n && t + 3 <= tokens.size(); t += 3) {
    int field = table->fldNo(tokens[t].c_str());
    // Unknown and repeated names are skipped, so each field is placed at most once and the next
    // loop fills exactly the items left over.
    if (field < 0 || field >= n || taken[static_cast<size_t>(field)]) continue;
    taken[static_cast<size_t>(field)] = true;
    FIDITEM& it = items[filled++];
    it.fldNo = field;
    it.cx = clamp(std::strtol(tokens[t + 1].c_str(), nullptr, 10));
    it.flags = (std::strtol(tokens[t + 2].c_str(), nullptr, 10) ? FID_SHOWN : 0) | pushFlag(table, field);
  }
  // Fields the text does not mention go to the end, hidden, so the layout still covers the whole
  // table.
  for (int field = 0; field < n; ++field) {
    if (taken[static_cast<size_t>(field)]) continue;
    FIDITEM& it = items[filled++];
    it.fldNo = field;
    it.cx = defaultColumnWidth(table, field, kFidDefaultMaxCx);
    it.flags = pushFlag(table, field);
  }
  auto* layout = new cFid(items, n, std::atoi(tokens[0].c_str()), std::atoi(tokens[1].c_str()), 0);
  if (n > 0 && layout->showCount() == 0) {
    // items is now the layout's own array, so the change shows there. The constructor placed the
    // columns while none was shown, hence the second calcFidX.
    items[0].flags |= FID_SHOWN;
    layout->calcFidX();
  }
  return layout;
}

// Three 16-bit words (header height, row height, count n) are followed by four arrays of n words:
// field numbers, widths, x and flags. For n = 3 they start at bytes 6, 12, 18 and 24, 30 bytes in
// all. On failure out is left untouched.
bool readStoredLayout(const char* tablePath, const char* view, StoredLayout& out) {
  cData data;
  if (!dicxGetData(tablePath, viewName(view), DIC_COLUMNS, data)) return false;
  const auto* p = reinterpret_cast<const unsigned char*>(data.dataptr());
  if (data.size() < 6) return false;
  int n = qole::getI16(p + 4);
  if (n < 0 || data.size() < 6 + 8 * n) return false;
  out.headerCy = qole::getI16(p);
  out.rowCy = qole::getI16(p + 2);
  out.columns.assign(static_cast<size_t>(n), StoredColumn{});
  for (int i = 0; i < n; ++i) {
    StoredColumn& c = out.columns[static_cast<size_t>(i)];
    c.fldNo = qole::getI16(p + 6 + 2 * i);
    c.cx = qole::getI16(p + 6 + 2 * n + 2 * i);
    c.x = qole::getI16(p + 6 + 4 * n + 2 * i);
    c.flags = static_cast<uint16_t>(qole::getU16(p + 6 + 6 * n + 2 * i) & ~FID_PUSH);
  }
  return true;
}

cFid* ciLoad(cTable* table, const char* view) {
  if (!table) return nullptr;
  StoredLayout stored;
  if (!readStoredLayout(table->path(), view, stored)) return nullptr;
  int n = static_cast<int>(stored.columns.size());
  // A layout saved when the table had another number of fields is not used; the caller gets null.
  if (n != table->fldCount()) return nullptr;
  for (const StoredColumn& c : stored.columns)
    if (c.fldNo < 0 || c.fldNo >= n) return nullptr;
  FIDITEM* items = newItems(n);
  for (int i = 0; i < n; ++i) {
    const StoredColumn& c = stored.columns[static_cast<size_t>(i)];
    items[i].fldNo = c.fldNo;
    items[i].cx = c.cx;
    items[i].x = c.x;
    items[i].flags = c.flags | pushFlag(table, c.fldNo);
  }
  auto* layout = new cFid(items, n, stored.headerCy, stored.rowCy, 0);
  // With no column shown ciFidFirstShow gives -1, which becomes column 0.
  layout->setLeft(std::max(ciFidFirstShow(layout), 0));
  return layout;
}

void ciSave(cTable* table, const cFid* layout, const char* view) {
  if (!table || table->isReadOnly()) return;
  cixSave(table->path(), layout, view);
}

void cixSave(const char* tablePath, const cFid* layout, const char* view) {
  const char* name = viewName(view);
  int n = layout ? layout->count() : 0;
  // The stored length is a signed 16-bit count of bytes.
  bool tooMany = 8 * n + 6 > 0x7FFF;
  // 4095 columns take 32766 bytes and fit; 4096 would take 32774. A null or too large layout
  // removes the stored one, and only the latter leaves a message.
  if (!layout || tooMany) {
    dicxDeleteData(tablePath, name, DIC_COLUMNS);
    if (tooMany) qoErrorSetMsg(kMsgFidTooManyColumns);
    return;
  }
  std::vector<unsigned char> bytes(static_cast<size_t>(8 * n + 6));
  unsigned char* p = bytes.data();
  qole::putI16(p, layout->headerCy);
  qole::putI16(p + 2, layout->rowCy);
  qole::putI16(p + 4, static_cast<int16_t>(n));
  for (int i = 0; i < n; ++i) {
    const FIDITEM* it = layout->item(i);
    qole::putI16(p + 6 + 2 * i, static_cast<int16_t>(it->fldNo));
    qole::putI16(p + 6 + 2 * n + 2 * i, static_cast<int16_t>(it->cx));
    qole::putI16(p + 6 + 4 * n + 2 * i, static_cast<int16_t>(it->x));
    qole::putU16(p + 6 + 6 * n + 2 * i, static_cast<uint16_t>(it->flags & ~FID_PUSH));
  }
  dicxReplaceData(tablePath, name, DIC_COLUMNS, bytes.data(), static_cast<int32_t>(bytes.size()));
}

void deleteFid(cFid* layout) { delete layout; }

// -1 means no column is shown; a missing layout gives 0 and an error message.
int ciFidFirstShow(const cFid* layout) {
  if (!fidPresent(layout)) return 0;
  for (int i = 0; i < layout->count(); ++i)
    if (layout->flags(i) & FID_SHOWN) return i;
  return -1;
}

int ciFidLastShow(const cFid* layout) {
  if (!fidPresent(layout)) return 0;
  for (int i = layout->count() - 1; i >= 0; --i)
    if (layout->flags(i) & FID_SHOWN) return i;
  return -1;
}

// Column 0 and failure both leave 0 in out, so only the return value tells whether a next shown
// column exists.
int ciFidNextShow(const cFid* layout, int i, int* out) {
  *out = 0;
  if (!layout || !layout->item(i)) return 0;
  for (int k = i + 1; k < layout->count(); ++k)
    if (layout->flags(k) & FID_SHOWN) {
      *out = k;
      return 1;
    }
  return 0;
}

// The place among shown columns: with shown, hidden, shown, index 2 gives 1 and index 1 gives -1.
int getFidShowIndex(const cFid* layout, int i) {
  if (!layout || !layout->item(i)) return 0;
  if (!(layout->flags(i) & FID_SHOWN)) return -1;
  int n = 0;
  for (int k = 0; k < i; ++k) n += (layout->flags(k) & FID_SHOWN) != 0;
  return n;
}

int offFidLeft(cFid* layout, int n) {
  // Only the low 16 bits count, taken as signed: 0xFFFF is one step to the left.
  int steps = static_cast<int16_t>(n);
  int left = layout->left();
  if (steps < 0) {
    int k = left - 1;
    for (; k >= 0; --k)
      if ((layout->flags(k) & FID_SHOWN) && ++steps == 0) break;
    // Running past the start gives 0, and setLeft then moves on to the first shown column.
    left = k < 0 ? 0 : k;
  } else if (steps > 0) {
    int last = ciFidLastShow(layout);
    int k = left + 1;
    for (; k < last; ++k)
      if ((layout->flags(k) & FID_SHOWN) && --steps == 0) break;
    // Stops at the last shown column and never moves backwards. With five shown columns and left
    // at 1, two steps end at 3 and ten steps at 4.
    left = std::min(k, std::max(last, left));
  }
  return layout->setLeft(left);
}

// Finds the first column holding the field. out is 0 when there is none, so test the return value.
int ciFidFromFno(const cFid* layout, int fieldNo, int* out) {
  *out = 0;
  if (!layout) return 0;
  for (int i = 0; i < layout->count(); ++i)
    if (layout->fldNo(i) == fieldNo) {
      *out = i;
      return 1;
    }
  return 0;
}
