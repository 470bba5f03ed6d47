// The run time's message boxes: all captioned with the application's name
// and announced to the top window first, so that the start-up logo never
// hides them.
#pragma once

#include "core/app_message_box.h"
#include "platform/wintypes.h"

extern "C" {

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
