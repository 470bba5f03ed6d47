// cCalendar: the calendar object of forms ("qoCALENDARCLASS"), a host
// window around the calendar window of the plug-in QOCAL.11.DLL. It turns
// the system's YYYYMMDD dates into the plug-in's packed dates, forwards the
// date, mark, text and colour operations, and turns the plug-in's notices
// into NOTI_CALENDAR records (the event to run) for its parent. Beside it,
// the flat functions that reach the plug-in's settings sheet and its month
// painter for calendars that are drawn rather than shown as windows.
#pragma once

#include <cstdint>
#include <deque>

#include "core/data_block.h"
#include "platform/system/global_memory.h"
#include "shell/wnd.h"

class cNoti;

// The plug-in's file, as the run time names it.
inline constexpr char kCalendarLibraryName[] = "QOCAL.11.DLL";
// The size of the plug-in's settings record.
inline constexpr int kCalendarPropsSize = 308;

// Messages of the plug-in's calendar window that the host sends.
enum : UINT {
  CALHOST_GETDATE = 0x8000 + 10,
  CALHOST_SETDATE = 0x8000 + 11,
  CALHOST_SETDATECOLOR = 0x8000 + 14,
  CALHOST_SETDATETEXTCOLOR = 0x8000 + 15,
  CALHOST_SETDATEBACKCOLOR = 0x8000 + 16,
  CALHOST_SETCHECK = 0x8000 + 27,
  CALHOST_ISCHECKED = 0x8000 + 28,
  CALHOST_STARTDATE = 0x8000 + 29,
  CALHOST_ENDDATE = 0x8000 + 30,
  CALHOST_GETTEXT = 0x8000 + 31,
  CALHOST_SETTEXT = 0x8000 + 32,
  CALHOST_CLEARTEXT = 0x8000 + 33,
  CALHOST_CLEARCHECK = 0x8000 + 34,
};

// The plug-in's packed date (year << 16 | month << 8 | day) of a YYYYMMDD
// date, and back.
uint32_t calDateOf(long yyyymmdd);
long yyyymmddOf(uint32_t calDate);

class cCalendar : public cWnd {
 public:
  // Made hidden at (-100, -100), 90 x 90; border 1 a thin line, 2, 3 and 5 a
  // sunken edge. The settings block is copied.
  cCalendar(HWND parent, unsigned short id, int borderStyle, const cData& props);
  ~cCalendar() override;
  cCalendar(const cCalendar&) = delete;
  cCalendar& operator=(const cCalendar&) = delete;

  // YYYYMMDD; 0 without the plug-in's window.
  long date() const;
  long startDate() const;
  long endDate() const;
  void setDate(long day);
  // Only for the shown days (first to last); nothing or 0 otherwise.
  int isChecked(long day) const;
  const char* text(long day) const;
  void setCheck(long day, int flag);
  void setText(long day, const char* text);
  void setDateColor(long day, COLORREF colour);
  void setDateTextColor(long day, COLORREF colour);
  void setDateBackColor(long day, COLORREF colour);
  void clearCheck();
  void clearText();

  HWND calendarWindow() const { return inner; }
  LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam);
  void attach(HWND window);

 private:
  LRESULT send(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
  bool shows(long day) const { return inner && day >= first && day <= last; }
  void readRange();
  void onNotice(WORD code, LPARAM lParam);
  void queue(int event);
  void drain();

  cData props;
  HWND inner{};
  long first = 0;
  long last = 0;
  std::deque<cNoti*> pending;
  int32_t sending = 0;
};

extern "C" {
LRESULT CALLBACK CalendarHostProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// The plug-in's settings sheet on the block: its answer, 0 without the plug-in.
int SetCalendarProp(HWND owner, HGLOBAL props);
// Today's month painted by the plug-in into the rectangle; 0 without it.
int drawCalendarImage(HDC dc, const void* props, int left, int top, int right, int bottom);
}
