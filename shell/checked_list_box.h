// cCheckedListBox: the painter of an owner-drawn check list inside a
// dialog. Each item shows a tick in a column of its own while it is
// selected, and its text to the right; the dialog procedure hands it the
// owner-draw messages.
#pragma once

#include <cstdint>

#include "core/memory.h"
#include "platform/wintypes.h"

class cCheckedListBox : public cBase {
 public:
  cCheckedListBox() = default;

  // Answers WM_MEASUREITEM and WM_DRAWITEM of an owner-drawn list box and
  // returns 1 for them; 0 for every other message.
  long DlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

  // The width of the tick column: the item height once an item was
  // measured, 0 before.
  int checkWidth() const { return checkColumn; }

 private:
  int32_t checkColumn = 0;
};
