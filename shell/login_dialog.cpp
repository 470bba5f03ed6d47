// Exercised by tests/shell/login_and_choice_dialogs_test.cpp.
#include "shell/login_dialog.h"

#include "core/messages.h"
#include "core/notification.h"
#include "core/str_functions.h"
#include "platform/controls/button.h"
#include "platform/controls/dialog.h"
#include "platform/controls/edit.h"
#include "platform/window/window.h"
#include "shell/dialog_runners.h"
#include "shell/library_objects.h"
#include "shell/resources/dialog_ids.h"
#include "shell/window_placement.h"

namespace {

using namespace qo::dlg;

// Runs the login box and brings its answer back to the caller's buffers. DlgGetUserID keeps its
// arguments in a LoginRequest on its own stack and points runningLogin at it; the dialog procedure
// and its helpers read them there, so they work only while the box runs. Edits and clicks refresh
// the OK button, and acceptLogin fills the buffers before the box ends with 1.
struct LoginRequest {
  char* id;
  char* password;
  int allowUnregistered;
  int allowCancel;
};
LoginRequest* runningLogin = nullptr;

bool unregisteredTicked(HWND dialog) { return IsDlgButtonChecked(dialog, kUnregisteredUser) == BST_CHECKED; }

void enableLoginOk(HWND dialog) {
  // A password is not required: a ticked box or one character of id is enough.
  EnableWindow(GetDlgItem(dialog, IDOK),
               unregisteredTicked(dialog) || GetWindowTextLengthA(GetDlgItem(dialog, kUserId)) > 0);
}

void startLogin(HWND dialog) {
  if (!runningLogin->allowUnregistered) ShowWindow(GetDlgItem(dialog, kUnregisteredUser), SW_HIDE);
  if (!runningLogin->allowCancel) {
    HWND cancel = GetDlgItem(dialog, IDCANCEL);
    RECT r{};
    GetWindowRect(cancel, &r);
    POINT a{r.left, r.top};
    // GetWindowRect answers in screen coordinates, but a child window is placed in its parent's
    // client coordinates, so the corner is converted. The size needs no conversion.
    ScreenToClient(dialog, &a);
    SetWindowPos(GetDlgItem(dialog, IDOK), HWND(), a.x, a.y, r.right - r.left, r.bottom - r.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    ShowWindow(cancel, SW_HIDE);
  }
  SendDlgItemMessageA(dialog, kUserId, EM_LIMITTEXT, kUserIdMax, 0);
  SendDlgItemMessageA(dialog, kUserPassword, EM_LIMITTEXT, kUserPasswordMax, 0);
  enableLoginOk(dialog);
  qoCenterWindow(dialog);
}

// Ticking empties and locks both fields. Unticking only unlocks them, so the id is still empty and
// OK goes grey until something is typed.
void unregisteredClicked(HWND dialog) {
  bool unregistered = unregisteredTicked(dialog);
  for (int id : {kUserId, kUserPassword}) {
    if (unregistered) SetDlgItemTextA(dialog, id, "");
    SendDlgItemMessageA(dialog, id, EM_SETREADONLY, unregistered, 0);
  }
  enableLoginOk(dialog);
}

bool acceptLogin(HWND dialog) {
  if (unregisteredTicked(dialog)) {
    // Writing the first byte makes both strings empty; the bytes after it keep their old contents.
    runningLogin->id[0] = runningLogin->password[0] = '\0';
    return true;
  }
  char id[kUserIdMax + 1] = {};
  GetDlgItemTextA(dialog, kUserId, id, sizeof id);
  // Answering false keeps the box open, with the caller's buffers still untouched.
  if (!id[0]) return false;
  char password[kUserPasswordMax + 1] = {};
  GetDlgItemTextA(dialog, kUserPassword, password, sizeof password);
  // The sizes count the terminator, so the caller must provide at least 21 bytes for the id and 9
  // for the password.
  strCopyToField(runningLogin->id, kUserIdMax + 1, id);
  strCopyToField(runningLogin->password, kUserPasswordMax + 1, password);
  return true;
}

INT_PTR CALLBACK loginDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  if (message == WM_INITDIALOG) {
    startLogin(dialog);
    return TRUE;
  }
  if (message != WM_COMMAND) return FALSE;
  switch (LOWORD(wParam)) {
    case kUserId:
      enableLoginOk(dialog);
      return TRUE;
    case kUnregisteredUser:
      if (HIWORD(wParam) == BN_CLICKED) unregisteredClicked(dialog);
      return TRUE;
    case IDOK:
      if (acceptLogin(dialog)) EndDialog(dialog, 1);
      return TRUE;
    case IDCANCEL:
      // Escape cannot end a login that may not be cancelled.
      if (runningLogin->allowCancel) EndDialog(dialog, 0);
      return TRUE;
    default: return FALSE;
  }
}

}  // namespace

extern "C" int DlgGetUserID(HWND owner, char* id, char* password, int allowUnregistered, int allowCancel) {
  LoginRequest request{id, password, allowUnregistered, allowCancel};
  // Kept so that a login started while another is running gives the outer one its request back.
  LoginRequest* outer = runningLogin;
  runningLogin = &request;
  qoNotifyComment(HWND(), kMsgLoginComment);
  const int result = qoDialogBox(qolObjects().instance, "GETUSERID", owner, loginDialogProc);
  qoNotifyCommentFree(HWND());
  runningLogin = outer;
  if (owner) SetFocus(owner);
  // Any result other than 1 is reported as 0, so callers see just two answers.
  return result == 1 ? 1 : 0;
}
