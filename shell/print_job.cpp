// Print jobs: the print dialog, the printer device context and its
// document, the modeless cancel dialog with the page being printed, and the
// abort procedure that keeps the application answering meanwhile.
// Exercised by tests/shell/print_functions_test.cpp.
#include <cstring>
#include <string>

#include "core/error_state.h"
#include "core/messages.h"
#include "core/str_functions.h"
#include "platform/controls/dialog.h"
#include "platform/gdi/gdi.h"
#include "platform/window/menus.h"
#include "platform/window/window.h"
#include "services/app_info.h"
#include "services/message_boxes.h"
#include "shell/dialog_runners.h"
#include "shell/file_dialogs.h"
#include "shell/library_objects.h"
#include "shell/print_functions.h"
#include "shell/printer_names.h"
#include "shell/resources/dialog_ids.h"
#include "shell/window_placement.h"

namespace {

using namespace qo::dlg;

// The process has one cancel dialog and one cancel flag: one job at a time.
HWND cancelDialog = nullptr;
int cancelFlag = 0;

INT_PTR CALLBACK cancelDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  if (message == WM_INITDIALOG) {
    qoCenterWindow(dialog);
    EnableMenuItem(GetSystemMenu(dialog, FALSE), SC_CLOSE, MF_BYCOMMAND | MF_GRAYED);
    return TRUE;
  }
  if (message == WM_COMMAND && LOWORD(wParam) == IDCANCEL) {
    cancelFlag = 1;
    EnableWindow(GetDlgItem(dialog, IDCANCEL), FALSE);
    return TRUE;
  }
  return FALSE;
}

// The name of the file a job to the port "FILE:" goes into; false when the
// person gives none.
bool askOutputFile(HWND owner, std::string* file) {
  char name[MAX_PATH] = {};
  strCopyToField(name, kMsgPrintToFileName);
  if (!DlgSaveFile(owner, kMsgPrintToFileTitle, name, kMsgPrintToFileExtension, kMsgPrintToFileFilter,
                   QO_FILE_ASK_REPLACE))
    return false;
  *file = name;
  return true;
}

void freeDialogRecord(PRINTDLGA* pd) {
  if (!pd) return;
  if (pd->hDC) DeleteDC(pd->hDC);
  if (pd->hDevMode) GlobalFree(pd->hDevMode);
  if (pd->hDevNames) GlobalFree(pd->hDevNames);
  delete pd;
}

// The four settings of the job's settings record into the request.
void writeSettingsBack(HGLOBAL block, PRINTJOB* job) {
  auto* mode = static_cast<const DEVMODEA*>(GlobalLock(block));
  if (!mode) return;
  job->orientation = mode->dmOrientation;
  job->paperSize = mode->dmPaperSize;
  job->paperLength = mode->dmPaperLength;
  job->paperWidth = mode->dmPaperWidth;
  GlobalUnlock(block);
}

// Runs the print dialog over the record (printing to a file chosen at the
// start when `toFile`); false when it was cancelled or failed (the failure
// shown).
bool runPrintDialog(PRINTDLGA* pd, bool toFile) {
  pd->nMinPage = 0;
  pd->nMaxPage = 65534;
  pd->Flags = PD_ALLPAGES | PD_COLLATE | PD_NOSELECTION | PD_RETURNDC | (toFile ? PD_PRINTTOFILE : 0);
  if (PrintDlgA(pd)) return true;
  if (CommDlgExtendedError() != 0) MbOK(pd->hwndOwner, kMsgPrintDlgFailed);
  return false;
}

