// The private messages of document windows, based at the application range.
#pragma once

#include "platform/wintypes.h"

#ifndef WM_APP
#define WM_APP 0x8000
#endif

#define DOC_NOTIFY (WM_APP + 11)  // notification: wParam code, lParam the cNoti
#define DOC_RESET 0x800C
#define DOC_SAVECURREC 0x800D
#define DOC_PRINTMARGINS 0x8056
