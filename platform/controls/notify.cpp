// Exercised by tests/platform/up_down_test.cpp.
// Exercised by tests/platform/tab_control_test.cpp.
#include "platform/controls/notify.h"

#include "platform/window/window.h"

namespace qoplat::controls {

// The record is filled before the parent check, so even a parentless control's caller gets it
// complete. SendMessage is synchronous, so the parent may write answers into the record.
LRESULT sendNotify(HWND control, UINT code, NMHDR& record) {
  record.hwndFrom = control;
  record.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID(control));
  record.code = code;
  HWND parent = GetParent(control);
  if (!parent) return 0;
  return SendMessageA(parent, WM_NOTIFY, static_cast<WPARAM>(record.idFrom), reinterpret_cast<LPARAM>(&record));
}

}  // namespace qoplat::controls
