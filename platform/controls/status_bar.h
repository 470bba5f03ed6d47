// The status bar ("msctls_statusbar32"): its styles, messages, text kinds
// and notification with their Windows numbers.
#pragma once

#include "platform/controls/common_controls.h"

#define SBARS_SIZEGRIP 0x0100
#define SBARS_TOOLTIPS 0x0800

#define SB_SETTEXTA (WM_USER + 1)
#define SB_GETTEXTA (WM_USER + 2)
#define SB_GETTEXTLENGTHA (WM_USER + 3)
#define SB_SETPARTS (WM_USER + 4)
#define SB_GETPARTS (WM_USER + 6)
#define SB_GETBORDERS (WM_USER + 7)
#define SB_SETMINHEIGHT (WM_USER + 8)
#define SB_SIMPLE (WM_USER + 9)
#define SB_GETRECT (WM_USER + 10)
#define SB_ISSIMPLE (WM_USER + 14)
#define SB_SETTEXT SB_SETTEXTA
#define SB_GETTEXT SB_GETTEXTA
#define SB_GETTEXTLENGTH SB_GETTEXTLENGTHA

// The part of the simple (one-part) mode.
#define SB_SIMPLEID 0x00FF

// SB_SETTEXT kinds (high byte of the part number)
#define SBT_OWNERDRAW 0x1000
#define SBT_NOBORDERS 0x0100
#define SBT_POPOUT 0x0200
#define SBT_RTLREADING 0x0400
#define SBT_NOTABPARSING 0x0800

#define SBN_FIRST (0U - 880U)
#define SBN_SIMPLEMODECHANGE (SBN_FIRST - 0)

extern "C" {

// A status bar child of `parent` with the text of its first part; it sizes
// and places itself.
HWND CreateStatusWindowA(LONG style, LPCSTR text, HWND parent, UINT id);
}
