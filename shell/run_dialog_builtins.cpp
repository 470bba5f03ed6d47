// dlgGetFileOpen, dlgGetMultiFileOpen, dlgGetFileSave and dlgGetImageFile
// answer the chosen path (or paths), empty text or 0 when the person
// cancels; each chooser is owned by the application's main window and
// starts with a buffer of 260 bytes per file. isNativeLanguage and
// setLanguage read and switch the keyboard's Hangul mode; dlgGetPassword
// asks for the user who works on.
#include <string>
#include <vector>

#include "core/file_name.h"
#include "core/messages.h"
#include "core/str_functions.h"
#include "core/value_arrays.h"
#include "core/value_type.h"
#include "language/builtins/builtin_args.h"
#include "language/builtins/builtin_families.h"
#include "language/executor/executor.h"
#include "language/executor/run_view.h"
#include "services/app_info.h"
#include "shell/file_dialogs.h"
#include "shell/input_mode.h"
#include "shell/login_dialog.h"
#include "shell/run_dialog_builtins.h"

namespace {

constexpr int kChosenFileBytes = 260;
// The most files one multiple choice takes in.
constexpr int kMostChosenFiles = 256;

const char* chooserFilter(const std::string& filter) { return filter.empty() ? extAll() : filter.c_str(); }

void dlgGetFileOpenBuiltin(const BuiltinCall& call, BuiltinResult&) {
  BuiltinArgs a(call);
  cString& result = a.result();
  std::string filter = a.text();
  char chosen[kChosenFileBytes] = {};
  if (DlgOpenFile(qoApp()->getAppTopWindow(), nullptr, chosen, sizeof chosen, nullptr, chooserFilter(filter), 0))
    result = chosen;
  else
    result = "";
}

// The array is emptied, then takes at most `most` of the chosen files as
// full paths, in the order the chooser gave them.
void dlgGetMultiFileOpenBuiltin(const BuiltinCall& call, BuiltinResult& r) {
  BuiltinArgs a(call);
  cArrayStr& files = a.object<cArrayStr>(TYPE_STRS);
  int32_t most = a.integer();
  std::string filter = a.text();
  files.removeAll();
  std::vector<char> chosen(static_cast<size_t>(kChosenFileBytes) * kMostChosenFiles, 0);
  int32_t taken = 0;
  if (DlgOpenFile(qoApp()->getAppTopWindow(), nullptr, chosen.data(), static_cast<int>(chosen.size()), nullptr,
                  chooserFilter(filter), QO_FILE_MULTIPLE)) {
    char path[kChosenFileBytes] = {};
    for (int more = ParseMultiFile(chosen.data(), path); more && taken < most; more = ParseMultiFileNext(path)) {
      files.append(path);
      ++taken;
    }
  }
  r.word = static_cast<uint32_t>(taken);
}

// The default extension of a filter "description|patterns|...": the first
// pattern of the second piece, after its first ".".
std::string defaultExtensionOf(const std::string& filter) {
  size_t bar = filter.find('|');
  if (bar == std::string::npos) return std::string();
  std::string patterns = filter.substr(bar + 1);
  patterns = patterns.substr(0, patterns.find('|'));
  std::string first = patterns.substr(0, patterns.find(';'));
  size_t dot = first.find('.');
  return dot == std::string::npos ? std::string() : first.substr(dot + 1);
}

// The starting name has its path alias expanded; it is not taken relative
// to the running document.
void dlgGetFileSaveBuiltin(const BuiltinCall& call, BuiltinResult&) {
  BuiltinArgs a(call);
  cString& result = a.result();
  std::string file = a.text();
  std::string filter = a.text();
  char chosen[kChosenFileBytes] = {};
  cString start;
  if (!qoResolveAlias(file.c_str(), start)) start = file.c_str();
  if (start.data()) strCopyToField(chosen, start.data());
  std::string extension = defaultExtensionOf(filter);
  if (DlgSaveFile(qoApp()->getAppTopWindow(), nullptr, chosen, extension.empty() ? nullptr : extension.c_str(),
                  chooserFilter(filter), QO_FILE_INITIAL))
    result = chosen;
  else
    result = "";
}

void dlgGetImageFileBuiltin(const BuiltinCall& call, BuiltinResult&) {
  BuiltinArgs a(call);
  cString& result = a.result();
  cString chosen;
  DlgOpenFileImage(qoApp()->getAppTopWindow(), kMsgImageFilesTitle, chosen);
  result = chosen;
}

// The login owned by the running view's window, else the main window; on
// OK its id and password become the application's current user.
void dlgGetPasswordBuiltin(const BuiltinCall& call, BuiltinResult& r) {
  cRunView* view = call.executor->view();
  HWND owner = view && view->runWindow() ? view->runWindow() : qoApp()->getAppTopWindow();
  char id[kUserIdMax + 1] = {};
  char password[kUserPasswordMax + 1] = {};
  bool confirmed = DlgGetUserID(owner, id, password, 1, 1) == 1;
  if (confirmed) qoApp()->setUser(id, password);
  truth(r, confirmed);
}

void isNativeLanguageBuiltin(const BuiltinCall&, BuiltinResult& r) { truth(r, qoIsNativeCurrently() != 0); }

void setLanguageBuiltin(const BuiltinCall& call, BuiltinResult&) {
  BuiltinArgs a(call);
  qoSetCurLanguage(a.integer());
}

const BuiltinEntry kRunDialogEntries[] = {
    {{31, -1}, dlgGetFileOpenBuiltin},  {{32, -1}, dlgGetImageFileBuiltin},    {{33, -1}, dlgGetMultiFileOpenBuiltin},
    {{34, -1}, dlgGetFileSaveBuiltin},  {{112, -1}, isNativeLanguageBuiltin}, {{113, -1}, setLanguageBuiltin},
    {{38, -1}, dlgGetPasswordBuiltin},
};

}  // namespace

void installRunDialogBuiltins() { installBuiltins(kRunDialogEntries); }