// Starts the document on the job's device context: the output file asked
// for first when the port is a file. False (shown when it failed) to stop.
bool startDocument(PRINTJOB* job, PRINTDLGA* pd, const PrinterNames& names) {
  std::string title(job->title, strnlen(job->title, sizeof job->title));
  std::string output;
  if (names.port == kPrintToFilePort && !askOutputFile(pd->hwndOwner, &output)) return false;
  DOCINFOA info{sizeof(DOCINFOA), title.c_str(), output.empty() ? nullptr : output.c_str(), nullptr, 0};
  if (StartDocA(pd->hDC, &info) > 0) return true;
  qoErrorSetSystem(kMsgStartDocFailed);
  qoErrorSetTask(kMsgTaskStartDoc);
  qoErrorShow(pd->hwndOwner);
  return false;
}

// The page range the person chose, made sound: pages of 0 count as 1, and
// a last page before the first pulls the first down to it.
void settleChosenRange(PRINTDLGA* pd, PRINTJOB* job) {
  if (!(pd->Flags & PD_PAGENUMS)) return;
  if (pd->nFromPage == 0) pd->nFromPage = 1;
  if (pd->nToPage == 0) pd->nToPage = 1;
  if (pd->nToPage < pd->nFromPage) pd->nFromPage = pd->nToPage;
  job->fromPage = pd->nFromPage;
  job->toPage = pd->nToPage;
}

}  // namespace

HWND printCancelDialog() { return cancelDialog; }

