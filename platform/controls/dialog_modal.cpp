// A modal dialog's own message loop and EndDialog: the owner is disabled
// while the dialog runs, the owner hears WM_ENTERIDLE whenever the loop
// waits, and the dialog is destroyed after its procedure called EndDialog.
// Exercised by tests/platform/dialog_test.cpp.
#include <cstdio>

#include "platform/controls/dialog_state.h"
#include "platform/system/last_error.h"
#include "platform/window/message_queue.h"

namespace qoplat::controls {
namespace {

void enableOwnerAgain(DialogInfo* info) {
  HWND owner = info->disabledOwner;
  info->disabledOwner = HWND();
  if (owner && IsWindow(owner)) EnableWindow(owner, TRUE);
}

}  // namespace

INT_PTR runModalDialog(HWND dialog) {
  DialogInfo* info = dialogInfo(dialog);
  if (!info) return -1;
  HWND owner = GetWindow(dialog, GW_OWNER);
  if (owner && IsWindowEnabled(owner) && !info->ended) {
    EnableWindow(owner, FALSE);
    info->disabledOwner = owner;
  }
  bool idleMessages = !(GetWindowLongPtrA(dialog, GWL_STYLE) & DS_NOIDLEMSG);
  if (!info->ended && !IsWindowVisible(dialog)) ShowWindow(dialog, SW_SHOWNORMAL);
  bool idleTold = false;
  while ((info = dialogInfo(dialog)) && !info->ended) {
    // The owner hears once each time the loop is about to wait.
    if (!idleTold && !win::queueHasWork()) {
      idleTold = true;
      if (idleMessages && owner && IsWindow(owner))
        SendMessageA(owner, WM_ENTERIDLE, MSGF_DIALOGBOX, static_cast<LPARAM>(static_cast<uint32_t>(dialog)));
      continue;
    }
    MSG msg;
    if (!PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (!WaitMessage()) {
        // A scripted step run while waiting may have ended the dialog: its
        // result stands.
        info = dialogInfo(dialog);
        if (!info || info->ended) continue;
        // Nothing can ever arrive (no display, nothing queued): rather than
        // hang, the dialog ends as cancelled.
        std::fprintf(stderr, "DialogBox: no input source; the dialog ends as cancelled\n");
        EndDialog(dialog, IDCANCEL);
      }
      continue;
    }
    idleTold = false;
    if (msg.message == WM_QUIT) {
      // The quit is for the program's own loop: put it back and leave.
      PostQuitMessage(static_cast<int>(msg.wParam));
      EndDialog(dialog, 0);
      break;
    }
    if (!IsDialogMessageA(dialog, &msg)) {
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    }
  }
  if (!(info = dialogInfo(dialog))) return -1;  // destroyed under the loop
  INT_PTR result = info->result;
  enableOwnerAgain(info);
  DestroyWindow(dialog);
  return result;
}

}  // namespace qoplat::controls

using namespace qoplat::controls;

extern "C" {

BOOL EndDialog(HWND dialog, INT_PTR result) {
  DialogInfo* info = dialogInfo(dialog);
  if (!info) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  info->ended = true;
  info->result = result;
  // The owner comes back before the dialog goes, so that it is activated.
  enableOwnerAgain(info);
  ShowWindow(dialog, SW_HIDE);
  return TRUE;
}
}
