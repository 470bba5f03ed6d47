// The thread's message queue: posted messages, input messages and the
// messages made on demand (WM_QUIT, WM_PAINT, WM_TIMER), in Windows' order.
#pragma once

#include "platform/window/window_state.h"

#define HWND_BROADCAST ((HWND)0xFFFFu)

namespace qoplat::win {

// Input from the backend or the test kit (mouse moves coalesce).
void postInput(const MSG& message);
// A key for the window that has the focus when the program takes it (with
// none, the active window, as a system key): keys typed ahead of a change
// of focus (Tab, then letters; a menu command, then Esc for the dialog it
// opens) go where the person meant them. Its hwnd is not looked at.
void postKey(const MSG& message);
// What one key stroke of the input method makes: the next VK_PROCESSKEY
// key-down that TranslateMessage sees posts these (WM_IME_STARTCOMPOSITION,
// WM_IME_COMPOSITION, WM_IME_ENDCOMPOSITION) to its window.
struct ImeMessage {
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
};
void pushImeMessages(std::vector<ImeMessage> messages);
// True when a message (posted or input) is waiting, timers and paint aside.
bool queueHasMessages();
// True when a posted message waits to be taken.
bool postedMessagesWaiting();
// True when the program has something to take from the queue now: a message,
// a window to paint or a timer due.
bool queueHasWork();

// The window system's own timer message (a system timer expired).
#define WM_SYSTIMER 0x0118

// Timers (timers.cpp): the program's (WM_TIMER) and the system's (WM_SYSTIMER).
bool timerPending(HWND filter, bool programTimers, bool systemTimers, bool remove, MSG* out);
void setSystemTimer(HWND window, UINT_PTR id, UINT elapse);
void killSystemTimer(HWND window, UINT_PTR id);
bool nextTimerExpiry(HWND filter, ULONGLONG* when);
bool timerProcRegistered(HWND window, UINT_PTR id, TIMERPROC proc);

// The caret's blink (caret.cpp): turns the caret on or off when its time has
// come; answers when it next will (false while it does not blink). A blink
// is no message: the queue does it while the program reads or waits.
void blinkCaretIfDue();
bool nextCaretBlink(ULONGLONG* when);

// The window that needs painting next, parent before child (paint.cpp).
HWND windowNeedingPaint(HWND filter);
// Whether a window is being painted, between BeginPaint and EndPaint: its
// top-level window is not whole until the paint ends (paint.cpp).
bool paintUnderway();

// Key state as of the last input message taken from the queue.
BYTE* syncKeyState();
// True once, for the Alt key-up taken last, when no other key and no
// button went down since Alt did (Alt alone walks the menu bar).
bool altLetGoAlone();
// A mouse button going down (or a double click), in the client area or not.
bool isButtonDownMessage(UINT message);

bool matchesWindowFilter(HWND filter, HWND target);

}  // namespace qoplat::win
