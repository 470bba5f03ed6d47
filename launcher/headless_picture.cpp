#include "launcher/headless_picture.h"

#include <cstdlib>
#include <string>

#include "platform/system/modules.h"
#include "platform/window/backend.h"
#include "platform/window/window.h"
#include "platform/window/window_picture.h"

namespace {

typedef HWND (*TopWindowQuery)(void);

class PictureThenClose : public qoplat::DisplayBackend {
 public:
  explicit PictureThenClose(std::string path) : path_(std::move(path)) {}

  bool waitForInput(DWORD) override {
    if (done_) return false;
    HWND top = topWindow();
    if (!top || !IsWindowVisible(top)) return false;
    done_ = true;
    qoplat::writeWindowPng(top, path_.c_str());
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

  std::string path_;
  bool done_ = false;
};

}  // namespace

void watchHeadlessRun() {
  const char* path = std::getenv(kHeadlessPictureSetting);
  if (!path || !*path || qoplat::displayBackend().showsWindows()) return;
  static PictureThenClose watcher{std::string(path)};
  qoplat::setDisplayBackend(&watcher);
}
