// Exercised by tests/app/main_commands_test.cpp.
#include "app/help_file.h"

#include <cstring>

#include "app/main_state.h"
#include "core/error_state.h"
#include "core/file_name.h"
#include "core/messages.h"
#include "platform/shell_open/shell_execute.h"
#include "services/app_info.h"
#include "services/message_boxes.h"

int showHelp(HWND owner, const int* helpRequest) {
  const cString& helpFile = mainState().program.helpFile;
  if (helpFile.isBlank()) {
    MbError(owner, kMsgHelpFileNotSet);
    return 0;
  }
  // A name without a folder lies beside the application.
  cFileName file;
  file.fullWithDir(helpFile, qoApp()->appDir(), nullptr);
  if (!file.isExistNoError()) {
    MbError(owner, kMsgHelpFileMissing);
    return 0;
  }
  if (helpRequest && helpRequest[0] == kHelpQuit) return 1;
  SHELLEXECUTEINFOA open{};
  open.cbSize = sizeof open;
  open.fMask = SEE_MASK_FLAG_NO_UI;
  open.hwnd = owner;
  open.lpVerb = "open";
  open.lpFile = file;
  open.nShow = SW_SHOWNORMAL;
  if (ShellExecuteExA(&open)) return 1;
  // What the user reads: that help cannot be shown, then the system's reason.
  qoErrorSetSystem(kMsgHelpCannotShow);
  cString text = kMsgHelpCannotShow;
  cString reason = qoErrorGetMsg();
  if (std::strcmp(reason, kMsgHelpCannotShow) != 0) text << "\n" << reason;
  qoErrorSetMsg(text);
  qoErrorSetFile(file);
  qoErrorShow(owner);
  return 0;
}
