// Exercised by tests/controls/frame_saving_test.cpp.
#include "shell/save_name_dialogs.h"

#include <cstring>

#include "core/error_state.h"
#include "core/file_name.h"
#include "core/files.h"
#include "core/messages.h"
#include "platform/controls/dialog.h"
#include "platform/controls/edit.h"
#include "platform/controls/button.h"
#include "platform/window/window.h"
#include "services/message_boxes.h"
#include "shell/dialog_runners.h"
#include "shell/file_dialogs.h"
#include "shell/library_objects.h"
#include "shell/resources/dialog_ids.h"
#include "shell/window_placement.h"

namespace {

using namespace qo::dlg;

constexpr int kNameLimit = 256;
constexpr int kNameSize = 255;   // the longest name taken from the edit
constexpr int kTableSize = 259;  // the longest base table name

// What the running dialog works on (one runs at a time: they are modal).
struct Request {
  char* name;
  char* baseTable;  // null for the new-file-name dialog
  const char* extension;
  const char* besidePath;
  const char* caption;
};
Request* running = nullptr;

HINSTANCE library() { return qolObjects().instance; }

void readItem(HWND dialog, int id, char* out, int size) {
  out[0] = '\0';
  GetDlgItemTextA(dialog, id, out, size + 1);
}

// The full name of the new document beside `besidePath`; false (the
// dialog stays) when the person does not want an existing file replaced.
bool acceptName(HWND dialog, const char* besidePath) {
  cString folder = cFileName(besidePath).getDir();
  char full[QO_MAX_PATH] = {};
  qoMakeFullName(full, running->name, folder, running->extension);
  if (!cFileName(full).isExistNoError()) return true;
  return MbAskOverWrite(dialog, full) == 1;
}

void appendExtension(char* name, const char* extension) {
  if (std::strchr(name, '.')) return;
  size_t room = kNameLimit - std::strlen(name) - 1;
  std::strncat(name, extension, room);
}


void browseBaseTable(HWND dialog) {
  char file[MAX_PATH] = {};
  if (DlgOpenFile(dialog, kMsgChooseBaseTable, file, sizeof file, ".YB", extYb(), 0)) SetDlgItemTextA(dialog, kBaseTable, file);
}

// OK: the names from the dialog; true when the dialog may end.
bool confirmNames(HWND dialog) {
  if (!running->baseTable) {
    readItem(dialog, kNewName, running->name, kNameSize);
    return running->name[0] && acceptName(dialog, running->besidePath);
  }
  readItem(dialog, kBaseTable, running->baseTable, kTableSize);
  readItem(dialog, kBaseNewName, running->name, kNameSize);
  if (!qoIsFile(running->baseTable)) {
    qoErrorSetMsg(kMsgFileNotFound);
    qoErrorSetFile(running->baseTable);
    qoErrorShow(dialog);
    return false;
  }
  return running->name[0] && acceptName(dialog, running->baseTable);
}

// Both dialogs: the new-file-name one, and with a base table the one that
// names a document on another base table.
INT_PTR CALLBACK nameDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  bool otherBase = running->baseTable != nullptr;
  if (message == WM_INITDIALOG) {
    qoCenterWindow(dialog);
    SetWindowTextA(dialog, running->caption);
    SendDlgItemMessageA(dialog, otherBase ? kBaseNewName : kNewName, EM_LIMITTEXT, kNameLimit, 0);
    SetDlgItemTextA(dialog, otherBase ? kBaseExtension : kNewNameExtension, running->extension);
    return TRUE;
  }
  if (message != WM_COMMAND) return FALSE;
  switch (LOWORD(wParam)) {
    case IDOK:
      if (confirmNames(dialog)) EndDialog(dialog, 1);
      return TRUE;
    case IDCANCEL: EndDialog(dialog, 0); return TRUE;
    case kBaseBrowse:
      if (!otherBase) return FALSE;
      if (HIWORD(wParam) == BN_CLICKED) browseBaseTable(dialog);
      return TRUE;
    default: return FALSE;
  }
}

int runNameDialog(HWND owner, const char* templateName, Request& request) {
  Request* outer = running;
  running = &request;
  int result = qoDialogBox(library(), templateName, owner, nameDialogProc);
  running = outer;
  if (result != 1) return 0;
  appendExtension(request.name, request.extension);
  return 1;
}

}  // namespace

extern "C" {

int DlgNewFileName(HWND owner, char* name, const char* extension, const char* besidePath) {
  Request request{name, nullptr, extension, besidePath, kMsgFrameSaveTitle};
  return runNameDialog(owner, "NEWFILENAME", request);
}

int DlgSaveAsOtherBase(HWND owner, char* baseTable, char* name, const char* extension, const char* caption) {
  Request request{name, baseTable, extension, nullptr, caption};
  return runNameDialog(owner, "SAVEASBASE", request);
}
}
