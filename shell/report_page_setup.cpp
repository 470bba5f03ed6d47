// Exercised by tests/shell/print_functions_test.cpp.
#include "shell/report_page_setup.h"

#include <algorithm>

#include "platform/controls/dialog.h"
#include "platform/controls/up_down.h"
#include "platform/window/window.h"
#include "shell/print_functions.h"
#include "shell/resources/dialog_ids.h"
#include "shell/window_placement.h"

namespace {

using namespace qo::dlg;

// A margin's edit and where the choice keeps it, in the spins' order.
struct MarginEdit {
  int id;
  int ReportMarginChoice::*value;
};
// The dialog procedure both fills and reads the edits through this table.
constexpr MarginEdit kMarginEdits[] = {{kReportTop, &ReportMarginChoice::top},
                                       {kReportBottom, &ReportMarginChoice::bottom},
                                       {kReportLeft, &ReportMarginChoice::left},
                                       {kReportRight, &ReportMarginChoice::right}};
constexpr int kMostMargin = 500;

// Writes a value when it differs; true when it did.
bool update(int16_t* kept, long value) {
  // Clamped before the cast, so 40000 becomes 32767 instead of wrapping to a negative value.
  auto chosen = static_cast<int16_t>(std::clamp<long>(value, INT16_MIN, INT16_MAX));
  if (*kept == chosen) return false;
  *kept = chosen;
  return true;
}

}  // namespace

bool reportPageSetup(HWND owner, ReportPageValues* values) {
  // The dialog works on copies, so a cancel leaves the caller's values untouched.
  int16_t orientation = values->orientation, paperSize = values->paperSize;
  int16_t paperLength = values->paperLength, paperWidth = values->paperWidth;
  // The dialog measures margins in hundredths of a millimetre.
  RECT margins{values->marginLeft * 10, values->marginTop * 10, values->marginRight * 10, values->marginBottom * 10};
  // The empty name selects the default printer, or the page without a printer when none is set up.
  if (!prPageSetup(owner, "", &orientation, &paperSize, &paperLength, &paperWidth, &margins)) return false;
  bool changed = false;
  // The |= runs every update; a short-circuiting || would skip those after the first change.
  changed |= update(&values->orientation, orientation);
  changed |= update(&values->paperSize, paperSize);
  changed |= update(&values->paperLength, paperLength);
  changed |= update(&values->paperWidth, paperWidth);
  // The division drops the last digit: 1234 hundredths become 123 tenths. A margin left alone
  // comes back exactly, 100 to 1000 to 100, and counts as unchanged.
  changed |= update(&values->marginLeft, margins.left / 10);
  changed |= update(&values->marginTop, margins.top / 10);
  changed |= update(&values->marginRight, margins.right / 10);
  changed |= update(&values->marginBottom, margins.bottom / 10);
  // False thus means either not confirmed or confirmed without a change.
  return changed;
}

// One choice for the whole process: the dialog opens with what was last confirmed.
ReportMarginChoice& reportMarginChoice() {
  static ReportMarginChoice choice;
  return choice;
}

extern "C" INT_PTR CALLBACK DlgSetPrintReportProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  ReportMarginChoice& choice = reportMarginChoice();
  if (message == WM_INITDIALOG) {
    // The four spins must have consecutive ids from kPrintFirstSpin. UDM_SETRANGE takes the upper
    // limit in the low word.
    for (int spin = 0; spin < 4; ++spin)
      SendDlgItemMessageA(dialog, kPrintFirstSpin + spin, UDM_SETRANGE, 0, MAKELONG(kMostMargin, 0));
    for (const MarginEdit& e : kMarginEdits) SetDlgItemInt(dialog, e.id, static_cast<UINT>(choice.*e.value), TRUE);
    CheckDlgButton(dialog, kReportLandscape, choice.landscape ? BST_CHECKED : BST_UNCHECKED);
    qoCenterWindow(dialog);
    return TRUE;
  }
  if (message != WM_COMMAND) return FALSE;
  switch (LOWORD(wParam)) {
    case IDOK:
      // The choice is written only here, so a cancel keeps the earlier one. Text that is no number
      // reads as 0, and a negative margin is raised to 0.
      for (const MarginEdit& e : kMarginEdits)
        choice.*e.value = std::max(0, static_cast<int>(GetDlgItemInt(dialog, e.id, nullptr, TRUE)));
      choice.landscape = IsDlgButtonChecked(dialog, kReportLandscape) == BST_CHECKED;
      EndDialog(dialog, 1);
      return TRUE;
    case IDCANCEL: EndDialog(dialog, 0); return TRUE;
  }
  return FALSE;
}
