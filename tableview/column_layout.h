// cFid: the column layout of a grid over one table: which fields it shows,
// in which order and how wide, which column stands at the left edge, and
// the heights of the header row and the record rows. A form keeps a grid's
// layout as text (toString / ciCreateEx); the table's dictionary keeps
// its default layout under a view name (ciLoad / ciSave).
#pragma once

#include <cstdint>
#include <vector>

#include "core/cstring.h"
#include "core/memory.h"
#include "platform/gdi/gdi.h"

class cTable;

// Column flag words.
enum : uint16_t {
  FID_SHOWN = 0x0001,
  FID_SUM = 0x0002,
  FID_GROUP = 0x0004,
  FID_RIGHT = 0x0008,
  FID_CENTER = 0x0010,
  FID_PUSH = 0x0020,  // derived from the field, never stored
};

// The dictionary item kind of stored layouts.
inline constexpr uint16_t DIC_COLUMNS = 18;
inline constexpr int kFidDefaultMaxCx = 570;
inline constexpr int kFidMinCx = 16;

struct FIDITEM {
  int32_t fldNo = 0;
  int32_t x = 0;
  int32_t cx = 0;
  int32_t flags = 0;
  HFONT font = nullptr;  // owned
  COLORREF color = 0;
  COLORREF bkcolor = 0xFFFFFF;
};

class cFid : public cBase {
 public:
  cFid() = default;
  // Takes the array (allocated with new[]); maxCx 0 means 570.
  cFid(FIDITEM* items, int count, int headerCy, int rowCy, int maxCx);
  ~cFid();
  cFid(const cFid&) = delete;
  cFid& operator=(const cFid&) = delete;

  FIDITEM* item(int i) const;
  void freeItems();
  // 1, or 0 with "Invalid fid number." in the error state.
  int isValidFid(int i) const;
  void calcFidX();
  void Show(int i, int on);
  int isVisible(int i) const;
  int count() const { return count_; }
  int showCount() const;
  int prevShow(int i) const;
  int setLeft(int i);
  int left() const { return left_; }
  int cx(int i) const;
  void setCx(int i, int width);
  int SetMaxCx(int width);
  int maxCx() const { return maxCx_; }
  // The column's left edge counted from the left column's.
  int x(int i) const;
  void setFlags(int i, uint16_t value);
  void addFlag(int i, uint16_t flag);
  void removeFlag(int i, uint16_t flag);
  uint16_t flags(int i) const;
  uint16_t hasFlag(int i, uint16_t flag) const;
  int fldNo(int i) const;
  // A column's own font (owned; null: the view's), text and ground colours.
  void setFont(int i, HFONT font);
  HFONT font(int i) const;
  COLORREF color(int i) const;
  COLORREF bkcolor(int i) const;
  void setColor(int i, COLORREF value);
  void setBkColor(int i, COLORREF value);
  // Moves columns first..last to stand before column `to` (count: to the
  // end); 0 when `to` lies inside the block or below 0.
  int moveColumns(int first, int last, int to);
  // The columns back in field order; the new change count.
  int sortByField();
  // Widths and positions times sx, both heights times sy, truncated.
  void scale(double sx, double sy);
  // A copy with copies of the columns' fonts; with shownOnly only the
  // shown columns, the first of them the left column.
  cFid* clone(int shownOnly) const;
  // The layout text: heights, then name;width;shown; of every column.
  void toString(cTable* table, cString& out) const;

  int16_t headerCy = 0;
  int16_t rowCy = 0;
  int32_t changes = 0;

 private:
  int clampCx(int width) const;

  int32_t count_ = 0;
  FIDITEM* items_ = nullptr;
  int32_t left_ = 0;
  int32_t maxCx_ = 0;
};

// A default layout of every field (fields null) or of the listed ones, the
// widths given or the default ones; the heights from the font's line.
cFid* ciCreate(cTable* table, const int* fields, const int* widths, int count, HFONT font, int maxCx);
// The layout of a layout text, one column for every field of the table.
cFid* ciCreateEx(cTable* table, const char* text);
// The stored layout of a view name ("DEFAULT" when empty), null when there
// is none or it no longer fits the table.
cFid* ciLoad(cTable* table, const char* view);
// A stored layout as its bytes say, before it is fitted to a table.
struct StoredColumn {
  int fldNo = 0;
  int cx = 0;
  int x = 0;
  uint16_t flags = 0;
};
struct StoredLayout {
  int headerCy = 0;
  int rowCy = 0;
  std::vector<StoredColumn> columns;
};
bool readStoredLayout(const char* tablePath, const char* view, StoredLayout& out);
// Stores the layout under the view name; nothing for a read-only table.
void ciSave(cTable* table, const cFid* layout, const char* view);
// The same by the table's path; a null layout deletes the stored one.
void cixSave(const char* tablePath, const cFid* layout, const char* view);
// Fits every stored layout of the table to its present fields: a field
// that was there before keeps its width and shown state.
void ciReset(cTable* table);
void ciScale(cFid* layout, double sx, double sy);
int moveFid(cFid* layout, int first, int last, int to);
int resetFidOrder(cFid* layout);
void deleteFid(cFid* layout);

// The first / last shown column, -1 when none.
int ciFidFirstShow(const cFid* layout);
int ciFidLastShow(const cFid* layout);
// 1 with the next shown column after i in *out; else 0 (and *out 0).
int ciFidNextShow(const cFid* layout, int i, int* out);
// How many shown columns stand before column i (-1 when it is hidden).
int getFidShowIndex(const cFid* layout, int i);
// Moves the left column by n shown columns; the new left column.
int offFidLeft(cFid* layout, int n);
// 1 with the first column showing the field in *out; else 0.
int ciFidFromFno(const cFid* layout, int fieldNo, int* out);
// A field's default column width in pixels.
int defaultColumnWidth(cTable* table, int fieldNo, int maxCx);
