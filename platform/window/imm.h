// The input method's context, under the Windows names: the conversion mode
// (Hangul or alphanumeric) that a program reads and switches. The window
// system has one context, shared by every window of the program, as a
// program that associates no contexts of its own has on Windows.
#pragma once

#include "platform/wintypes.h"

QO_DECLARE_HANDLE(HIMC);

#define IME_CMODE_ALPHANUMERIC 0x0000
#define IME_CMODE_NATIVE 0x0001
#define IME_CMODE_HANGUL IME_CMODE_NATIVE
#define IME_CMODE_FULLSHAPE 0x0008
#define IME_CMODE_HANJACONVERT 0x0040

#define IME_SMODE_NONE 0x0000

extern "C" {

// The context of a window; null for a window that does not exist.
HIMC ImmGetContext(HWND window);
BOOL ImmReleaseContext(HWND window, HIMC context);
BOOL ImmGetConversionStatus(HIMC context, DWORD* conversion, DWORD* sentence);
BOOL ImmSetConversionStatus(HIMC context, DWORD conversion, DWORD sentence);
}
