// Exercised by tests/platform/dialog_test.cpp.
#include "platform/dialogs/dialog_layout.h"

#include "platform/ui/common_dialog_error.h"
#include "platform/window/owner_placement.h"
#include "platform/window/system_metrics.h"

namespace qoplat::dialogs {

// Gives the common dialogs their shared frame and endings: a template in one font, placement over
// the owner, a modal run, and the close on OK or Cancel. A dialog that could not be made and a
// refused record both leave their reason in the extended error, where the caller looks after
// FALSE.
controls::DialogTemplate commonTemplate(const char* caption, short cx, short cy) {
  controls::DialogTemplate t;
  t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT | DS_3DLOOK;
  t.cx = cx;
  t.cy = cy;
  t.caption = caption ? caption : "";
  t.pointSize = 9;
  t.face = "굴림";
  return t;
}

void centreDialog(HWND dialog) {
  RECT r{};
  GetWindowRect(dialog, &r);
  const POINT at = placeOverOwner(GetWindow(dialog, GW_OWNER), r.right - r.left, r.bottom - r.top);
  SetWindowPos(dialog, HWND(), at.x, at.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

INT_PTR runOwnDialog(const std::vector<unsigned char>& bytes, HWND owner, DLGPROC proc, void* state) {
  INT_PTR answer = DialogBoxIndirectParamA(nullptr, bytes.data(), owner, proc, reinterpret_cast<LPARAM>(state));
  // -1 is the system's own sign that no dialog was made, so a dialog procedure must not end with
  // it for another reason.
  if (answer == -1) setCommDlgExtendedError(CDERR_DIALOGFAILURE);
  return answer;
}

BOOL refuseRecord() {
  setCommDlgExtendedError(CDERR_STRUCTSIZE);
  return FALSE;
}

bool endOnOkOrCancel(HWND dialog, WPARAM wParam) {
  int id = LOWORD(wParam);
  if (id != IDOK && id != IDCANCEL) return false;
  EndDialog(dialog, id);
  return true;
}

}  // namespace qoplat::dialogs
