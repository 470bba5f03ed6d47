// PrintDlg: the printer, printing to a file, the page range, copies and
// collation; the records, and a device context when asked.
#include <cstring>
#include <string>

#include "platform/controls/combobox.h"
#include "platform/controls/dialog.h"
#include "platform/dialogs/dialog_layout.h"
#include "platform/dialogs/dialog_watch.h"
#include "platform/dialogs/printer_records.h"
#include "platform/print/printer_lookup.h"

namespace qoplat::dialogs {
namespace {

using controls::dialogItem;

constexpr int kPrinterList = 0x0473;  // cmb4
constexpr int kToFile = 0x0410;       // chx1
constexpr int kCollate = 0x0411;      // chx2
// The three radio ids must stay consecutive and in this order: CheckRadioButton in fill clears the
// ids from the first to the last.
constexpr int kAllPages = 0x0420;     // rad1
constexpr int kSelection = 0x0421;    // rad2
constexpr int kPageRange = 0x0422;    // rad3
constexpr int kFromPage = 0x0480;     // edt1
constexpr int kToPage = 0x0481;       // edt2
constexpr int kCopies = 0x0482;       // edt3

// Lives on PrintDlgA's stack for the length of the call. pd is the caller's own record, written in
// place by read and finish, while settings is a working copy that reaches the caller only when
// finish writes the records and makes the device context.
struct PrintDialog {
  PRINTDLGA* pd;
  print::PrinterSettings settings;
};

// The order of the items is the tab order, and a field's label stands directly before it so that
// the mnemonic reaches the field. WS_GROUP on the first radio button and again on the first page
// field keeps the arrow keys within the three range buttons. Labels and frames share the id -1
// because nothing looks them up.
std::vector<unsigned char> printTemplate() {
  controls::DialogTemplateWriter w(commonTemplate("인쇄", 236, 150));
  w.add(dialogItem(nullptr, 0x82, "이름(&N):", static_cast<DWORD>(-1), 0, 12, 18, 36, 9));
  w.add(dialogItem(nullptr, 0x85, "", kPrinterList, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, 50, 16, 174, 80));
  w.add(dialogItem(nullptr, 0x80, "파일로 인쇄(&L)", kToFile, BS_AUTOCHECKBOX | WS_TABSTOP, 50, 30, 120, 10));
  w.add(dialogItem(nullptr, 0x80, "모두(&A)", kAllPages, BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, 12, 60, 100, 10));
  w.add(dialogItem(nullptr, 0x80, "선택 영역(&S)", kSelection, BS_AUTORADIOBUTTON, 12, 74, 100, 10));
  w.add(dialogItem(nullptr, 0x80, "페이지 지정(&G)", kPageRange, BS_AUTORADIOBUTTON, 12, 88, 100, 10));
  w.add(dialogItem(nullptr, 0x82, "시작(&F):", static_cast<DWORD>(-1), 0, 16, 104, 30, 9));
  w.add(dialogItem(nullptr, 0x81, "", kFromPage, ES_NUMBER | WS_BORDER | WS_TABSTOP | WS_GROUP, 46, 102, 24, 12));
  w.add(dialogItem(nullptr, 0x82, "끝(&T):", static_cast<DWORD>(-1), 0, 74, 104, 24, 9));
  w.add(dialogItem(nullptr, 0x81, "", kToPage, ES_NUMBER | WS_BORDER | WS_TABSTOP, 98, 102, 24, 12));
  w.add(dialogItem(nullptr, 0x82, "인쇄 매수(&C):", static_cast<DWORD>(-1), 0, 138, 62, 50, 9));
  w.add(dialogItem(nullptr, 0x81, "", kCopies, ES_NUMBER | WS_BORDER | WS_TABSTOP | WS_GROUP, 192, 60, 30, 12));
  w.add(dialogItem(nullptr, 0x80, "한 부씩 인쇄(&O)", kCollate, BS_AUTOCHECKBOX | WS_TABSTOP, 138, 80, 88, 10));
  w.add(dialogItem(nullptr, 0x80, "확인", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, 126, 130, 50, 14));
  w.add(dialogItem(nullptr, 0x80, "취소", IDCANCEL, BS_PUSHBUTTON | WS_TABSTOP, 180, 130, 50, 14));
  // Group boxes last: below the controls they frame, which take the clicks.
  w.add(dialogItem(nullptr, 0x80, "프린터", static_cast<DWORD>(-1), BS_GROUPBOX, 6, 4, 224, 40));
  w.add(dialogItem(nullptr, 0x80, "인쇄 범위", static_cast<DWORD>(-1), BS_GROUPBOX, 6, 48, 120, 76));
  w.add(dialogItem(nullptr, 0x80, "매수", static_cast<DWORD>(-1), BS_GROUPBOX, 132, 48, 98, 76));
  return w.bytes();
}

void fill(HWND d, PrintDialog& s) {
  PRINTDLGA* pd = s.pd;
  for (const std::string& name : printerChoices(s.settings.printer))
    SendDlgItemMessageA(d, kPrinterList, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
  SendDlgItemMessageA(d, kPrinterList, CB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(s.settings.printer.c_str()));
  CheckDlgButton(d, kToFile, (pd->Flags & PD_PRINTTOFILE) ? BST_CHECKED : BST_UNCHECKED);
  if (pd->Flags & PD_HIDEPRINTTOFILE) ShowWindow(GetDlgItem(d, kToFile), SW_HIDE);
  if (pd->Flags & PD_DISABLEPRINTTOFILE) EnableWindow(GetDlgItem(d, kToFile), FALSE);
  if (pd->Flags & PD_NOSELECTION) EnableWindow(GetDlgItem(d, kSelection), FALSE);
  if (pd->Flags & PD_NOPAGENUMS) EnableWindow(GetDlgItem(d, kPageRange), FALSE);
  // PD_PAGENUMS outranks PD_SELECTION when both are set; with neither, all pages are chosen.
  int range = (pd->Flags & PD_PAGENUMS) ? kPageRange : (pd->Flags & PD_SELECTION) ? kSelection : kAllPages;
  CheckRadioButton(d, kAllPages, kPageRange, range);
  SetDlgItemInt(d, kFromPage, pd->nFromPage, FALSE);
  SetDlgItemInt(d, kToPage, pd->nToPage, FALSE);
  // Zero copies in the record shows as 1, the same floor that read and finish apply.
  SetDlgItemInt(d, kCopies, pd->nCopies ? pd->nCopies : 1, FALSE);
  CheckDlgButton(d, kCollate, (pd->Flags & PD_COLLATE) ? BST_CHECKED : BST_UNCHECKED);
  centreDialog(d);
}

// Reads the dialog into the record; false (staying open) for a range
// outside the pages allowed.
bool read(HWND d, PrintDialog& s) {
  PRINTDLGA* pd = s.pd;
  char name[256] = "";
  GetDlgItemTextA(d, kPrinterList, name, sizeof name);
  // An unchanged name keeps the settings whole, with what the caller's DEVMODEA brought in. For
  // another printer they come from findPrinter, and only orientation and paper are carried over.
  // If the lookup fails, the earlier printer stays.
  if (*name && name != s.settings.printer) {
    print::PrinterSettings other;
    if (print::findPrinter(name, nullptr, &other)) {
      other.orientation = s.settings.orientation;
      other.paperSize = s.settings.paperSize;
      other.paperWidth = s.settings.paperWidth;
      other.paperLength = s.settings.paperLength;
      s.settings = other;
    }
  }
  // Only the four answer bits are cleared and built up again; the caller's other flags, such as
  // PD_RETURNDC, must survive because finish reads them.
  DWORD flags = pd->Flags & ~static_cast<DWORD>(PD_PAGENUMS | PD_SELECTION | PD_PRINTTOFILE | PD_COLLATE);
  if (IsDlgButtonChecked(d, kPageRange)) {
    UINT from = GetDlgItemInt(d, kFromPage, nullptr, FALSE), to = GetDlgItemInt(d, kToPage, nullptr, FALSE);
    // With pages 1 to 10 allowed, a start of 0 or an end of 11 is refused. The return comes before
    // the page fields, copies and Flags are written, so a refused OK leaves the caller's record as
    // it was.
    if (from < pd->nMinPage || to > pd->nMaxPage || from > pd->nMaxPage) {
      MessageBoxA(d, ("페이지 범위는 " + std::to_string(pd->nMinPage) + "부터 " + std::to_string(pd->nMaxPage) +
                      "까지입니다.").c_str(),
                  "인쇄", MB_OK | MB_ICONWARNING);
      return false;
    }
    // Both values fit a WORD here, since the test above capped them at nMaxPage.
    pd->nFromPage = static_cast<WORD>(from);
    pd->nToPage = static_cast<WORD>(to);
    flags |= PD_PAGENUMS;
  } else if (IsDlgButtonChecked(d, kSelection)) {
    flags |= PD_SELECTION;
  }
  if (IsDlgButtonChecked(d, kToFile)) flags |= PD_PRINTTOFILE;
  if (IsDlgButtonChecked(d, kCollate)) flags |= PD_COLLATE;
  UINT copies = GetDlgItemInt(d, kCopies, nullptr, FALSE);
  pd->nCopies = static_cast<WORD>(copies ? copies : 1);
  pd->Flags = flags;
  return true;
}

INT_PTR CALLBACK printProc(HWND d, UINT message, WPARAM wParam, LPARAM lParam) {
  // Null until WM_INITDIALOG stores the PrintDialog; messages sent earlier fall through to FALSE.
  auto* s = reinterpret_cast<PrintDialog*>(GetWindowLongPtrA(d, DWLP_USER));
  if (message == WM_INITDIALOG) {
    SetWindowLongPtrA(d, DWLP_USER, lParam);
    fill(d, *reinterpret_cast<PrintDialog*>(lParam));
    return TRUE;
  }
  // IDOK ends the dialog only when read accepts the input; otherwise the message still counts as
  // handled. The value given to EndDialog decides in PrintDlgA whether finish runs.
  if (message == WM_COMMAND && s && (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL)) {
    if (LOWORD(wParam) == IDCANCEL) EndDialog(d, IDCANCEL);
    else if (read(d, *s)) EndDialog(d, IDOK);
    return TRUE;
  }
  return FALSE;
}

// The records and device context of a confirmed dialog.
BOOL finish(PrintDialog& s) {
  // Reached from the dialog, from the watcher's confirmation and from PD_RETURNDEFAULT alike, so
  // copies, collation and printing to file are taken from pd and not from the controls.
  PRINTDLGA* pd = s.pd;
  print::PrinterSettings& p = s.settings;
  // The port must change before the names record is written and the context is made, as both take
  // it from p.port.
  if (pd->Flags & PD_PRINTTOFILE) p.port = print::kFilePort;
  p.copies = pd->nCopies ? pd->nCopies : 1;
  p.collate = pd->Flags & PD_COLLATE;
  writePrinterRecords(p, &pd->hDevNames, &pd->hDevMode);
  // PD_RETURNDC wins when both are set. The context belongs to the caller, and a failure here
  // leaves the records already written in place.
  if (pd->Flags & (PD_RETURNDC | PD_RETURNIC)) {
    DEVMODEA mode;
    print::fillDevMode(p, &mode);
    pd->hDC = (pd->Flags & PD_RETURNDC) ? CreateDCA(print::kPrinterDriver, p.printer.c_str(), p.port.c_str(), &mode)
                                         : CreateICA(print::kPrinterDriver, p.printer.c_str(), p.port.c_str(), &mode);
    if (!pd->hDC) {
      setCommDlgExtendedError(PDERR_CREATEICFAILURE);
      return FALSE;
    }
  }
  return TRUE;
}

}  // namespace
}  // namespace qoplat::dialogs

using namespace qoplat::dialogs;

extern "C" {

BOOL PrintDlgA(PRINTDLGA* pd) {
  if (!pd || pd->lStructSize < sizeof(PRINTDLGA)) return refuseRecord();
  PrintDialog s{pd, {}};
  if (!startingPrinter(pd->hDevNames, pd->hDevMode, &s.settings)) {
    qoplat::setCommDlgExtendedError(PDERR_NODEFAULTPRN);
    return FALSE;
  }
  if (pd->Flags & PD_RETURNDEFAULT) {
    qoplat::setCommDlgExtendedError(0);
    return finish(s);
  }
  qoplat::DialogChoice unused;
  // Show goes on to the real dialog. Confirm skips it, so finish takes the flags and copies from
  // pd as they stand after this call.
  switch (qoplat::askCommonDialogWatcher(qoplat::CommonDialog::Print, pd, &unused)) {
    case qoplat::DialogAnswer::Cancel: return FALSE;
    case qoplat::DialogAnswer::Confirm: return finish(s);
    case qoplat::DialogAnswer::Show: break;
  }
  return runOwnDialog(printTemplate(), pd->hwndOwner, printProc, &s) == IDOK ? finish(s) : FALSE;
}
}
