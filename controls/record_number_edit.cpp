/*
 * Makes the record-number box and filters its keyboard messages before the system's edit procedure
 * sees them. Tab, Enter and Esc become notifications at key-down while other key-downs pass
 * through; key releases and characters pass only for digits and backspace.
 */
#include "controls/record_number_edit.h"

#include "core/notification.h"
#include "platform/window/keys.h"
#include "platform/window/messages.h"
#include "platform/window/window_styles.h"
#include "services/app_info.h"
#include "shell/library_classes.h"

namespace {

constexpr char kRecordNumberClass[] = "qoEDITRECCLASS";

LRESULT systemEdit(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return CallWindowProcA(qolBaseClass(BaseClass::Edit).proc, window, message, wParam, lParam);
}

bool leavesTheBox(WPARAM key) { return key == VK_TAB || key == VK_RETURN || key == VK_ESCAPE; }
// Serves both WM_KEYUP and WM_CHAR, because digits and backspace have the same value as key code
// and as character. A 5 from the numeric keypad still gets in, as its WM_CHAR carries '5'.
bool typedIntoTheBox(WPARAM key) { return key == VK_BACK || (key >= '0' && key <= '9'); }

LRESULT CALLBACK recordNumberProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE: {
      // The edit handles its own creation first, so that it is ready to take the font.
      LRESULT r = systemEdit(window, message, wParam, lParam);
      if (HFONT font = qoApp()->fontQOL())
        SendMessageA(window, WM_SETFONT, static_cast<WPARAM>(static_cast<uint32_t>(font)), FALSE);
      return r;
    }
    case WM_KEYDOWN:
      if (!leavesTheBox(wParam)) break;
      {
        cNoti noti;
        noti.keyDown(window, static_cast<int>(wParam));
      }
      return 0;
    case WM_KEYUP:
    case WM_CHAR:
      if (!typedIntoTheBox(wParam)) return 0;
      break;
    default: break;
  }
  return systemEdit(window, message, wParam, lParam);
}

}  // namespace

HWND createRecNoEdit(HWND parent, int id) {
  qolSetClassProc(kRecordNumberClass, recordNumberProc);
  // A box of 100 by 40 at (-150, -50) ends left of and above the parent's client area, so nothing
  // shows until it is moved.
  return CreateWindowExA(0, kRecordNumberClass, "", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_BORDER, -150, -50, 100,
                         40, parent, HMENU(static_cast<uint32_t>(id & 0xFFFF)), nullptr, nullptr);
}
