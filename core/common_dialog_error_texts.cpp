// The texts of the common dialogs' extended errors, as the error state
// reports them.
#include "core/error_state.h"
#include "platform/ui/common_dialog_error.h"

namespace {

struct DialogErrorText {
  DWORD code;
  const char* text;
};

const DialogErrorText kDialogErrorTexts[] = {
    {CDERR_STRUCTSIZE, "The lStructSize member of the initialization structure for the corresponding common dialog box is invalid."},
    {CDERR_INITIALIZATION, "The common dialog box function failed during initialization. This error often occurs when sufficient memory is not available."},
    {CDERR_NOTEMPLATE, "The ENABLETEMPLATE flag was set in the Flags member of the initialization structure for the corresponding common dialog box, but you failed to provide a corresponding template."},
    {CDERR_NOHINSTANCE, "The ENABLETEMPLATE flag was set in the Flags member of the initialization structure for the corresponding common dialog box, but you failed to provide a corresponding instance handle."},
    {CDERR_LOADSTRFAILURE, "The common dialog box function failed to load a specified string."},
    {CDERR_FINDRESFAILURE, "The common dialog box function failed to find a specified resource."},
    {CDERR_LOADRESFAILURE, "The common dialog box function failed to load a specified resource."},
    {CDERR_LOCKRESFAILURE, "The common dialog box function failed to lock a specified resource."},
    {CDERR_MEMALLOCFAILURE, "The common dialog box function was unable to allocate memory for internal structures."},
    {CDERR_MEMLOCKFAILURE, "The common dialog box function was unable to lock the memory associated with a handle."},
    {CDERR_NOHOOK, "The ENABLEHOOK flag was set in the Flags member of the initialization structure for the corresponding common dialog box, but you failed to provide a pointer to a corresponding hook procedure."},
    {CDERR_REGISTERMSGFAIL, "The RegisterWindowMessage function returned an error code when it was called by the common dialog box function."},
    {CDERR_DIALOGFAILURE, "The dialog box could not be created. The common dialog box function's call to the DialogBox function failed. For example, this error occurs if the common dialog box call specifies an invalid window handle."},
    {PDERR_PRINTERCODES, "Error codes for the Print common dialog box."},
    {PDERR_SETUPFAILURE, "The PrintDlg function failed to load the required resources."},
    {PDERR_PARSEFAILURE, "The PrintDlg function failed to parse the strings in the [devices] section of the WIN.INI file."},
    {PDERR_RETDEFFAILURE, "The PD_RETURNDEFAULT flag was specified in the Flags member of the PRINTDLG structure, but the hDevMode or hDevNames member was not NULL."},
    {PDERR_LOADDRVFAILURE, "The PrintDlg function failed to load the device driver for the specified printer."},
    {PDERR_GETDEVMODEFAIL, "The printer driver failed to initialize a DEVMODE structure."},
    {PDERR_INITFAILURE, "The PrintDlg function failed during initialization, and there is no more specific extended error code to describe the failure."},
    {PDERR_NODEVICES, "No printer drivers were found."},
    {PDERR_NODEFAULTPRN, "A default printer does not exist."},
    {PDERR_DNDMMISMATCH, "The data in the DEVMODE and DEVNAMES structures describes two different printers."},
    {PDERR_CREATEICFAILURE, "The PrintDlg function failed when it attempted to create an information context."},
    {PDERR_PRINTERNOTFOUND, "The [devices] section of the WIN.INI file did not contain an entry for the requested printer."},
    {PDERR_DEFAULTDIFFERENT, "The printer described by the other structure members did not match the current default printer."},
    {CFERR_CHOOSEFONTCODES, "Error codes for the Font common dialog box."},
    {CFERR_NOFONTS, "No fonts exist."},
    {CFERR_MAXLESSTHANMIN, "The size specified in the nSizeMax member of the CHOOSEFONT structure is less than the size specified in the nSizeMin member."},
    {FNERR_FILENAMECODES, "Error codes for the Open and Save As common dialog boxes."},
    {FNERR_SUBCLASSFAILURE, "An attempt to subclass a list box failed because sufficient memory was not available."},
    {FNERR_INVALIDFILENAME, "A file name is invalid."},
    {FNERR_BUFFERTOOSMALL, "The buffer pointed to by the lpstrFile member of the OPENFILENAME structure is too small for the file name specified by the user."},
    {FRERR_FINDREPLACECODES, "Error codes for the Find and Replace common dialog boxes."},
    {FRERR_BUFFERLENGTHZERO, "A member of the FINDREPLACE structure points to an invalid buffer."},
    {CCERR_CHOOSECOLORCODES, "Error codes for the Color common dialog box."},
};

}  // namespace

extern "C" int qoErrorSetCommonDlg(const char* text) {
  if (qoErrorSuppressed()) return 0;
  DWORD code = CommDlgExtendedError();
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
