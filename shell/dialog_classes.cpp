/*
 * Window procedures that extend the system list box and static control. Each handles a few
 * messages itself and passes the others through system() to the procedure of the underlying class.
 * What the controls cannot settle alone, such as moving the focus or choosing a font, they hand to
 * other windows by messages and notifications.
 */
#include "shell/dialog_classes.h"

#include "core/document_messages.h"
#include "core/notification.h"
#include "platform/controls/control_common.h"
#include "platform/controls/dialog_codes.h"
#include "platform/controls/listbox.h"
#include "platform/window/keys.h"
#include "platform/window/messages.h"
#include "platform/window/paint.h"
#include "platform/window/window.h"
#include "services/app_info.h"
#include "shell/drawing.h"
#include "shell/library_classes.h"

namespace {

LRESULT system(BaseClass base, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // Without a recorded base procedure the messages still get the default window handling.
  WNDPROC proc = qolBaseClass(base).proc;
  return proc ? CallWindowProcA(proc, window, message, wParam, lParam)
              : DefWindowProcA(window, message, wParam, lParam);
}

LRESULT listBox(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return system(BaseClass::ListBox, window, message, wParam, lParam);
}

// The style whose static control is painted as an etched horizontal line.
constexpr DWORD kEtchedLineStyle = 15;

// A grey line with a white one directly below it gives the etched look; only the top two pixel
// rows are drawn.
void paintEtchedLine(HWND window) {
  PaintScope painting(window);
  HDC dc = painting.dc();
  RECT client{};
  GetClientRect(window, &client);
  qoLine(dc, client.left, client.top, client.right, client.top, RGB(128, 128, 128));
  qoLine(dc, client.left, client.top + 1, client.right, client.top + 1, RGB(255, 255, 255));
}

}  // namespace

extern "C" {

LRESULT CALLBACK qoListBoxProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE:
      // The system class sees the creation first, so that the control is set up before it receives
      // a font.
      listBox(window, message, wParam, lParam);
      SendMessageA(window, WM_SETFONT, static_cast<WPARAM>(qoApp()->fontQOL().id), FALSE);
      return 0;
    case WM_SETFOCUS:
      qoNotifyActivated(window);
      break;
    case WM_GETDLGCODE:
      // Claiming all keys keeps the dialog manager from using Tab itself; otherwise the Tab
      // handling below would not be reached.
      return DLGC_WANTALLKEYS;
    case WM_KEYDOWN:
      if (wParam == VK_TAB) {
        bool back = GetKeyState(VK_SHIFT) < 0;
        SendMessageA(GetParent(window), back ? DOC_FOCUSPREV : DOC_FOCUSNEXT, 0, 0);
        return 0;
      }
      if (wParam == VK_DELETE) {
        cNoti noti;
        noti.keyDown(window, VK_DELETE);
        return 0;
      }
      break;
    case WM_VSCROLL: {
      // The top row is compared before and after the system has scrolled, so the parent hears
      // nothing when the list was already at its end.
      LRESULT topBefore = SendMessageA(window, LB_GETTOPINDEX, 0, 0);
      LRESULT result = listBox(window, message, wParam, lParam);
      if (SendMessageA(window, LB_GETTOPINDEX, 0, 0) != topBefore) {
        SendMessageA(GetParent(window), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(window), kListBoxScrolled),
                     qoplat::controls::handleParam(window));
      }
      return result;
    }
    case WM_IME_STARTCOMPOSITION:
    case WM_IME_SETCONTEXT:
      return 0;
    default:
      break;
  }
  return listBox(window, message, wParam, lParam);
}

LRESULT CALLBACK qoStaticProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_CREATE) {
    system(BaseClass::Static, window, message, wParam, lParam);
    cNoti noti;
    noti.value = GetDlgCtrlID(window);
    // An answer of 0 leaves the control with its default font.
    LRESULT font = noti.send(window, NOTI_QUERYFONT);
    if (font) SendMessageA(window, WM_SETFONT, static_cast<WPARAM>(font), TRUE);
    return 0;
  }
  // The low 16 bits must equal 15 exactly: 0x5000000F is drawn as a line, while 0x5000010F goes to
  // the system class.
  if (message == WM_PAINT && (GetWindowLongA(window, GWL_STYLE) & 0xFFFF) == kEtchedLineStyle) {
    paintEtchedLine(window);
    return 0;
  }
  return system(BaseClass::Static, window, message, wParam, lParam);
}
}
