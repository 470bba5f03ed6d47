// What the calendar library offers a host: the exports it looks up by name,
// the messages its calendar window answers and the notices it sends.
// Exercised by tests/calendar/window_test.cpp.
#pragma once

#include <cstdint>

#include "platform/system/global_memory.h"
#include "platform/window/messages.h"
#include "platform/wintypes.h"

#define QOCAL_EXPORT __attribute__((visibility("default")))

enum : UINT {
  CAL_GETDATE = WM_APP + 10,
  CAL_SETDATE = WM_APP + 11,
  CAL_SETDATECOLOR = WM_APP + 14,
  CAL_SETDATETEXTCOLOR = WM_APP + 15,
  CAL_SETDATEBACKCOLOR = WM_APP + 16,
  CAL_GETDATEBACKCOLOR = WM_APP + 17,
  CAL_GETDATETEXTCOLOR = WM_APP + 18,
  CAL_GETDATECOLOR = WM_APP + 19,
  CAL_CLEARDATEBACKCOLOR = WM_APP + 20,
  CAL_CLEARDATETEXTCOLOR = WM_APP + 21,
  CAL_CLEARDATECOLOR = WM_APP + 22,
  CAL_SETMODE = WM_APP + 24,
  CAL_SETCHECK = WM_APP + 27,
  CAL_ISCHECKED = WM_APP + 28,
  CAL_STARTDATE = WM_APP + 29,
  CAL_ENDDATE = WM_APP + 30,
  CAL_GETTEXT = WM_APP + 31,
  CAL_SETTEXT = WM_APP + 32,
  CAL_CLEARTEXT = WM_APP + 33,
  CAL_CLEARCHECK = WM_APP + 34,
  CAL_PAINT = WM_APP + 35,
};

// Notice codes, in the high word of WM_COMMAND's wParam.
enum : WORD {
  CALN_DBLCLK = 1,
  CALN_CLICK = 2,
  CALN_RDBLCLK = 3,
  CALN_RCLICK = 4,
  CALN_CLICKCHECKED = 5,
  CALN_SELCHANGE = 6,
  CALN_MONTHCHANGE = 7,
  CALN_SETFOCUS = 8,
  CALN_KILLFOCUS = 9,
  CALN_KEY = 10,
};

extern "C" {
// A calendar window at (0, 0) of the parent showing the month of the date
// (today for 0); null when no window was made. `props` is a settings block
// of 308 bytes or null.
QOCAL_EXPORT HWND calCreate(HWND parent, DWORD style, DWORD exStyle, int width, int height, int id,
                            const void* props, uint32_t date);
// Draws the month of the date into the rectangle of the device context; 1.
QOCAL_EXPORT int calDisplay(HDC dc, uint32_t date, const void* props, int left, int top, int right, int bottom);
// Edits the settings block held in global memory in a modal sheet of three
// pages: 1 when the sheet was shown, 0 for a null handle or a block that
// cannot be made the full record.
QOCAL_EXPORT int CreatePropertySheet(HWND parent, HGLOBAL props);
}
