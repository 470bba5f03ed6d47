// The built-ins through which a procedure talks to the user and to the
// application around it: message boxes, the error display, the logged-in
// user, the work folder, help, the calculator, the status bar, free disk
// space and volume serial numbers, the Shift and Ctrl keys, the running view's print settings, the
// main window (Frame), form documents run as dialogs, documents opened
// through the desktop by verb, and numbers dialled. A box or dialog is
// owned by the running view's window (none without a view); the
// application's requests go to its top window. None of them stops the
// procedure.
#include <string>

#include "core/app_identity.h"
#include "core/app_message_box.h"
#include "core/document_messages.h"
#include "core/error_state.h"
#include "core/files.h"
#include "core/notification.h"
#include "core/shell_open.h"
#include "core/str_functions.h"
#include "language/actions/service_families.h"
#include "language/builtins/builtin_args.h"
#include "language/builtins/builtin_families.h"
#include "language/builtins/builtin_table_access.h"
#include "language/executor/executor.h"
#include "language/executor/run_view.h"
#include "language/host/language_host.h"
#include "platform/files/file_api.h"
#include "platform/ui/message_box.h"
#include "platform/window/keys.h"
#include "platform/window/window.h"
#include "services/app_info.h"
#include "storage/tables/any_file.h"
#include "storage/tables/table.h"

