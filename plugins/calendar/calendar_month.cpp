// The month a calendar shows: its 42 day numbers, labels and per-day data,
// the fonts made from the settings and the weekday names of the process.
// Exercised by tests/calendar/window_test.cpp.
#include <cstdio>
#include <initializer_list>

#include "plugins/calendar/calendar_state.h"
#include "plugins/calendar/calendar_texts.h"

namespace qocal {

namespace {

const char* const* gWeekdays = kKoreanWeekdays;

}  // namespace

void setWeekdayNames(int english) { gWeekdays = english ? kEnglishWeekdays : kKoreanWeekdays; }

const char* weekdayName(int column) { return gWeekdays[column % 7]; }

cCalWnd::cCalWnd(const void* block) : settings(takeSettings(block)) { makeFonts(); }

cCalWnd::~cCalWnd() {
  for (HFONT f : {dayFont, weekFont, textFont})
    if (f) DeleteObject(f);
}

void cCalWnd::makeFonts() {
  dayFont = CreateFontIndirectA(&settings.dayFont.font);
  weekFont = CreateFontIndirectA(&settings.weekFont.font);
  textFont = CreateFontIndirectA(&settings.textFont.font);
}

void cCalWnd::buildMonth(long day) {
  if (day != current) selectionChanged = true;
  current = day;
  int year = 0, month = 0, dayOfMonth = 0;
  splitDay(day, &year, &month, &dayOfMonth);
  for (int m = 1; m <= 12; ++m) monthDays[m - 1] = qocal::monthLength(year, m);
  monthFirst = dayNumber(year, month, 1);
  monthLast = monthFirst + monthDays[month - 1] - 1;
  firstCell = weekColumn(monthFirst);
  if (firstCell == 0) firstCell = 7;  // cell 0 always holds a day of the previous month
  firstShown = monthFirst - firstCell;
  lastShown = firstShown + kCells - 1;
  // The labels run on from the previous month's last days.
  const int previousLength = month == 1 ? 31 : monthDays[month - 2];
  int label = previousLength - firstCell + 1;
  int length = previousLength;
  for (int i = 0; i < kCells; ++i) {
    if (label > length) {
      label = 1;
      length = i < firstCell + monthDays[month - 1] ? monthDays[month - 1] : 31;
    }
    std::snprintf(days[i].label, sizeof days[i].label, label < 10 ? "%d " : "%d", label);
    ++label;
  }
  monthRebuilt = true;
}

void cCalWnd::dropPerDayData() {
  for (DayCell& d : days) {
    d.check = 0;
    d.hasDayColor = d.hasBackColor = false;
    d.dayColor = d.backColor = 0;
  }
  for (DayText& t : texts) t = DayText{};
}

int cCalWnd::cellOf(long day) const {
  if (day < firstShown || day > lastShown) return -1;
  return static_cast<int>(day - firstShown);
}

}  // namespace qocal
