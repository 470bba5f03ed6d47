/*
 * Runs a modal dialog of four check boxes and hands the choice back as a bit mask. DlgGetDiagFlags
 * starts it, DlgRepairProc handles its messages, and the mask from checkedBits travels out as the
 * dialog's end code. Because 0 already means cancelled, the dialog cannot be confirmed with
 * nothing checked.
 */
#include "shell/diag_dialog.h"

#include "platform/controls/button.h"
#include "platform/controls/dialog.h"
#include "platform/window/window.h"
#include "shell/dialog_runners.h"
#include "shell/library_objects.h"
#include "shell/resources/dialog_ids.h"
#include "shell/window_placement.h"

using namespace qo::dlg;

namespace {

struct Box {
  int id, bit;
};
constexpr Box kBoxes[] = {
    {kDiagCheckTable, 1}, {kDiagRebuildIndexes, 2}, {kDiagCompactDic, 4}, {kDiagCompactBlobs, 8}};

// Table file and dictionary checked, for example, give 1 | 4 = 5; the state at opening gives 1 | 2
// = 3.
int checkedBits(HWND dialog) {
  int bits = 0;
  for (const Box& box : kBoxes)
    if (IsDlgButtonChecked(dialog, box.id) == BST_CHECKED) bits |= box.bit;
  return bits;
}

}  // namespace

extern "C" {

INT_PTR CALLBACK DlgRepairProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  switch (message) {
    case WM_INITDIALOG:
      CheckDlgButton(dialog, kDiagCheckTable, BST_CHECKED);
      CheckDlgButton(dialog, kDiagRebuildIndexes, BST_CHECKED);
      CheckDlgButton(dialog, kDiagCompactDic, BST_UNCHECKED);
      CheckDlgButton(dialog, kDiagCompactBlobs, BST_UNCHECKED);
      qoCenterWindow(dialog);
      return TRUE;
    case WM_COMMAND: {
      int id = LOWORD(wParam);
      if (id == IDOK) {
        int bits = checkedBits(dialog);
        if (bits) EndDialog(dialog, bits);
        return TRUE;
      }
      if (id == IDCANCEL) {
        EndDialog(dialog, 0);
        return TRUE;
      }
      for (const Box& box : kBoxes)
        if (id == box.id) EnableWindow(GetDlgItem(dialog, IDOK), checkedBits(dialog) != 0);
      return TRUE;
    }
    default:
      return FALSE;
  }
}

int DlgGetDiagFlags(HWND owner) {
  int result = qoDialogBoxParam(qolObjects().instance, "DIAGFILE", owner, DlgRepairProc, 0);
  // A dialog that cannot be made ends with -1, which would read as all bits set, so it becomes 0.
  return result > 0 ? result : 0;
}
}
