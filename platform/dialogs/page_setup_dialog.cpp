// PageSetupDlg: paper, orientation and margins of a printer; the records
// and the paper's size handed back in the units the caller asked for.
// Exercised by tests/platform/choice_dialogs_test.cpp.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/controls/combobox.h"
#include "platform/dialogs/dialog_layout.h"
#include "platform/dialogs/dialog_watch.h"
#include "platform/dialogs/printer_records.h"

namespace qoplat::dialogs {
namespace {

using controls::dialogItem;

constexpr int kPaperList = 0x0471;  // cmb2
// The two radio ids are consecutive because CheckRadioButton() takes them as a range.
constexpr int kPortrait = 0x0420;   // rad1
constexpr int kLandscape = 0x0421;  // rad2
// The index into this array is also the index margin() takes, so the order of the two must stay
// the same.
constexpr int kMarginIds[4] = {0x0483, 0x0484, 0x0485, 0x0486};  // left, top, right, bottom: edt4 to edt7

struct PaperChoice {
  int code;
  const char* name;
};
// Each DMPAPER code travels with its list entry as item data, so rows can be added or reordered
// without touching fill() or read().
constexpr PaperChoice kPapers[] = {
    {DMPAPER_A4, "A4 (210 x 297 mm)"},       {DMPAPER_A3, "A3 (297 x 420 mm)"},
    {DMPAPER_A5, "A5 (148 x 210 mm)"},       {DMPAPER_B4, "B4 (257 x 364 mm)"},
    {DMPAPER_B5, "B5 (182 x 257 mm)"},       {DMPAPER_LETTER, "Letter (8.5 x 11 in)"},
    {DMPAPER_LEGAL, "Legal (8.5 x 14 in)"},  {DMPAPER_EXECUTIVE, "Executive (7.25 x 10.5 in)"},
};

// The state of one call. Margins are kept directly in the caller's psd->rtMargin, while paper and
// orientation stay in settings until finish() writes them out.
struct PageSetup {
  PAGESETUPDLGA* psd;
  print::PrinterSettings settings;
  bool metric;  // hundredths of millimetres, else thousandths of inches
};

// Tenths of a millimetre in the caller's units.
LONG toUnits(const PageSetup& s, int tenthsOfMm) {
  // An A4 width of 2100 tenths gives 21000 hundredths of a millimetre, or 2100 * 1000 / 254 = 8268
  // thousandths of an inch after rounding.
  return s.metric ? tenthsOfMm * 10 : static_cast<LONG>(std::lround(tenthsOfMm * 1000 / 254.0));
}

std::vector<unsigned char> pageSetupTemplate() {
  controls::DialogTemplateWriter w(commonTemplate("페이지 설정", 220, 132));
  w.add(dialogItem(nullptr, 0x82, "크기(&Z):", static_cast<DWORD>(-1), 0, 12, 18, 36, 9));
  w.add(dialogItem(nullptr, 0x85, "", kPaperList, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, 50, 16, 160, 90));
  w.add(dialogItem(nullptr, 0x80, "세로(&O)", kPortrait, BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, 12, 50, 60, 10));
  // Without WS_GROUP this button stays in the group of the one before, so that choosing one clears
  // the other.
  w.add(dialogItem(nullptr, 0x80, "가로(&A)", kLandscape, BS_AUTORADIOBUTTON, 12, 64, 60, 10));
  const char* labels[4] = {"왼쪽(&L):", "위쪽(&T):", "오른쪽(&R):", "아래쪽(&B):"};
  for (int i = 0; i < 4; ++i) {
    // Lays the four fields out in two columns and two rows: left and top in the first row, right
    // and bottom in the second.
    short x = static_cast<short>(i % 2 ? 150 : 84), y = static_cast<short>(i < 2 ? 50 : 66);
    w.add(dialogItem(nullptr, 0x82, labels[i], static_cast<DWORD>(-1), 0, x, static_cast<short>(y + 2), 36, 9));
    // The first field starts a new group, which also ends that of the radio buttons.
    w.add(dialogItem(nullptr, 0x81, "", static_cast<DWORD>(kMarginIds[i]), WS_BORDER | WS_TABSTOP | (i ? 0 : WS_GROUP),
                     static_cast<short>(x + 36), y, 26, 12));
  }
  w.add(dialogItem(nullptr, 0x80, "확인", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, 106, 112, 50, 14));
  w.add(dialogItem(nullptr, 0x80, "취소", IDCANCEL, BS_PUSHBUTTON | WS_TABSTOP, 162, 112, 50, 14));
  // Group boxes last: below the controls they frame, which take the clicks.
  w.add(dialogItem(nullptr, 0x80, "용지", static_cast<DWORD>(-1), BS_GROUPBOX, 6, 4, 208, 32));
  w.add(dialogItem(nullptr, 0x80, "방향", static_cast<DWORD>(-1), BS_GROUPBOX, 6, 40, 70, 64));
  w.add(dialogItem(nullptr, 0x80, "여백(mm)", static_cast<DWORD>(-1), BS_GROUPBOX, 80, 40, 134, 64));
  return w.bytes();
}

// Gives a reference, so the same call serves to read a margin in fill() and to set it in read().
LONG& margin(RECT& r, int i) { return i == 0 ? r.left : i == 1 ? r.top : i == 2 ? r.right : r.bottom; }

void fill(HWND d, PageSetup& s) {
  for (const PaperChoice& p : kPapers) {
    LRESULT at = SendDlgItemMessageA(d, kPaperList, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(p.name));
    SendDlgItemMessageA(d, kPaperList, CB_SETITEMDATA, static_cast<WPARAM>(at), p.code);
    // A paper that is not in the table leaves the list without a selection, and read() then keeps
    // the size from the settings.
    if (p.code == s.settings.paperSize) SendDlgItemMessageA(d, kPaperList, CB_SETCURSEL, static_cast<WPARAM>(at), 0);
  }
  CheckRadioButton(d, kPortrait, kLandscape, s.settings.orientation == DMORIENT_LANDSCAPE ? kLandscape : kPortrait);
  for (int i = 0; i < 4; ++i) {
    // The fields show millimetres whatever the caller's unit: 2540 hundredths of a millimetre and
    // 1000 thousandths of an inch both show as 25.4.
    double mm = s.metric ? margin(s.psd->rtMargin, i) / 100.0 : margin(s.psd->rtMargin, i) * 25.4 / 1000;
    char text[32];
    // Rounded to one decimal, and %g drops a trailing zero, so 20 mm shows as "20".
    std::snprintf(text, sizeof text, "%g", std::round(mm * 10) / 10);
    SetDlgItemTextA(d, kMarginIds[i], text);
  }
  // The disable flags only stop the user from changing a control. It still shows its value, and
  // read() still collects it.
  if (s.psd->Flags & PSD_DISABLEMARGINS)
    for (int id : kMarginIds) EnableWindow(GetDlgItem(d, id), FALSE);
  if (s.psd->Flags & PSD_DISABLEORIENTATION) {
    EnableWindow(GetDlgItem(d, kPortrait), FALSE);
    EnableWindow(GetDlgItem(d, kLandscape), FALSE);
  }
  if (s.psd->Flags & PSD_DISABLEPAPER) EnableWindow(GetDlgItem(d, kPaperList), FALSE);
  centreDialog(d);
}

void read(HWND d, PageSetup& s) {
  LRESULT at = SendDlgItemMessageA(d, kPaperList, CB_GETCURSEL, 0, 0);
  if (at >= 0) s.settings.paperSize = static_cast<int>(SendDlgItemMessageA(d, kPaperList, CB_GETITEMDATA, static_cast<WPARAM>(at), 0));
  s.settings.orientation = IsDlgButtonChecked(d, kLandscape) ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT;
  for (int i = 0; i < 4; ++i) {
    char text[32] = "";
    GetDlgItemTextA(d, kMarginIds[i], text, sizeof text);
    // Text that is not a number counts as 0, and a negative margin is raised to 0.
    double mm = std::max(0.0, std::strtod(text, nullptr));
    // Back into the caller's unit: 25.4 mm becomes 2540 or 1000.
    margin(s.psd->rtMargin, i) = static_cast<LONG>(std::lround(s.metric ? mm * 100 : mm * 1000 / 25.4));
  }
}

INT_PTR CALLBACK pageSetupProc(HWND d, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* s = reinterpret_cast<PageSetup*>(GetWindowLongPtrA(d, DWLP_USER));
  if (message == WM_INITDIALOG) {
    SetWindowLongPtrA(d, DWLP_USER, lParam);
    fill(d, *reinterpret_cast<PageSetup*>(lParam));
    return TRUE;
  }
  if (message == WM_COMMAND && s) {
    // The fields are read while the dialog is still open, before endOnOkOrCancel() closes it.
    // Cancel skips this, so edited margins never reach the record.
    if (LOWORD(wParam) == IDOK) read(d, *s);
    return endOnOkOrCancel(d, wParam);
  }
  return FALSE;
}

// The common ending for OK, for a watcher's Confirm and for PSD_RETURNDEFAULT, so that all of them
// hand back the paper size and the printer records alike.
BOOL finish(PageSetup& s) {
  PAGESETUPDLGA* psd = s.psd;
  int width, length;
  print::paperSizeOf(s.settings, &width, &length);
  // The size is looked up for upright paper, so landscape swaps the sides: A4 is handed back as
  // 29700 by 21000 in metric units.
  if (s.settings.orientation == DMORIENT_LANDSCAPE) std::swap(width, length);
  psd->ptPaperSize = POINT{toUnits(s, width), toUnits(s, length)};
  // Tells the caller which unit the sizes are in, even when it asked for none.
  psd->Flags |= s.metric ? PSD_INHUNDREDTHSOFMILLIMETERS : PSD_INTHOUSANDTHSOFINCHES;
  writePrinterRecords(s.settings, &psd->hDevNames, &psd->hDevMode);
  return TRUE;
}

}  // namespace
}  // namespace qoplat::dialogs

