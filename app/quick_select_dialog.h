// The modeless "모으기" window: it gathers the records of the document it
// is bound to whose chosen field matches a text, by sending the document a
// quick-selection request (DOC_SELECTQUICK with a cFindRequest); the
// document pushes a selection level with the matches. It follows the active
// document (DOC_TOOLUPDATE) and keeps the text and the match mode between
// showings for the rest of the run.
#pragma once

#include "app/modeless.h"
#include "core/cstring.h"
#include "platform/wintypes.h"

// The text kept and sent, in bytes.
inline constexpr int kQuickSelectTextMax = 40;
// WM_APP + 79 with wParam pointing to "sfind": lParam (a text) becomes the
// dialog's text.
inline constexpr UINT kQuickSelectSetText = 0x804F;

struct cQuickSelectState {
  cQuickSelectState() = default;
  cQuickSelectState(const cQuickSelectState&) = delete;
  cQuickSelectState& operator=(const cQuickSelectState&) = delete;

  HWND dialog{};
  HWND document{};  // the document window whose records are gathered
  cString text;     // kept by "닫기"
  int mode = 1;     // "일부 내용 일치"
  cModeless place;
};

cQuickSelectState& quickSelectState();

// The dialog placed at (x, y) (0, 0: centred), not yet shown, bound to the
// document. Null with the reason in the error state.
HWND createQuickSelectDialog(HWND owner, int x, int y, HWND document);

extern "C" INT_PTR CALLBACK QuickSelectDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
