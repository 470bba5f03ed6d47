// Exercised by tests/launcher/sample_headless_print_test.cpp.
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
typedef int (*DocumentOpening)(const char*);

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
  HeadlessRun(std::string picture, bool print, std::string open)
      : picture_(std::move(picture)), print_(print), open_(std::move(open)) {}

  bool waitForInput(DWORD) override {
    // Waits while the document opens (a sort that lets the user cancel
    // peeks at the queue) come back here: they are not the loop's.
    if (done_ || opening_) return false;
    HWND top = topWindow();
    if (!top || !IsWindowVisible(top)) return false;
    if (!picture_.empty()) qoplat::writeWindowPng(top, picture_.c_str());
    picture_.clear();
    if (!open_.empty()) {
      // The document opens now; the loop settles it before the next wait.
      const std::string document = std::move(open_);
      open_.clear();
      auto opening = reinterpret_cast<DocumentOpening>(runTimeEntry("qoxOpenDocument"));
      opening_ = true;
      if (opening) opening(document.c_str());
      opening_ = false;
      return true;
    }
    done_ = true;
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
  static void* runTimeEntry(const char* name) {
    HMODULE library = GetModuleHandleA("QO.11.DLL");
    return reinterpret_cast<void*>(library ? GetProcAddress(library, name) : nullptr);
  }
  static HWND topWindow() {
    auto query = reinterpret_cast<TopWindowQuery>(runTimeEntry("QueryAppTopWindow"));
    return query ? query() : HWND();
  }

  std::string picture_;
  bool print_;
  std::string open_;
  bool opening_ = false;
  bool done_ = false;
};

}  // namespace

void watchHeadlessRun() {
  const char* path = std::getenv(kHeadlessPictureSetting);
  const char* print = std::getenv(kHeadlessPrintSetting);
  const char* open = std::getenv(kHeadlessOpenSetting);
  const bool printing = print && *print;
  if ((!path || !*path) && !printing) return;
  if (qoplat::displayBackend().showsWindows()) return;
  static HeadlessRun watcher{std::string(path ? path : ""), printing, std::string(open ? open : "")};
  qoplat::setDisplayBackend(&watcher);
}
