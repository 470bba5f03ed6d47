/*
 * Runs two modal dialogs and hands an answer back only after an accepted OK. Each entry point sets
 * a file-level pointer before opening its dialog, since the dialog procedure finds its request
 * only there, and puts the previous pointer back afterwards so that a nested run leaves the outer
 * one intact. OK ends a dialog with 1 and Cancel with 0; refused input keeps it open.
 */
#include "shell/selection_dialogs.h"

#include <cstdlib>
#include <string>

#include "core/messages.h"
#include "platform/controls/dialog.h"
#include "platform/controls/edit.h"
#include "platform/window/window.h"
#include "services/message_boxes.h"
#include "shell/dialog_runners.h"
#include "shell/library_objects.h"
#include "shell/resources/dialog_ids.h"
#include "shell/window_placement.h"

namespace {

using namespace qo::dlg;

constexpr int kRangeDigits = 19;      // characters read from each range edit
constexpr int kGroupBufferSize = 500;  // the group text and its NUL

// The range dialog's bounds and answer (one modal dialog runs at a time).
struct RangeRequest {
  const int* bounds;
  int* range;
};
RangeRequest* runningRange = nullptr;

// Empty or non-numeric text reads as 0, and strtol clamps a number too large for long instead of
// wrapping it.
long readNumber(HWND dialog, int id) {
  char text[kRangeDigits + 1] = {};
  GetDlgItemTextA(dialog, id, text, sizeof text);
  return std::strtol(text, nullptr, 10);
}

// With TRUE as the last argument, WM_NEXTDLGCTL takes a window handle and moves the focus to that
// edit.
void refuseRange(HWND dialog, const std::string& message, int focusId) {
  MbOK(dialog, message.c_str());
  SendMessageA(dialog, WM_NEXTDLGCTL, static_cast<WPARAM>(static_cast<uint32_t>(GetDlgItem(dialog, focusId))), TRUE);
}

// OK: the range when it holds, else the first rule it breaks is said.
bool acceptRange(HWND dialog) {
  const long start = readNumber(dialog, kRangeStart);
  const long end = readNumber(dialog, kRangeEnd);
  const int* bounds = runningRange->bounds;
  // Once start <= end holds, one check per bound covers both numbers. With bounds 1 and 50, the
  // entry 10 to 60 passes the first two tests and is refused at the third, with the focus on the
  // end edit.
  if (end < start) {
    refuseRange(dialog, kMsgRangeStartAfterEnd, kRangeStart);
    return false;
  }
  if (start < bounds[0]) {
    refuseRange(dialog, kMsgRangeStartTooSmallHead + std::to_string(bounds[0]) + ".", kRangeStart);
    return false;
  }
  if (end > bounds[1]) {
    refuseRange(dialog, kMsgRangeEndTooLargeHead + std::to_string(bounds[1]) + ".", kRangeEnd);
    return false;
  }
  // Both numbers now lie between two int bounds, so the casts lose nothing.
  runningRange->range[0] = static_cast<int>(start);
  runningRange->range[1] = static_cast<int>(end);
  return true;
}

INT_PTR CALLBACK rangeDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  if (message == WM_INITDIALOG) {
    qoCenterWindow(dialog);
    // TRUE shows the value as signed, so a negative bound survives the cast to UINT.
    SetDlgItemInt(dialog, kRangeStart, static_cast<UINT>(runningRange->bounds[0]), TRUE);
    SetDlgItemInt(dialog, kRangeEnd, static_cast<UINT>(runningRange->bounds[1]), TRUE);
    return TRUE;
  }
  if (message != WM_COMMAND) return FALSE;
  switch (LOWORD(wParam)) {
    case IDOK:
      if (acceptRange(dialog)) EndDialog(dialog, 1);
      return TRUE;
    case IDCANCEL: EndDialog(dialog, 0); return TRUE;
    default: return FALSE;
  }
}

// The group dialog's buffer while it runs.
char* groupBuffer = nullptr;

INT_PTR CALLBACK groupDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  if (message == WM_INITDIALOG) {
    qoCenterWindow(dialog);
    // Typing stops at 499 bytes, which leaves room for the NUL when OK copies the text.
    SendDlgItemMessageA(dialog, kGroupBy, EM_LIMITTEXT, kGroupBufferSize - 1, 0);
    return TRUE;
  }
  if (message != WM_COMMAND) return FALSE;
  switch (LOWORD(wParam)) {
    case IDOK:
      if (GetWindowTextLengthA(GetDlgItem(dialog, kGroupBy)) == 0) return TRUE;
      GetDlgItemTextA(dialog, kGroupBy, groupBuffer, kGroupBufferSize);
      EndDialog(dialog, 1);
      return TRUE;
    case IDCANCEL: EndDialog(dialog, 0); return TRUE;
    default: return FALSE;
  }
}

}  // namespace

extern "C" int DlgGetRange(HWND owner, int bounds[2], int range[2]) {
  if (!bounds || !range) {
    MbOK(owner, kMsgRangeNoBuffer);
    return 0;
  }
  if (bounds[1] < bounds[0]) {
    MbOK(owner, kMsgRangeInvalid);
    return 0;
  }
  RangeRequest request{bounds, range};
  RangeRequest* outer = runningRange;
  runningRange = &request;
  const int result = qoDialogBox(qolObjects().instance, "GETRANGE", owner, rangeDialogProc);
  runningRange = outer;
  return result == 1 ? 1 : 0;
}

int DlgGroupFlds(HWND owner, cTable*, cString& text) {
  std::string buffer(kGroupBufferSize, '\0');
  char* outer = groupBuffer;
  groupBuffer = buffer.data();
  const int result = qoDialogBox(qolObjects().instance, "GROUPFLDS", owner, groupDialogProc);
  groupBuffer = outer;
  if (result != 1) return 0;
  // Assigning through c_str() stops at the first NUL, so the buffer's unused tail stays out of the
  // text.
  text = buffer.c_str();
  return 1;
}