extern "C" {

int prInit(PRINTJOB* job, PRINTCTX* out) {
  if (!job || !out) return 0;
  HWND top = qoApp()->getAppTopWindow();
  auto* pd = new PRINTDLGA{};
  pd->lStructSize = sizeof(PRINTDLGA);
  pd->hwndOwner = top;
  pd->nFromPage = job->fromPage;
  pd->nToPage = job->toPage;
  pd->nMinPage = 0;
  pd->nMaxPage = 65534;
  pd->nCopies = job->copies ? job->copies : 1;
  auto fail = [&] {
    freeDialogRecord(pd);
    if (top) EnableWindow(top, TRUE);
    return 0;
  };

  char printer[kPrinterNameSize] = {};
  strCopyToField(printer, job->printer);
  PrinterNames names;
  qoErrorStop();
  const bool printerSetUp = findJobPrinter(printer, &names);
  qoErrorStart();
  if (printerSetUp) {
    pd->hDevMode = prPrinterSettings(names.driver.c_str(), names.device.c_str(), names.port.c_str(),
                                     &job->orientation, &job->paperSize, &job->paperLength, &job->paperWidth, 1);
  } else {
    // Without a printer the person is told so and chooses in the print
    // dialog: a printer of its list, or a file.
    MbOK(top, kMsgNoPrinterSetUp);
    names = pageWithoutPrinter();
    pd->hDevMode = settingsWithoutPrinter(&job->orientation, &job->paperSize, &job->paperLength, &job->paperWidth);
  }
  if (!pd->hDevMode) return fail();
  if (auto* mode = static_cast<DEVMODEA*>(GlobalLock(pd->hDevMode))) {
    mode->dmCopies = static_cast<SHORT>(pd->nCopies);
    mode->dmFields |= DM_COPIES;
    GlobalUnlock(pd->hDevMode);
  }
  pd->hDevNames = makeDevNames(names);
  if (job->showDialog || !printerSetUp) {
    if (!runPrintDialog(pd, !printerSetUp)) return fail();
    names = readDevNames(pd->hDevNames, names);
  }
  if (!pd->hDC) {
    auto* mode = static_cast<const DEVMODEA*>(GlobalLock(pd->hDevMode));
    pd->hDC = CreateDCA(names.driver.c_str(), names.device.c_str(), names.port.c_str(), mode);
    GlobalUnlock(pd->hDevMode);
  }
  if (!pd->hDC) {
    MbOK(top, kMsgCreateDcFailed);
    return fail();
  }
  if (!(GetDeviceCaps(pd->hDC, RASTERCAPS) & RC_BITBLT)) {
    MbOK(top, kMsgPrinterNoBitBlt);
    return fail();
  }
  if (!startDocument(job, pd, names)) return fail();

  if (top) EnableWindow(top, FALSE);
  cancelFlag = 0;
  cancelDialog = qoCreateDialog(qolObjects().instance, "PRINTCANCEL", top, cancelDialogProc);
  if (cancelDialog) {
    std::string title(job->title, strnlen(job->title, sizeof job->title));
    SetDlgItemTextA(cancelDialog, kPrintDocument, title.c_str());
    ShowWindow(cancelDialog, SW_SHOW);
    UpdateWindow(cancelDialog);
  }
  SetAbortProc(pd->hDC, AbortProc);

  // A file chosen while no printer is set up is no printer to remember:
  // the document keeps the one it names.
  if (printerSetUp || names.port != kPrintToFilePort) {
    std::memset(job->printer, 0, sizeof job->printer);
    std::strncpy(job->printer, names.device.c_str(), sizeof job->printer - 1);
  }
  writeSettingsBack(pd->hDevMode, job);
  settleChosenRange(pd, job);
  out->pd = pd;
  out->abortProc = AbortProc;
  out->cancelled = &cancelFlag;
  return 1;
}

int prTerm(PRINTCTX* job, int end) {
  int answer = 1;
  HWND top = qoApp()->getAppTopWindow();
  if (job && job->pd && job->pd->hDC) {
    if (end) {
      if (EndDoc(job->pd->hDC) <= 0 && !cancelFlag) {
        // The document could not be handed over (the printer went away):
        // said, not taken for printed.
        qoErrorSetSystem(kMsgEndDocFailed);
        answer = 0;
      }
    } else {
      // An unfinished document is dropped whole.
      AbortDoc(job->pd->hDC);
    }
  }
  if (top) EnableWindow(top, TRUE);
  if (cancelDialog) {
    DestroyWindow(cancelDialog);
    cancelDialog = nullptr;
  }
  if (job) {
    freeDialogRecord(job->pd);
    job->pd = nullptr;
    job->abortProc = nullptr;
  }
  if (!answer) qoErrorShow(top);
  return answer;
}

void prShowPageRange(int first, int last) {
  if (!cancelDialog) return;
  std::string text = std::to_string(first + 1) + kMsgPageRangeFromTail + std::to_string(last + 1) + kMsgPageRangeToTail;
  SetDlgItemTextA(cancelDialog, kPrintRange, text.c_str());
  UpdateWindow(cancelDialog);
}

void prShowPageCur(int page) {
  if (!cancelDialog) return;
  std::string text = std::to_string(page + 1) + kMsgPageTail;
  SetDlgItemTextA(cancelDialog, kPrintPage, text.c_str());
  UpdateWindow(cancelDialog);
}

// A page call's failure: nothing said when the person cancelled meanwhile.
static int pageFailed(const char* text) {
  if (cancelFlag) return 0;
  qoErrorSetSystem(text);
  qoErrorShow(nullptr);
  return 0;
}

int prStartPage(HDC dc) {
  if (cancelFlag) return 0;
  if (!dc) {
    qoErrorSetMsg(kMsgNoPrinterDc);
    qoErrorShow(nullptr);
    return 0;
  }
  return StartPage(dc) > 0 ? 1 : pageFailed(kMsgStartPageFailed);
}

int prEndPage(HDC dc) {
  if (cancelFlag) return 0;
  if (!dc) {
    qoErrorSetMsg(kMsgNoPrinterDc);
    qoErrorShow(nullptr);
    return 0;
  }
  return EndPage(dc) > 0 ? 1 : pageFailed(kMsgEndPageFailed);
}

BOOL CALLBACK AbortProc(HDC, int) {
  MSG msg;
  while (!cancelFlag && PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (msg.message == WM_QUIT) {
      // The application's end waits for its main loop, after the job.
      PostQuitMessage(static_cast<int>(msg.wParam));
      break;
    }
    if (cancelDialog && IsDialogMessageA(cancelDialog, &msg)) continue;
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
  return cancelFlag ? FALSE : TRUE;
}
}
