// The run time's one modeless "찾기" window. It holds no search logic: it
// collects the text, the match mode, the field and the direction, packs
// them into a find request and sends it to the document window it is bound
// to, whose view searches and moves to the match. It shows only the field
// controls the bound document offers, and remembers the person's choices
// between showings for the rest of the run.
#pragma once

#include <cstdint>

#include "app/modeless.h"
#include "core/cstring.h"
#include "platform/wintypes.h"

// The match modes, in the order of the mode list.
enum : int { FINDMODE_WHOLE = 0, FINDMODE_PART = 1, FINDMODE_START = 2 };

// The longest search text kept and sent, in bytes.
inline constexpr int kFindTextMax = 40;

// What the dialog remembers between showings.
struct cFindDialogState {
  cFindDialogState() = default;
  cFindDialogState(const cFindDialogState&) = delete;
  cFindDialogState& operator=(const cFindDialogState&) = delete;

  HWND dialog{};    // none while closed
  HWND document{};  // the document window searched
  cString text;     // the last search text kept by "닫기"
  int mode = FINDMODE_WHOLE;
  int inField = 0;     // "현재 항목에서" ticked
  int listHidden = 0;  // the field list hidden by its toggle
  cModeless place;
};

// The one state of the process.
cFindDialogState& findDialogState();

// The dialog placed at (x, y) (0, 0: centred at its own size), not yet
// shown, bound to the document (which may be none). Null with the reason in
// the error state.
HWND createFindDialog(HWND owner, int x, int y, HWND document);

extern "C" INT_PTR CALLBACK FindDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
