// The texts of the common dialogs' extended errors, as the error state
// reports them.
// Exercised by tests/core/error_state_test.cpp.
#include "core/error_state.h"
#include "core/messages.h"
#include "platform/ui/common_dialog_error.h"

namespace {

// Turns the pending error of a common dialog into a message in the error state. The function asks
// the system for the code, looks it up in a constant table that pairs codes with texts, and falls
// back on the caller's text when no row matches. It has to run soon after the dialog returns,
// because the system keeps just the latest dialog's code.
struct DialogErrorText {
  DWORD code;
  const char* text;
};

// The prefixes follow the system's groups: CDERR for errors common to the dialogs, PDERR for
// printing, CFERR for fonts, FNERR for file names, FRERR for find and replace, CCERR for colours.
// The search is linear and stops at the first match, so rows may stand in any order as long as no
// code appears twice.
const DialogErrorText kDialogErrorTexts[] = {
    {CDERR_STRUCTSIZE, kMsgDialogErrorCderrStructsize},
    {CDERR_INITIALIZATION, kMsgDialogErrorCderrInitialization},
    {CDERR_NOTEMPLATE, kMsgDialogErrorCderrNotemplate},
    {CDERR_NOHINSTANCE, kMsgDialogErrorCderrNohinstance},
    {CDERR_LOADSTRFAILURE, kMsgDialogErrorCderrLoadstrfailure},
    {CDERR_FINDRESFAILURE, kMsgDialogErrorCderrFindresfailure},
    {CDERR_LOADRESFAILURE, kMsgDialogErrorCderrLoadresfailure},
    {CDERR_LOCKRESFAILURE, kMsgDialogErrorCderrLockresfailure},
    {CDERR_MEMALLOCFAILURE, kMsgDialogErrorCderrMemallocfailure},
    {CDERR_MEMLOCKFAILURE, kMsgDialogErrorCderrMemlockfailure},
    {CDERR_NOHOOK, kMsgDialogErrorCderrNohook},
    {CDERR_REGISTERMSGFAIL, kMsgDialogErrorCderrRegistermsgfail},
    {CDERR_DIALOGFAILURE, kMsgDialogErrorCderrDialogfailure},
    {PDERR_PRINTERCODES, kMsgDialogErrorPderrPrintercodes},
    {PDERR_SETUPFAILURE, kMsgDialogErrorPderrSetupfailure},
    {PDERR_PARSEFAILURE, kMsgDialogErrorPderrParsefailure},
    {PDERR_RETDEFFAILURE, kMsgDialogErrorPderrRetdeffailure},
    {PDERR_LOADDRVFAILURE, kMsgDialogErrorPderrLoaddrvfailure},
    {PDERR_GETDEVMODEFAIL, kMsgDialogErrorPderrGetdevmodefail},
    {PDERR_INITFAILURE, kMsgDialogErrorPderrInitfailure},
    {PDERR_NODEVICES, kMsgDialogErrorPderrNodevices},
    {PDERR_NODEFAULTPRN, kMsgDialogErrorPderrNodefaultprn},
    {PDERR_DNDMMISMATCH, kMsgDialogErrorPderrDndmmismatch},
    {PDERR_CREATEICFAILURE, kMsgDialogErrorPderrCreateicfailure},
    {PDERR_PRINTERNOTFOUND, kMsgDialogErrorPderrPrinternotfound},
    {PDERR_DEFAULTDIFFERENT, kMsgDialogErrorPderrDefaultdifferent},
    {CFERR_CHOOSEFONTCODES, kMsgDialogErrorCferrChoosefontcodes},
    {CFERR_NOFONTS, kMsgDialogErrorCferrNofonts},
    {CFERR_MAXLESSTHANMIN, kMsgDialogErrorCferrMaxlessthanmin},
    {FNERR_FILENAMECODES, kMsgDialogErrorFnerrFilenamecodes},
    {FNERR_SUBCLASSFAILURE, kMsgDialogErrorFnerrSubclassfailure},
    {FNERR_INVALIDFILENAME, kMsgDialogErrorFnerrInvalidfilename},
    {FNERR_BUFFERTOOSMALL, kMsgDialogErrorFnerrBuffertoosmall},
    {FRERR_FINDREPLACECODES, kMsgDialogErrorFrerrFindreplacecodes},
    {FRERR_BUFFERLENGTHZERO, kMsgDialogErrorFrerrBufferlengthzero},
    {CCERR_CHOOSECOLORCODES, kMsgDialogErrorCcerrChoosecolorcodes},
};

}  // namespace

// Returns 1 when a message was handed to the error state, and 0 when errors are suppressed or the
// dialog left no error.
extern "C" int qoErrorSetCommonDlg(const char* text) {
  if (qoErrorSuppressed()) return 0;
  DWORD code = CommDlgExtendedError();
  // The system gives 0 when the user merely cancelled or closed the dialog, so a cancel leaves the
  // error state untouched.
  if (code == 0) return 0;
  const char* message = text;
  for (const DialogErrorText& t : kDialogErrorTexts) {
    if (t.code == code) {
      message = t.text;
      break;
    }
  }
  qoErrorSetMsg(message);
  return 1;
}
