// The thread's message queue: posted messages, input messages and the
// messages made on demand (WM_QUIT, WM_PAINT, WM_TIMER), in Windows' order.
#pragma once

#include "platform/window/window_state.h"

#define HWND_BROADCAST ((HWND)0xFFFFu)

namespace qoplat::win {

// Input from the backend or the test kit (mouse moves coalesce).
void postInput(const MSG& message);
// A character the input method composed; the next VK_PROCESSKEY key-down
// that TranslateMessage sees becomes its WM_CHAR bytes.
void pushComposedChar(unsigned int cp949Char);
// True when a message (posted or input) is waiting, timers and paint aside.
bool queueHasMessages();

// Timers (timers.cpp).
bool timerPending(HWND filter, bool remove, MSG* out);
bool nextTimerExpiry(HWND filter, ULONGLONG* when);
bool timerProcRegistered(HWND window, UINT_PTR id, TIMERPROC proc);

// The window that needs painting next, parent before child (paint.cpp).
HWND windowNeedingPaint(HWND filter);

// Key state as of the last input message taken from the queue.
BYTE* syncKeyState();

bool matchesWindowFilter(HWND filter, HWND target);

}  // namespace qoplat::win
