// The run time's message boxes: all captioned with the application's name
// and announced to the top window first, so that the start-up logo never
// hides them.
#pragma once

#include "platform/wintypes.h"

extern "C" {

// Notifies the top window, takes the top window for a null owner and the
// application's name for an empty caption, beeps when beep is non-zero and
// shows the box; returns the button pressed.
int qoMessageBox(HWND owner, const char* text, const char* caption, int beep, int style);

int MbOK(HWND owner, const char* text);
int MbOC(HWND owner, const char* text);
int MbYN(HWND owner, const char* text);
int MbYNC(HWND owner, const char* text);
int MbError(HWND owner, const char* text);
void MbOutOfMemory(void);

// 1 when no file of that name exists (no box shown); otherwise asks
// whether to write over it: 0 for No, 1 for Yes.
int MbAskOverWrite(HWND owner, const char* fileName);
}
