// The columns of the run time's lists: an item text holds up to ten column
// texts separated by tabs, each drawn in its column's width and alignment.
// The list box and the combo with columns keep the same column set and draw
// their rows through it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "core/value_arrays.h"
#include "platform/window/owner_draw.h"
#include "platform/wintypes.h"

inline constexpr int kListColumns = 10;
inline constexpr int kListColumnWidth = 80;
inline constexpr int kSingleColumnWidth = 1000;

enum : int32_t { kAlignLeft = 0, kAlignRight = 1, kAlignCentre = 2 };

class cColumnSet {
 public:
  // Ten columns of 80 pixels, or one of 1000 in single-column mode; every
  // column left-aligned.
  explicit cColumnSet(bool singleColumn);

  bool single() const { return singleColumn; }
  int width(int column) const { return widths.value(column); }
  int alignment(int column) const { return alignments.value(column); }
  // Both answer whether anything changed: a single column keeps its width,
  // columns past the tenth and alignments past centred are refused.
  bool setWidth(int column, int pixels);
  bool setAlignment(int column, int alignment);
  // The sum of the widths.
  int totalWidth() const;

  // Draws the text's pieces in their columns from the left of `area`, one
  // line each without prefix processing; a column of no width (or past the
  // set ones) is skipped and takes no room. In single-column mode the one
  // piece runs to the right edge. At most `maxBytes` of the text are read.
  void draw(HDC dc, RECT area, const char* text, size_t maxBytes) const;

 private:
  cArrayInt widths;
  cArrayInt alignments;
  bool singleColumn;
};

// The text of a list item, read with the list's length and text messages
// (LB_GETTEXTLEN and LB_GETTEXT, or CB_GETLBTEXTLEN and CB_GETLBTEXT);
// empty for an item that does not exist.
std::string columnItemText(HWND list, int index, UINT lengthMessage, UINT textMessage);

// How one owner-drawn row looks.
struct cColumnRowLook {
  HFONT font;
  COLORREF text, fill;
  bool lit;         // in the highlight colours
  bool tickColumn;  // the list keeps a column of ticks before the texts
  bool ticked;      // this row's tick is drawn
  size_t maxBytes;  // what of the item's text is drawn
};

// Draws the row of a WM_DRAWITEM: its background, the tick, the focus
// frame, then the item's text (read with the two messages) in its
// columns. A row of no item draws only the focus frame.
void drawColumnRow(const cColumnSet& columns, const DRAWITEMSTRUCT& draw, const cColumnRowLook& look,
                   UINT lengthMessage, UINT textMessage);

// The thin tick of the run time's check marks: three strokes from
// (left + 3, top + 5 + i) to (left + 5, top + 7 + i) and on to
// (left + 10, top + 2 + i), in the pen's colour.
void drawTickMark(HDC dc, int left, int top, COLORREF color);
