// Exercised by tests/shell/login_and_choice_dialogs_test.cpp.
#include "shell/dictionary_name_dialog.h"

#include <cstdint>
#include <cstring>
#include <string>

#include "core/error_state.h"
#include "core/messages.h"
#include "core/str_functions.h"
#include "platform/controls/dialog.h"
#include "platform/controls/listbox.h"
#include "platform/window/window.h"
#include "services/message_boxes.h"
#include "shell/dialog_runners.h"
#include "shell/library_objects.h"
#include "shell/resources/dialog_ids.h"
#include "shell/window_placement.h"
#include "storage/dictionary/dic_info.h"
#include "storage/dictionary/dictionary.h"

namespace {

using namespace qo::dlg;

// The arguments of one DlgSelDicName call, borrowed from its caller for as long as the dialog
// runs.
struct DicNameRequest {
  const char* caption;
  const char* tablePath;
  uint16_t kind;
  char* name;
  const char* openName;
};
// Set around the modal run by DlgSelDicName, since the dialog procedure receives no initial
// parameter.
DicNameRequest* runningDicName = nullptr;

// The list refilled from the dictionary; the number of names.
int fillDicNames(HWND dialog) {
  HWND list = GetDlgItem(dialog, kDicNames);
  SendMessageA(list, LB_RESETCONTENT, 0, 0);
  cDicInfo items;
  int count = items.getList(runningDicName->tablePath, runningDicName->kind);
  for (int i = 0; i < count; ++i) {
    // A stored name may fill all DICINFO_NAME_SIZE bytes without a terminator; the extra zeroed
    // byte ends the string.
    char itemName[DICINFO_NAME_SIZE + 1] = {};
    std::memcpy(itemName, items.item(i)->name, DICINFO_NAME_SIZE);
    SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(itemName));
  }
  return count > 0 ? count : 0;
}

int chosenRow(HWND dialog) { return static_cast<int>(SendDlgItemMessageA(dialog, kDicNames, LB_GETCURSEL, 0, 0)); }

void enableDelete(HWND dialog) { EnableWindow(GetDlgItem(dialog, kDicDelete), chosenRow(dialog) >= 0); }

std::string rowText(HWND dialog, int row) {
  char text[DICINFO_NAME_SIZE + 1] = {};
  // A text too long for the buffer is not fetched, and the row then reads as an empty string.
  if (SendDlgItemMessageA(dialog, kDicNames, LB_GETTEXTLEN, static_cast<WPARAM>(row), 0) <= DICINFO_NAME_SIZE)
    SendDlgItemMessageA(dialog, kDicNames, LB_GETTEXT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(text));
  return text;
}

void deleteChosen(HWND dialog) {
  int row = chosenRow(dialog);
  if (row < 0) return;
  std::string chosen = rowText(dialog, row);
  const char* open = runningDicName->openName;
  // The name of the open item is refused before the dictionary is touched. A null openName means
  // no item is protected.
  if (open && chosen == open) {
    MbError(dialog, kMsgDicDeleteOpen);
    return;
  }
  if (!dicxDeleteData(runningDicName->tablePath, chosen.c_str(), runningDicName->kind)) qoErrorShow(dialog);
  // The list is read again even after a failed deletion, so it shows what the dictionary really
  // holds. The selection stays at the same position or moves to the new last row: deleting row 2
  // of three leaves two names and selects row 1.
  int count = fillDicNames(dialog);
  if (count > 0) SendDlgItemMessageA(dialog, kDicNames, LB_SETCURSEL, static_cast<WPARAM>(row < count ? row : count - 1), 0);
  enableDelete(dialog);
}

// Copies the selected name to the caller's buffer, which must hold DICINFO_NAME_SIZE + 1 bytes.
// False means no row is selected, and the dialog then stays open.
bool chooseRow(HWND dialog) {
  int row = chosenRow(dialog);
  if (row < 0) return false;
  strCopyToField(runningDicName->name, DICINFO_NAME_SIZE + 1, rowText(dialog, row).c_str());
  return true;
}

INT_PTR CALLBACK dicNameDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  if (message == WM_INITDIALOG) {
    SetWindowTextA(dialog, runningDicName->caption ? runningDicName->caption : "");
    if (fillDicNames(dialog) == 0) {
      // An empty list ends the dialog with the same code as the button for a new item.
      EndDialog(dialog, 2);
      return TRUE;
    }
    enableDelete(dialog);
    qoCenterWindow(dialog);
    return TRUE;
  }
  if (message != WM_COMMAND) return FALSE;
  switch (LOWORD(wParam)) {
    case kDicNames:
      // Delete follows the selection, so it is enabled only while there is a row to act on.
      if (HIWORD(wParam) == LBN_SELCHANGE) enableDelete(dialog);
      if (HIWORD(wParam) == LBN_DBLCLK && chooseRow(dialog)) EndDialog(dialog, 1);
      return TRUE;
    case IDOK:
      if (chooseRow(dialog)) EndDialog(dialog, 1);
      return TRUE;
    case kDicNew: EndDialog(dialog, 2); return TRUE;
    case kDicDelete: deleteChosen(dialog); return TRUE;
    case IDCANCEL: EndDialog(dialog, 0); return TRUE;
    default: return FALSE;
  }
}

}  // namespace

extern "C" int DlgSelDicName(HWND owner, const char* caption, const char* tablePath, int kind, char* name,
                             const char* openName) {
  // With nothing to choose from the dialog is not shown.
  cDicInfo items;
  // Asked before the dialog is started, so no modal notifications are sent for an empty
  // dictionary. A negative count is treated like an empty one.
  if (items.getList(tablePath, static_cast<uint16_t>(kind)) <= 0) return 2;
  DicNameRequest request{caption, tablePath, static_cast<uint16_t>(kind), name, openName};
  // Saved and restored so that a nested call does not leave the outer dialog pointing at a
  // finished request.
  DicNameRequest* outer = runningDicName;
  runningDicName = &request;
  const int result = qoDialogBox(qolObjects().instance, "SELECT_DIC", owner, dicNameDialogProc);
  runningDicName = outer;
  if (owner) SetFocus(owner);
  // Only a choice and a request for a new item pass through; cancelling and a dialog that cannot
  // be made, -1, both become 0.
  return result == 1 || result == 2 ? result : 0;
}
