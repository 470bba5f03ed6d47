// The choice among several addresses a postal search found ("FINDPOST"):
// the text searched for above a sorted list of the matches, the first line
// selected; OK or a double click takes the selected line's match.
// Exercised by tests/exchange/postal_search_test.cpp.
#include "core/linked_list.h"
#include "exchange/postal_search.h"
#include "platform/controls/dialog.h"
#include "platform/controls/listbox.h"
#include "platform/window/window.h"
#include "shell/dialog_runners.h"
#include "shell/library_objects.h"
#include "shell/resources/dialog_ids.h"

using namespace qo::dlg;

namespace {

struct PostChoice {
  const char* text;
  cLL* matches;
};

void fillMatchList(HWND dialog, const PostChoice& choice) {
  HWND list = GetDlgItem(dialog, kPostMatches);
  for (int i = 0; i < choice.matches->count(); ++i) {
    cString line = zipMatchLine(*static_cast<cZipMatch*>(choice.matches->data(i)));
    LRESULT at = SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line.data()));
    if (at >= 0) SendMessageA(list, LB_SETITEMDATA, static_cast<WPARAM>(at), i);
  }
  SendMessageA(list, LB_SETCURSEL, 0, 0);
  SetFocus(list);
}

// Ends the dialog with the selected line's match (its index + 1).
void takeSelected(HWND dialog) {
  HWND list = GetDlgItem(dialog, kPostMatches);
  LRESULT selected = SendMessageA(list, LB_GETCURSEL, 0, 0);
  if (selected < 0) return;
  LRESULT index = SendMessageA(list, LB_GETITEMDATA, static_cast<WPARAM>(selected), 0);
  EndDialog(dialog, index + 1);
}

INT_PTR CALLBACK postChoiceProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG: {
      const PostChoice& choice = *reinterpret_cast<const PostChoice*>(lParam);
      SetDlgItemTextA(dialog, kPostAddress, choice.text);
      fillMatchList(dialog, choice);
      return FALSE;  // the list has the focus
    }
    case WM_COMMAND:
      if (LOWORD(wParam) == IDOK || (LOWORD(wParam) == kPostMatches && HIWORD(wParam) == LBN_DBLCLK)) {
        takeSelected(dialog);
        return TRUE;
      }
      if (LOWORD(wParam) == IDCANCEL) {
        EndDialog(dialog, 0);
        return TRUE;
      }
      return FALSE;
    default:
      return FALSE;
  }
}

}  // namespace

int zipChooseMatch(HWND owner, const char* text, cLL* matches) {
  PostChoice choice{text, matches};
  int result = qoDialogBoxParam(qolObjects().instance, "FINDPOST", owner, postChoiceProc,
                                reinterpret_cast<LPARAM>(&choice));
  return result > 0 ? result - 1 : -1;
}
