// cListbox's window: the object attached at creation, the activation and
// border on focus and frame painting, and every key but the paging and
// up/down keys handed to the parent.
// Exercised by tests/controls/list_box_test.cpp.
#include "controls/list_box.h"

#include "core/notification.h"
#include "platform/window/keys.h"
#include "platform/window/messages.h"
#include "platform/window/window.h"
#include "shell/library_classes.h"

namespace {

bool listKeepsKey(WPARAM key) {
  switch (key) {
    case VK_PRIOR:
    case VK_NEXT:
    case VK_END:
    case VK_HOME:
    case VK_UP:
    case VK_DOWN: return true;
  }
  return false;
}

}  // namespace

LRESULT CALLBACK cListbox::windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  WNDPROC system = qolBaseClass(BaseClass::ListBox).proc;
  if (message == WM_CREATE) {
    auto* object = static_cast<cListbox*>(reinterpret_cast<CREATESTRUCTA*>(lParam)->lpCreateParams);
    SetWindowLongPtrA(window, objectWord(), reinterpret_cast<LONG_PTR>(object));
    // Stored before the system handles WM_CREATE, so messages sent during that call already find
    // an object with a valid handle. Earlier ones find no object and go straight to the system.
    if (object) object->hwnd = window;
    LRESULT made = CallWindowProcA(system, window, message, wParam, lParam);
    if (made == -1) return made;
    // The font is sent after the system's part of the creation, which would not have been ready to
    // take it before.
    if (object) SendMessageA(window, WM_SETFONT, static_cast<WPARAM>(object->hfont.id), TRUE);
    return 0;
  }
  if (message == WM_IME_STARTCOMPOSITION || message == WM_IME_SETCONTEXT) return 0;
  cListbox* object = of(window);
  if (!object) return CallWindowProcA(system, window, message, wParam, lParam);
  return object->handle(message, wParam, lParam);
}

LRESULT cListbox::handle(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_DESTROY:
      // The slot is cleared first, so messages that arrive during the system's own clean-up bypass
      // the object.
      SetWindowLongPtrA(hwnd, objectWord(), 0);
      toSystem(message, wParam, lParam);
      return 0;
    case WM_SETFOCUS: {
      // The system tells the parent about the focus, and its handler may destroy this list. The
      // handle is therefore kept in a local, and no member is touched until of() confirms the
      // object is still attached.
      HWND self = hwnd;
      LRESULT r = toSystem(message, wParam, lParam);
      if (of(self) == this) qoNotifyActivated(self);
      return r;
    }
    case WM_NCPAINT: {
      LRESULT r = toSystem(message, wParam, lParam);
      drawBorder();
      return r;
    }
    case WM_KEYDOWN:
      // Keys kept here reach the system's list box through the call at the end; the others go out
      // as a notification and do not move the selection.
      if (listKeepsKey(wParam)) break;
      {
        cNoti noti;
        return noti.keyDown(hwnd, static_cast<int>(wParam));
      }
    // Answers the object's address to whoever sends the message.
    case WM_APP: return reinterpret_cast<LRESULT>(this);
  }
  return toSystem(message, wParam, lParam);
}
