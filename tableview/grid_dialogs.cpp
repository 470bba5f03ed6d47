// The column-choice dialog "SHOWFLDS" and the row-count dialog "INSERTROW".
#include "tableview/grid_dialogs.h"

#include <cstdlib>
#include <string>
#include <vector>

#include "core/cstring.h"
#include "core/messages.h"
#include "platform/controls/dialog.h"
#include "platform/controls/edit.h"
#include "platform/controls/listbox.h"
#include "platform/window/window.h"
#include "services/message_boxes.h"
#include "shell/dialog_runners.h"
#include "shell/library_objects.h"
#include "shell/resources/dialog_ids.h"
#include "shell/window_placement.h"
#include "storage/tables/table.h"
#include "tableview/column_layout.h"

namespace {

using namespace qo::dlg;

// Seven digits keep the largest answer, 9999999, well within an int.
constexpr int kRowCountDigits = 7;

struct ShowRequest {
  cTable* table;
  cFid* layout;
};
// Hands the request to the dialog procedure. It points into DlgShowFlds' stack frame, so it holds
// only while that call's dialog runs.
ShowRequest* runningShow = nullptr;

void fillColumns(HWND dialog) {
  HWND list = GetDlgItem(dialog, kShownFields);
  cFid* layout = runningShow->layout;
  for (int i = 0; i < layout->count(); ++i) {
    cString name;
    runningShow->table->fldName(layout->fldNo(i), name);
    SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(static_cast<const char*>(name)));
    // Uses the column index as the row index, as acceptColumns does when reading back, so the list
    // must keep the rows in the order they were added.
    SendMessageA(list, LB_SETSEL, layout->isVisible(i) ? TRUE : FALSE, i);
  }
  // Choosing the rows moved the caret and the scroll: the list opens at its top.
  SendMessageA(list, LB_SETTOPINDEX, 0, 0);
  SendMessageA(list, LB_SETCARETINDEX, 0, FALSE);
}

// OK: at least one column chosen, then the layout follows the choice.
bool acceptColumns(HWND dialog) {
  HWND list = GetDlgItem(dialog, kShownFields);
  cFid* layout = runningShow->layout;
  // The whole choice is read before the layout is touched, so refusing an empty one leaves the
  // layout as it was.
  std::vector<int> chosen(static_cast<size_t>(layout->count()));
  int chosenCount = 0;
  for (int i = 0; i < layout->count(); ++i) {
    // LB_GETSEL answers LB_ERR, which is negative, on failure; the > 0 test counts that as not
    // chosen.
    chosen[static_cast<size_t>(i)] = SendMessageA(list, LB_GETSEL, static_cast<WPARAM>(i), 0) > 0;
    chosenCount += chosen[static_cast<size_t>(i)];
  }
  if (!chosenCount) {
    MbOK(dialog, kMsgOneColumnMustShow);
    return false;
  }
  for (int i = 0; i < layout->count(); ++i)
    if (layout->isVisible(i) != chosen[static_cast<size_t>(i)]) layout->Show(i, chosen[static_cast<size_t>(i)]);
  // The old left column may just have been hidden, so the left edge goes to the first shown one;
  // max turns the -1 for "none shown" into 0.
  layout->setLeft(std::max(ciFidFirstShow(layout), 0));
  // The layout may show fewer columns than were chosen: the person is told
  // how many will be seen, and the choice still stands.
  int shown = layout->showCount();
  if (shown < chosenCount) {
    std::string text = std::to_string(chosenCount) + kMsgColumnsChosenTail + std::to_string(shown) + kMsgColumnsSeenTail;
    MbOK(dialog, text.c_str());
  }
  return true;
}

// "모두": all chosen, or none when all were chosen already.
void chooseAllOrNone(HWND dialog) {
  HWND list = GetDlgItem(dialog, kShownFields);
  int n = static_cast<int>(SendMessageA(list, LB_GETCOUNT, 0, 0));
  bool all = true;
  // Stops at the first unchosen row, since one is enough to make the button choose everything.
  for (int i = 0; i < n && all; ++i) all = SendMessageA(list, LB_GETSEL, static_cast<WPARAM>(i), 0) > 0;
  // An index of -1 applies the selection to every row at once.
  SendMessageA(list, LB_SETSEL, all ? FALSE : TRUE, -1);
}

INT_PTR CALLBACK showColumnsProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  if (message == WM_INITDIALOG) {
    qoCenterWindow(dialog);
    fillColumns(dialog);
    return TRUE;
  }
  if (message != WM_COMMAND) return FALSE;
  switch (LOWORD(wParam)) {
    case IDOK:
      // A refused choice skips EndDialog, so the dialog stays open for another try.
      if (acceptColumns(dialog)) EndDialog(dialog, 1);
      return TRUE;
    case IDCANCEL: EndDialog(dialog, 0); return TRUE;
    case kShowAllFields: chooseAllOrNone(dialog); return TRUE;
    default: return FALSE;
  }
}

// Points at DlgInsertRow's local count while its dialog runs; only OK writes to it.
int* rowCountAnswer = nullptr;

INT_PTR CALLBACK rowCountProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  if (message == WM_INITDIALOG) {
    qoCenterWindow(dialog);
    SendDlgItemMessageA(dialog, kInsertRowCount, EM_LIMITTEXT, kRowCountDigits, 0);
    SetFocus(GetDlgItem(dialog, kInsertRowCount));
    return FALSE;  // the focus is set
  }
  if (message != WM_COMMAND) return FALSE;
  switch (LOWORD(wParam)) {
    case IDOK: {
      // Room for the seven digits and the terminating null, with one byte to spare; zeroed, so an
      // empty field reads as 0.
      char text[kRowCountDigits + 2] = {};
      GetDlgItemTextA(dialog, kInsertRowCount, text, sizeof text);
      *rowCountAnswer = std::atoi(text);
      EndDialog(dialog, 1);
      return TRUE;
    }
    case IDCANCEL: EndDialog(dialog, 0); return TRUE;
    default: return FALSE;
  }
}

}  // namespace

int DlgShowFlds(HWND owner, cTable* table, cFid* layout) {
  if (!table || !layout) return 0;
  ShowRequest request{table, layout};
  // The previous request is put back after the dialog closes, so a nested call doesn't leave the
  // outer dialog with a dead pointer.
  ShowRequest* outer = runningShow;
  runningShow = &request;
  int result = qoDialogBox(qolObjects().instance, "SHOWFLDS", owner, showColumnsProc);
  runningShow = outer;
  return result == 1 ? 1 : 0;
}

// An empty field or a typed 0 confirmed with OK also returns 0, so callers can't tell it from a
// cancel.
int DlgInsertRow(HWND owner) {
  int count = 0;
  int* outer = rowCountAnswer;
  rowCountAnswer = &count;
  int result = qoDialogBox(qolObjects().instance, "INSERTROW", owner, rowCountProc);
  rowCountAnswer = outer;
  // Gives the keyboard back to the owner after OK and Cancel alike.
  if (owner) SetFocus(owner);
  return result == 1 ? count : 0;
}
