// The dialog class "#32770" and DefDlgProc: the dialog procedure first, then
// what every dialog does by default.
// Exercised by tests/platform/dialog_test.cpp.
#include <memory>
#include <unordered_map>

#include "platform/controls/control_common.h"
#include "platform/controls/dialog_state.h"
#include "platform/controls/static.h"
#include "platform/controls/system_classes.h"
#include "platform/ui/message_box.h"

namespace qoplat::controls {
namespace {

// Answers messages for dialog windows and keeps one record per dialog, in a map keyed by the
// window's id. Messages enter at DefDlgProcA, which makes the record on WM_NCCREATE and drops it
// after WM_NCDESTROY. callDialogProcedure offers each message to the dialog's own procedure, and
// what that leaves unhandled goes to defaultDialogMessage. The focus and default-button functions
// share the record: savedFocus, defaultId and movingFocus carry state from one message to the
// next.
std::unordered_map<uint32_t, std::unique_ptr<DialogInfo>>& dialogs() {
  static std::unordered_map<uint32_t, std::unique_ptr<DialogInfo>> map;
  return map;
}

// Messages whose answer is what the dialog procedure returns, not the
// DWLP_MSGRESULT word.
bool answersDirectly(UINT message) {
  switch (message) {
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC:
    case WM_INITDIALOG:
    case WM_QUERYDRAGICON:
    case WM_COMPAREITEM:
    case WM_VKEYTOITEM:
    case WM_CHARTOITEM:
      return true;
  }
  return false;
}

bool isPushButton(UINT code) { return code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON); }

void setDefaultLook(HWND button, bool on) {
  DWORD style = styleOf(button);
  // The type bits are swapped and the other style bits kept, but BM_SETSTYLE gets the low word
  // alone: 0x50010000 turned into a default button sends 0x0001.
  DWORD wanted = (style & ~static_cast<DWORD>(BS_TYPEMASK)) | (on ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON);
  SendMessageA(button, BM_SETSTYLE, wanted & 0xFFFF, TRUE);
}

// The control that should get the focus when the dialog gets it back.
HWND focusToRestore(HWND dialog, DialogInfo* info) {
  // The saved control may have been destroyed, moved out, hidden or disabled while the focus was
  // away, so each is tested before it is used again. Otherwise the first tab stop is taken.
  if (info && info->savedFocus && IsWindow(info->savedFocus) && IsChild(dialog, info->savedFocus) &&
      IsWindowVisible(info->savedFocus) && IsWindowEnabled(info->savedFocus))
    return info->savedFocus;
  return GetNextDlgTabItem(dialog, nullptr, FALSE);
}

LRESULT nextControl(HWND dialog, WPARAM wParam, LPARAM lParam) {
  HWND target;
  // A nonzero low word means wParam is the control itself; with zero, wParam is a direction,
  // nonzero for the previous tab stop.
  if (LOWORD(lParam)) {
    target = windowParam(static_cast<LPARAM>(wParam));
  } else {
    HWND focus = GetFocus();
    target = GetNextDlgTabItem(dialog, IsChild(dialog, focus) ? focus : HWND(), wParam != 0);
  }
  if (target && IsChild(dialog, target)) focusDialogControl(dialog, target);
  return 0;
}

LRESULT setDefaultId(HWND dialog, DialogInfo* info, UINT id) {
  info->defaultId = id;
  HWND focus = GetFocus();
  // A focused push button keeps the default look; the new id shows when the focus is elsewhere.
  showDefaultButton(dialog, IsChild(dialog, focus) ? focus : HWND());
  return TRUE;
}

LRESULT defaultDialogMessage(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  DialogInfo* info = dialogInfo(dialog);
  switch (message) {
    case WM_ERASEBKGND: {
      HDC dc = HDC(static_cast<uint32_t>(wParam));
      // Sent to the dialog itself, so its procedure can choose the brush; zero falls back to the
      // button face colour.
      HBRUSH brush(static_cast<uint32_t>(SendMessageA(dialog, WM_CTLCOLORDLG, wParam, handleParam(dialog))));
      if (!brush) brush = GetSysColorBrush(COLOR_BTNFACE);
      RECT client;
      GetClientRect(dialog, &client);
      FillRect(dc, &client, brush);
      return 1;
    }
    case WM_GETFONT:
      return info ? static_cast<LRESULT>(static_cast<uint32_t>(info->font)) : 0;
    case WM_CLOSE:
      // Closing does not destroy the window here. It queues a Cancel click, and the dialog decides
      // what to do with it.
      commandFromKeyboard(dialog, IDCANCEL, true);
      return 0;
    case WM_NEXTDLGCTL:
      return nextControl(dialog, wParam, lParam);
    case DM_GETDEFID:
      // The id sits in the low word and the DC_HASDEFID mark in the high one, so id 1 answers
      // 0x534B0001.
      return info && info->defaultId ? MAKELRESULT(info->defaultId, DC_HASDEFID) : 0;
    case DM_SETDEFID:
      return info ? setDefaultId(dialog, info, static_cast<UINT>(wParam)) : FALSE;
    case WM_ACTIVATE:
      if (!info || info->movingFocus) break;
      if (LOWORD(wParam) == WA_INACTIVE) {
        HWND focus = GetFocus();
        // A focus outside the dialog leaves the earlier saved control in place.
        if (IsChild(dialog, focus)) info->savedFocus = focus;
      } else if (HWND target = focusToRestore(dialog, info); target && GetFocus() != target) {
        focusDialogControl(dialog, target);
      }
      return 0;
    case WM_SETFOCUS:
      if (info && info->movingFocus) return 0;
      if (HWND target = focusToRestore(dialog, info)) focusDialogControl(dialog, target);
      return 0;
  }
  return DefWindowProcA(dialog, message, wParam, lParam);
}

}  // namespace