using namespace qoplat::dialogs;

extern "C" {

BOOL PageSetupDlgA(PAGESETUPDLGA* psd) {
  if (!psd || psd->lStructSize < sizeof(PAGESETUPDLGA)) return refuseRecord();
  // Korean settings measure in millimetres unless inches are asked for.
  PageSetup s{psd, {}, !(psd->Flags & PSD_INTHOUSANDTHSOFINCHES)};
  // Paper and orientation start from the caller's printer records. This comes before all else
  // because every later step needs a printer's settings.
  if (!startingPrinter(psd->hDevNames, psd->hDevMode, &s.settings)) {
    qoplat::setCommDlgExtendedError(PDERR_NODEFAULTPRN);
    return FALSE;
  }
  if (!(psd->Flags & PSD_MARGINS)) {
    // Without PSD_MARGINS the caller's rectangle is not taken as input, and each margin starts at
    // one inch in the chosen unit.
    LONG inch = s.metric ? 2540 : 1000;
    psd->rtMargin = RECT{inch, inch, inch, inch};
  }
  // The caller wants only the printer's defaults, so neither the watcher nor the dialog is
  // involved, and the error code is cleared here.
  if (psd->Flags & PSD_RETURNDEFAULT) {
    qoplat::setCommDlgExtendedError(0);
    return finish(s);
  }
  qoplat::DialogChoice unused;
  switch (qoplat::askCommonDialogWatcher(qoplat::CommonDialog::PageSetup, psd, &unused)) {
    case qoplat::DialogAnswer::Cancel: return FALSE;
    case qoplat::DialogAnswer::Confirm: return finish(s);
    case qoplat::DialogAnswer::Show: break;
  }
  return runOwnDialog(pageSetupTemplate(), psd->hwndOwner, pageSetupProc, &s) == IDOK ? finish(s) : FALSE;
}
}
