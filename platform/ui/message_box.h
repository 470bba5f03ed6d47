// Message boxes and the system sounds that go with them. With a display a
// box is a real dialog (the presenter the platform's start sets). Headless,
// or while the environment's script has answers, a box is answered from the
// script, by default with its default button, as a person pressing Enter
// would.
#pragma once

#include "platform/window/beep.h"
#include "platform/wintypes.h"

#define MB_OK 0x00000000u
#define MB_OKCANCEL 0x00000001u
#define MB_ABORTRETRYIGNORE 0x00000002u
#define MB_YESNOCANCEL 0x00000003u
#define MB_YESNO 0x00000004u
#define MB_RETRYCANCEL 0x00000005u
#define MB_CANCELTRYCONTINUE 0x00000006u
#define MB_TYPEMASK 0x0000000Fu
#define MB_ICONHAND 0x00000010u
#define MB_ICONQUESTION 0x00000020u
#define MB_ICONEXCLAMATION 0x00000030u
#define MB_ICONASTERISK 0x00000040u
#define MB_ICONMASK 0x000000F0u
#define MB_ICONERROR MB_ICONHAND
#define MB_ICONSTOP MB_ICONHAND
#define MB_ICONWARNING MB_ICONEXCLAMATION
#define MB_ICONINFORMATION MB_ICONASTERISK
#define MB_DEFBUTTON1 0x00000000u
#define MB_DEFBUTTON2 0x00000100u
#define MB_DEFBUTTON3 0x00000200u
#define MB_DEFBUTTON4 0x00000300u
#define MB_DEFMASK 0x00000F00u
#define MB_APPLMODAL 0x00000000u
#define MB_SYSTEMMODAL 0x00001000u
#define MB_TASKMODAL 0x00002000u
#define MB_SETFOREGROUND 0x00010000u
#define MB_TOPMOST 0x00040000u

#define IDOK 1
#define IDCANCEL 2
#define IDABORT 3
#define IDRETRY 4
#define IDIGNORE 5
#define IDYES 6
#define IDNO 7
#define IDTRYAGAIN 10
#define IDCONTINUE 11

extern "C" {

int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type);
}

namespace qoplat {

// The buttons of a box style in order, as their ID values; count returned.
int messageBoxButtons(UINT type, int buttons[4]);

// The answer Enter would give: the default button of the style.
int messageBoxDefaultAnswer(UINT type);

// Shows a box as a dialog on the display and answers the button pressed.
// The dialogs stand above the boxes, so the platform's start sets it; a box
// on a display without one is answered as headless.
using MessageBoxPresenter = int (*)(HWND owner, const char* text, const char* caption, UINT type);
void setMessageBoxPresenter(MessageBoxPresenter presenter);

// Tests watch boxes and sounds through this: while a watcher is set it
// answers every box (before any presenter or scripted answer) and hears
// every sound.
class MessageBoxWatcher {
 public:
  virtual ~MessageBoxWatcher() = default;
  virtual int answerBox(HWND owner, const char* text, const char* caption, UINT type) = 0;
  virtual void heardBeep(UINT type) = 0;
};
// Sets the watcher (null: none); returns the one set before.
MessageBoxWatcher* setMessageBoxWatcher(MessageBoxWatcher* watcher);

}  // namespace qoplat
