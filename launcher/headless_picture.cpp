#include "launcher/headless_picture.h"

#include <cstdlib>
#include <string>

#include "platform/dialogs/common_dialogs.h"
#include "platform/system/modules.h"
#include "platform/window/backend.h"
#include "platform/window/window.h"
#include "platform/window/window_picture.h"

namespace {

typedef HWND (*TopWindowQuery)(void);

// The main window's print command (the document menu's print entry).
constexpr WPARAM kPrintCommand = 32774;

// Confirms the print dialog as it opens, with the printer and range it
// offers; every other dialog is left to the headless default.
class PrintDialogConfirmed : public qoplat::CommonDialogWatcher {
 public:
  qoplat::DialogAnswer answerDialog(qoplat::CommonDialog kind, void*, qoplat::DialogChoice*) override {
    return kind == qoplat::CommonDialog::Print ? qoplat::DialogAnswer::Confirm : qoplat::DialogAnswer::Cancel;
  }
};

class HeadlessRun : public qoplat::DisplayBackend {
 public:
  HeadlessRun(std::string picture, bool print) : picture_(std::move(picture)), print_(print) {}

  bool waitForInput(DWORD) override {
    if (done_) return false;
    HWND top = topWindow();
    if (!top || !IsWindowVisible(top)) return false;
    done_ = true;
    if (!picture_.empty()) qoplat::writeWindowPng(top, picture_.c_str());
    if (print_) {
      PrintDialogConfirmed confirming;
      qoplat::CommonDialogWatcher* before = qoplat::setCommonDialogWatcher(&confirming);
      SendMessageA(top, WM_COMMAND, kPrintCommand, 0);
      qoplat::setCommonDialogWatcher(before);
    }
    PostMessageA(top, WM_CLOSE, 0, 0);
    return true;
  }

 private:
  static HWND topWindow() {
    HMODULE library = GetModuleHandleA("QO.11.DLL");
    auto query = reinterpret_cast<TopWindowQuery>(
        reinterpret_cast<void*>(library ? GetProcAddress(library, "QueryAppTopWindow") : nullptr));
    return query ? query() : HWND();
  }

  std::string picture_;
  bool print_;
  bool done_ = false;
};

}  // namespace

void watchHeadlessRun() {
  const char* path = std::getenv(kHeadlessPictureSetting);
  const char* print = std::getenv(kHeadlessPrintSetting);
  const bool printing = print && *print;
  if ((!path || !*path) && !printing) return;
  if (qoplat::displayBackend().showsWindows()) return;
  static HeadlessRun watcher{std::string(path ? path : ""), printing};
  qoplat::setDisplayBackend(&watcher);
}