DialogInfo* dialogInfo(HWND dialog) {
  auto it = dialogs().find(dialog.id);
  return it == dialogs().end() ? nullptr : it->second.get();
}

DialogInfo* attachDialogInfo(HWND dialog) {
  auto& slot = dialogs()[dialog.id];
  // A second call finds the slot filled and returns the same record.
  if (!slot) slot = std::make_unique<DialogInfo>();
  return slot.get();
}

void detachDialogInfo(HWND dialog) {
  auto it = dialogs().find(dialog.id);
  if (it == dialogs().end()) return;
  if (it->second->ownsFont) DeleteObject(it->second->font);
  dialogs().erase(it);
}

UINT dialogCode(HWND control, WPARAM key, MSG* msg) {
  if (!control) return 0;
  return static_cast<UINT>(SendMessageA(control, WM_GETDLGCODE, key, reinterpret_cast<LPARAM>(msg)));
}

void showDefaultButton(HWND dialog, HWND focused) {
  DialogInfo* info = dialogInfo(dialog);
  // A null `focused` gives code 0, which is no push button, so the choice falls to defaultId.
  HWND target = isPushButton(dialogCode(focused)) ? focused : HWND();
  if (!target && info && info->defaultId) target = GetDlgItem(dialog, static_cast<int>(info->defaultId));
  for (HWND control : dialogControls(dialog)) {
    UINT code = dialogCode(control);
    if (!isPushButton(code)) continue;
    bool looksDefault = code & DLGC_DEFPUSHBUTTON;
    // Buttons that already look right get no message, which spares them a redraw.
    if (looksDefault != (control == target)) setDefaultLook(control, control == target);
  }
}

void focusDialogControl(HWND dialog, HWND control) {
  UINT code = dialogCode(control);
  DialogInfo* info = dialogInfo(dialog);
  if (info) {
    // Activating the dialog on the way must not move the focus a second time.
    info->savedFocus = control;
    info->movingFocus = true;
  }
  SetFocus(control);
  // Looked up again because handlers run by SetFocus may destroy the dialog and its record,
  // leaving the old pointer dangling.
  if ((info = dialogInfo(dialog))) info->movingFocus = false;
  // A handler may also have sent the focus elsewhere; the selection and default look are then left
  // alone.
  if (GetFocus() != control) return;
  if (code & DLGC_HASSETSEL) SendMessageA(control, EM_SETSEL, 0, -1);
  showDefaultButton(dialog, control);
}

void commandFromKeyboard(HWND dialog, int id, bool post) {
  HWND control = GetDlgItem(dialog, id);
  // An id without a control still sends the command, with a null handle in lParam.
  if (control && !IsWindowEnabled(control)) {
    MessageBeep(0);
    return;
  }
  WPARAM wParam = MAKEWPARAM(id, BN_CLICKED);
  if (post)
    PostMessageA(dialog, WM_COMMAND, wParam, handleParam(control));
  else
    SendMessageA(dialog, WM_COMMAND, wParam, handleParam(control));
}

void registerDialogClass() {
  WNDCLASSA wc{};
  wc.style = CS_DBLCLKS | CS_SAVEBITS | CS_GLOBALCLASS;
  wc.lpfnWndProc = DefDlgProcA;
  // Room for the DWLP_ words, from which callDialogProcedure reads the procedure and its message
  // result.
  wc.cbWndExtra = DLGWINDOWEXTRA;
  wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  wc.lpszClassName = WC_DIALOG;
  RegisterClassA(&wc);
}

}  // namespace qoplat::controls

using namespace qoplat::controls;

namespace {
LRESULT callDialogProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
}

extern "C" {

LRESULT DefDlgProcA(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) attachDialogInfo(dialog);
  if (message == WM_NCDESTROY) {
    // The procedure sees the message with the dialog's record still there.
    struct Detach {
      HWND dialog;
      ~Detach() { detachDialogInfo(dialog); }
    } detach{dialog};
    // The result is computed before `detach` is destroyed, so the record goes last.
    return callDialogProcedure(dialog, message, wParam, lParam);
  }
  return callDialogProcedure(dialog, message, wParam, lParam);
}
}

namespace {

LRESULT callDialogProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  auto proc = reinterpret_cast<DLGPROC>(GetWindowLongPtrA(dialog, DWLP_DLGPROC));
  if (proc) {
    // Cleared first, so a procedure that handles the message without setting a result answers 0,
    // not a leftover value.
    SetWindowLongPtrA(dialog, DWLP_MSGRESULT, 0);
    INT_PTR handled = proc(dialog, message, wParam, lParam);
    if (handled) {
      // The procedure may have destroyed the dialog, and then its extra bytes can no longer be
      // read.
      if (answersDirectly(message) || !IsWindow(dialog)) return handled;
      return GetWindowLongPtrA(dialog, DWLP_MSGRESULT);
    }
    if (!IsWindow(dialog)) return 0;
  }
  return defaultDialogMessage(dialog, message, wParam, lParam);
}

}  // namespace
