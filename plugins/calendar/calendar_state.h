// The state behind one calendar window (or one drawing of a month into a
// device context): the shown month in 42 cells, the current day, what the
// host put on the days, the fonts and the settings.
// Exercised by tests/calendar/window_test.cpp.
#pragma once

#include <array>
#include <string>

#include "platform/gdi/gdi.h"
#include "platform/window/window.h"
#include "plugins/calendar/calendar_settings.h"
#include "plugins/calendar/day_numbers.h"

namespace qocal {

constexpr int kCells = 42;
constexpr int kWeekHeader = 25;  // height of the weekday band in the full-month mode

struct CellRect {
  int left = 0, top = 0, width = 0, height = 0;
  int right() const { return left + width; }
  int bottom() const { return top + height; }
};

struct DayCell {
  char label[3] = {' ', ' ', 0};
  int32_t check = 0;
  COLORREF dayColor = 0;
  bool hasDayColor = false;
  COLORREF backColor = 0;
  bool hasBackColor = false;
};

struct DayText {
  std::string text;
  bool present = false;
  COLORREF color = 0;
  bool hasColor = false;
};

class cCalWnd {
 public:
  explicit cCalWnd(const void* block);
  ~cCalWnd();
  cCalWnd(const cCalWnd&) = delete;
  cCalWnd& operator=(const cCalWnd&) = delete;

  HWND hwnd{};
  int id = 0;
  int monthDays[12] = {};
  int baseWidth = 0, baseHeight = 0;
  int areaTop = 0, areaLeft = 0;
  int firstCell = 0;  // f, 1-7
  std::array<CellRect, kCells> cells{};
  long firstShown = 0, lastShown = 0, current = 0, monthFirst = 0, monthLast = 0;
  std::array<DayCell, kCells> days{};
  std::array<DayText, kCells> texts{};
  HFONT dayFont{}, weekFont{}, textFont{};
  CalSettings settings;
  bool monthRebuilt = false, selectionChanged = false, paintOnly = false;

  // Builds the month of the day with that day current (raises the flags).
  void buildMonth(long day);
  // Drops the colours, checks and texts of every cell.
  void dropPerDayData();
  // The cell of a day, -1 outside the 42 shown days.
  int cellOf(long day) const;
  int cellOf(CALDATE date) const { return cellOf(dayNumber(date)); }
  bool inMonth(long day) const { return day >= monthFirst && day <= monthLast; }
  int monthLength() const { return static_cast<int>(monthLast - monthFirst + 1); }
  int mode() const { return settings.mode; }

  // Lays the cells out into the rectangle (left, top, right, bottom).
  void layout(const RECT& r);
  // Paints the whole calendar into the rectangle.
  void paint(HDC dc, const RECT& r);
  // Paints one cell (selected or not) at once.
  void paintCell(HDC dc, int cell, bool selected);
  // The cell under a point (the rules of the display mode), -1 for none.
  int hitTest(int x, int y) const;
  bool insideCells(int x, int y) const;

 private:
  void makeFonts();
  void paintFull(HDC dc, const RECT& r);
  void paintStrip(HDC dc, const RECT& r);
  void paintContent(HDC dc, int cell, COLORREF labelColor, int right);
  void paintLabel(HDC dc, int cell, COLORREF color);
  void paintCheck(HDC dc, int cell, int right);
  void paintText(HDC dc, int cell, int right);
  COLORREF plainLabelColor(int cell) const;
  RECT labelRect(int cell, int right) const;
  int lastDrawRight = 0;  // R of the last layout, for the vertical strip's cells
};

// The weekday names of the process (set from a calendar's settings).
void setWeekdayNames(int english);
const char* weekdayName(int column);

}  // namespace qocal
