/*
 * Starts the dialogs, modal and modeless, from a template name. The modal runners share runModal,
 * which frames the dialog with a begin and an end notification to the top window; the modeless
 * ones send none and return at once with the window.
 */
#include "shell/dialog_runners.h"

#include "core/notification.h"

namespace {

int runModal(HINSTANCE instance, const char* name, HWND owner, DLGPROC proc, LPARAM param) {
  cNoti noti;
  noti.sendTop(NOTI_MODALBEGIN);
  cString resource = qoGetDlgResourceName(instance, name);
  INT_PTR result = DialogBoxParamA(instance, resource, owner, proc, param);
  // Sent whatever the result, even -1 for a dialog that could not be made, so that each begin is
  // matched by an end.
  cNoti ended;
  ended.sendTop(NOTI_MODALEND);
  return static_cast<int>(result);
}

}  // namespace

cString qoGetDlgResourceName(HINSTANCE, const char* name) { return cString(name); }

extern "C" {

int qoDialogBox(HINSTANCE instance, const char* name, HWND owner, DLGPROC proc) {
  cNoti noti;
  noti.sendTop(NOTI_DIALOG);
  return runModal(instance, name, owner, proc, 0);
}

int qoDialogBoxParam(HINSTANCE instance, const char* name, HWND owner, DLGPROC proc, LPARAM param) {
  return runModal(instance, name, owner, proc, param);
}

HWND qoCreateDialog(HINSTANCE instance, const char* name, HWND owner, DLGPROC proc) {
  return qoCreateDialogParam(instance, name, owner, proc, 0);
}

HWND qoCreateDialogParam(HINSTANCE instance, const char* name, HWND owner, DLGPROC proc, LPARAM param) {
  cString resource = qoGetDlgResourceName(instance, name);
  return CreateDialogParamA(instance, resource, owner, proc, param);
}
}
