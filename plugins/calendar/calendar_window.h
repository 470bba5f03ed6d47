// The window procedure of the class "calendar" and today's day number.
#pragma once

#include "platform/window/window.h"
#include "plugins/calendar/calendar_state.h"

namespace qocal {

LRESULT CALLBACK CalendarProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
long today();

}  // namespace qocal