namespace {

// Help commands the top window runs.
constexpr int kHelpQuitCommand = 2, kHelpFinderCommand = 11, kHelpTopicCommand = 257;

HWND runOwner(const BuiltinCall& call) {
  cRunView* view = call.executor->view();
  return view ? view->runWindow() : nullptr;
}

// Kinds 1 to 5 ask a question and answer the button pressed; kind 6 is an
// error box, every other kind a warning; both answer 1.
int showRunMessage(HWND owner, const char* text, const char* caption, int32_t kind) {
  static constexpr UINT kQuestionButtons[] = {MB_OKCANCEL, MB_ABORTRETRYIGNORE, MB_YESNOCANCEL, MB_YESNO,
                                              MB_RETRYCANCEL};
  if (kind >= 1 && kind <= 5)
    return qoMessageBox(owner, text, caption, 0, static_cast<int>(kQuestionButtons[kind - 1] | MB_ICONQUESTION));
  qoMessageBox(owner, text, caption, 0, static_cast<int>(MB_OK | (kind == 6 ? MB_ICONHAND : MB_ICONEXCLAMATION)));
  return 1;
}

void dlgMsgBoxBuiltin(const BuiltinCall& call, BuiltinResult& r) {
  BuiltinArgs a(call);
  std::string text = a.text();
  int32_t kind = a.integer();
  r.word = static_cast<uint32_t>(showRunMessage(runOwner(call), text.c_str(), "", kind));
}

void dlgMsgBuiltin(const BuiltinCall& call, BuiltinResult& r) {
  BuiltinArgs a(call);
  std::string text = a.text();
  std::string caption = a.text();
  int32_t kind = a.integer();
  r.word = static_cast<uint32_t>(showRunMessage(runOwner(call), text.c_str(), caption.c_str(), kind));
}

void errShowMsgBuiltin(const BuiltinCall& call, BuiltinResult&) { qoErrorShow(runOwner(call)); }

void setDirBuiltin(const BuiltinCall& call, BuiltinResult&) {
  BuiltinArgs a(call);
  std::string folder = a.text();
  qoApp()->setWorkDir(folder.c_str());
}

void userNameBuiltin(const BuiltinCall& call, BuiltinResult&) {
  BuiltinArgs a(call);
  a.result() = qoApp()->userID();
}

void userPasswordBuiltin(const BuiltinCall& call, BuiltinResult&) {
  BuiltinArgs a(call);
  a.result() = qoApp()->userPWD();
}

// The id and password are cut to 20 and 8 bytes, never inside a Korean
// character.
void setUserBuiltin(const BuiltinCall& call, BuiltinResult&) {
  BuiltinArgs a(call);
  std::string id = a.text();
  std::string password = a.text();
  qoApp()->setUser(id.c_str(), password.c_str());
}

// The help request: a record of the command and its data, the topic as
// the record's text.
int askHelp(int command, const char* topic) {
  int request[2] = {command, 0};
  cNoti noti;
  noti.data = request;
  if (topic) noti.text = topic;
  return static_cast<int>(noti.sendTop(NOTI_HELP));
}

void helpQuitBuiltin(const BuiltinCall&, BuiltinResult& r) { truth(r, askHelp(kHelpQuitCommand, nullptr) != 0); }
void helpShowFinderBuiltin(const BuiltinCall&, BuiltinResult& r) {
  truth(r, askHelp(kHelpFinderCommand, nullptr) != 0);
}
void helpShowTopicBuiltin(const BuiltinCall& call, BuiltinResult& r) {
  BuiltinArgs a(call);
  std::string topic = a.text();
  truth(r, askHelp(kHelpTopicCommand, topic.c_str()) != 0);
}

void showCalculatorBuiltin(const BuiltinCall&, BuiltinResult&) {
  cNoti noti;
  noti.sendTop(NOTI_CALCULATOR);
}

void statusTextBuiltin(const BuiltinCall& call, BuiltinResult&) {
  BuiltinArgs a(call);
  std::string text = a.text();
  qoNotifyComment(runOwner(call), text.c_str());
}

void diskFreeSpaceBuiltin(const BuiltinCall& call, BuiltinResult& r) {
  BuiltinArgs a(call);
  std::string path = a.text();
  cString resolved = resolveRunFileName(*call.executor, path.c_str());
  r.wide = qoDiskFreeSpace(resolved.data() ? resolved.data() : "");
}

// The serial number of the volume of the drive whose letter is the text's
// first byte, as an unsigned 32-bit number; 0 for an empty text or a
// volume that cannot be read.
void getVolumeSerialBuiltin(const BuiltinCall& call, BuiltinResult& r) {
  BuiltinArgs a(call);
  std::string drive = a.text();
  r.wide = 0;
  if (drive.empty()) return;
  std::string root = std::string(1, drive[0]) + ":\\";
  DWORD serial = 0;
  if (GetVolumeInformationA(root.c_str(), nullptr, 0, &serial, nullptr, nullptr, nullptr, 0)) r.wide = serial;
}

// Only the Shift and Ctrl keys are told.
void isKeyPressedBuiltin(const BuiltinCall& call, BuiltinResult& r) {
  BuiltinArgs a(call);
  int32_t key = a.integer();
  truth(r, (key == VK_SHIFT || key == VK_CONTROL) && (GetAsyncKeyState(key) & 0x8000) != 0);
}

// The print settings go to the running view, which answers whether it
// took them; false without a view.
void printSetCopiesBuiltin(const BuiltinCall& call, BuiltinResult& r) {
  BuiltinArgs a(call);
  int32_t copies = a.integer();
  cRunView* view = call.executor->view();
  truth(r, view && view->sendDocument(DOC_PRINTSETTING, static_cast<WPARAM>(copies), 0) != 0);
}

void printSetMarginBuiltin(const BuiltinCall& call, BuiltinResult& r) {
  BuiltinArgs a(call);
  int32_t margins[4];
  for (int32_t& side : margins) side = a.integer();
  cRunView* view = call.executor->view();
  truth(r, view && view->sendDocument(DOC_PRINTMARGINS, 0, reinterpret_cast<LPARAM>(margins)) != 0);
}

// The methods of Frame, the application's main window: the window
// commands are posted, so that they take effect after the procedure; the
// title is set and read at once.
void framePost(UINT message, WPARAM wParam) {
  HWND top = qoApp()->getAppTopWindow();
  if (top) PostMessageA(top, message, wParam, 0);
}
void frameCloseBuiltin(const BuiltinCall&, BuiltinResult&) { framePost(WM_CLOSE, 0); }
void frameMaximizeBuiltin(const BuiltinCall&, BuiltinResult&) { framePost(WM_SYSCOMMAND, SC_MAXIMIZE); }
void frameMinimizeBuiltin(const BuiltinCall&, BuiltinResult&) { framePost(WM_SYSCOMMAND, SC_MINIMIZE); }
void frameRestoreBuiltin(const BuiltinCall&, BuiltinResult&) { framePost(WM_SYSCOMMAND, SC_RESTORE); }

void frameSetTextBuiltin(const BuiltinCall& call, BuiltinResult&) {
  BuiltinArgs a(call);
  std::string title = a.text();
  HWND top = qoApp()->getAppTopWindow();
  if (top) SetWindowTextA(top, title.c_str());
}

constexpr int kFrameTitleLimit = 999;

void frameTextBuiltin(const BuiltinCall& call, BuiltinResult&) {
  BuiltinArgs a(call);
  cString& result = a.result();
  char title[kFrameTitleLimit + 1] = {};
  HWND top = qoApp()->getAppTopWindow();
  if (top) GetWindowTextA(top, title, sizeof title);
  result = title;
}

// A form document run as a modal dialog over the view's window: it shares
// the run's table only when the form is based on that very table file.
// The value the form returns when it closes, or 0.
void dialogBoxBuiltin(const BuiltinCall& call, BuiltinResult& r) {
  BuiltinArgs a(call);
  std::string name = a.text();
  std::string title = a.text();
  r.word = 0;
  if (name.empty()) return;
  cString path = resolveRunFileName(*call.executor, name.c_str());
  if (!qoIsFile(path)) return;
  cTable* shared = nullptr;
  cTable* own = runStoredTable(*call.executor);
  cString base;
  if (own && own->path() && cAnyFile(path).basefile(base) && strIsEqualNoCase(own->path(), base)) shared = own;
  long result = 0;
  if (languageHost().runFormDialog(runOwner(call), path, shared, title.c_str(), &result))
    r.word = static_cast<uint32_t>(result);
}

// The verbs a procedure may name, without regard to case; 0 for any other.
int shellVerb(const std::string& verb) {
  if (strIsEqualNoCase(verb.c_str(), "open")) return QO_SHELL_OPEN;
  if (strIsEqualNoCase(verb.c_str(), "play")) return QO_SHELL_PLAY;
  if (strIsEqualNoCase(verb.c_str(), "print")) return QO_SHELL_PRINT;
  return 0;
}

int shellRun(const BuiltinCall& call, const std::string& file, const std::string& parameters,
             const std::string& verb) {
  int bit = shellVerb(verb);
  if (!bit) return 0;
  cString resolved = resolveRunFileName(*call.executor, file.c_str());
  return qoShellExec(resolved.data() ? resolved.data() : "", parameters.c_str(), bit) ? 1 : 0;
}

void shellExecBuiltin(const BuiltinCall& call, BuiltinResult& r) {
  BuiltinArgs a(call);
  std::string file = a.text();
  std::string verb = a.text();
  truth(r, shellRun(call, file, "", verb) != 0);
}

void shellExecParamBuiltin(const BuiltinCall& call, BuiltinResult& r) {
  BuiltinArgs a(call);
  std::string file = a.text();
  std::string parameters = a.text();
  std::string verb = a.text();
  truth(r, shellRun(call, file, parameters, verb) != 0);
}

void shellIsAvailableBuiltin(const BuiltinCall& call, BuiltinResult& r) {
  BuiltinArgs a(call);
  std::string file = a.text();
  std::string verb = a.text();
  int bit = shellVerb(verb);
  cString resolved = resolveRunFileName(*call.executor, file.c_str());
  truth(r, bit && (qoShellGetFlag(resolved.data() ? resolved.data() : "") & bit) != 0);
}

// The number goes to the telephone family with the application's outside
// line in front; the dialler's answer is the result.
void telDialBuiltin(const BuiltinCall& call, BuiltinResult& r) {
  BuiltinArgs a(call);
  std::string number = a.text();
  std::string name = a.text();
  r.word = static_cast<uint32_t>(soundFunctions().dial(number.c_str(), name.c_str()));
}

const BuiltinEntry kAppServiceEntries[] = {
    {{5, -1}, errShowMsgBuiltin},      {{35, -1}, dlgMsgBoxBuiltin},        {{36, -1}, dlgMsgBuiltin},
    {{37, -1}, setDirBuiltin},         {{39, -1}, userNameBuiltin},         {{40, -1}, userPasswordBuiltin},
    {{41, -1}, setUserBuiltin},        {{60, -1}, helpQuitBuiltin},         {{61, -1}, helpShowFinderBuiltin},
    {{62, -1}, helpShowTopicBuiltin},  {{105, -1}, statusTextBuiltin},      {{108, -1}, diskFreeSpaceBuiltin},
    {{110, -1}, showCalculatorBuiltin}, {{114, -1}, isKeyPressedBuiltin},  {{63, -1}, printSetCopiesBuiltin},
    {{64, -1}, printSetMarginBuiltin}, {{382, -1}, frameCloseBuiltin},      {{383, -1}, frameMaximizeBuiltin},
    {{384, -1}, frameMinimizeBuiltin}, {{385, -1}, frameRestoreBuiltin},    {{386, -1}, frameSetTextBuiltin},
    {{387, -1}, frameTextBuiltin},     {{30, -1}, dialogBoxBuiltin},        {{72, -1}, shellExecBuiltin},
    {{73, -1}, shellExecParamBuiltin}, {{74, -1}, shellIsAvailableBuiltin}, {{106, -1}, telDialBuiltin},
    {{109, -1}, getVolumeSerialBuiltin},
};

}  // namespace

void installAppServiceBuiltins() { installBuiltins(kAppServiceEntries); }
