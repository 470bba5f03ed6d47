// The sample application run as a user runs it on a desktop: made by
// qosample, started through a copy of the launcher named after it in its
// own folder, on a private X server, with a person at the keyboard and the
// pointer (XTest) and a view of the screen.
#pragma once

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <cairo.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/testkit/temp_folder.h"
#include "platform/testkit/x_server.h"
#include "platform/text/cp949.h"

namespace qotest {

// Milliseconds on the monotonic clock.
inline long long monotonicMs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<long long>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

// Polls `done` every few milliseconds until it holds or the time passes.
inline bool waitFor(const std::function<bool()>& done, int milliseconds) {
  long long end = monotonicMs() + milliseconds;
  while (!done()) {
    if (monotonicMs() > end) return false;
    usleep(20 * 1000);
  }
  return true;
}

class SampleOnDisplay : public testing::Test {
 protected:
  static constexpr const char* kName = "addrbook";

  // The sample is made once for the file; each case runs a fresh copy.
  static void SetUpTestSuite() {
    made() = std::make_unique<qoplat::testkit::TempFolder>();
    std::string command = std::string(QO_BIN_DIR) + "/qosample '" + (*made() / "sample") + "' > /dev/null";
    sampleMade() = std::system(command.c_str()) == 0;
  }
  static void TearDownTestSuite() { made().reset(); }

  void SetUp() override {
    if (!qoplat::testkit::XServer::installed()) GTEST_SKIP() << "Xvfb is not installed (Debian package xvfb)";
    ASSERT_TRUE(sampleMade()) << "qosample failed";
    namespace fs = std::filesystem;
    fs::copy(*made() / "sample", app(), fs::copy_options::recursive);
    fs::copy_file(std::string(QO_BIN_DIR) + "/qolaunch", app() + "/" + kName);
    fs::create_symlink(std::string(QO_BIN_DIR) + "/libqoplatform.so", app() + "/libqoplatform.so");
    server = std::make_unique<qoplat::testkit::XServer>();
    ASSERT_TRUE(server->running()) << "Xvfb did not start";
    person = std::make_unique<qoplat::testkit::XPerson>(server->name());
    ASSERT_NE(person->display(), nullptr);
  }

  void TearDown() override {
    if (pid > 0 && !ended()) {
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
    }
    person.reset();
    server.reset();
  }

  std::string app() const { return folder / "app"; }

  // Starts the application as scripts/run.sh does, on the private display;
  // what it writes to stderr goes to a file of the folder.
  void start() {
    std::string display = server->name(), where = app(), errors = folder / "stderr.txt";
    pid = fork();
    if (pid == 0) {
      setenv("DISPLAY", display.c_str(), 1);
      unsetenv("QO_HEADLESS");
      unsetenv("QO_MSGBOX_LOG");
      unsetenv("QO_MSGBOX_ANSWERS");
      for (const auto& [name, value] : environment) setenv(name.c_str(), value.c_str(), 1);
      if (chdir(where.c_str()) != 0) _exit(126);
      if (!freopen(errors.c_str(), "w", stderr)) _exit(126);
      execl((where + "/" + kName).c_str(), kName, static_cast<char*>(nullptr));
      _exit(127);
    }
    startedAt = monotonicMs();
  }

  // True once the process has ended; its exit code is then in `exitCode`.
  bool ended() {
    if (pid <= 0) return true;
    if (finished) return true;
    int status = 0;
    if (waitpid(pid, &status, WNOHANG) != pid) return false;
    finished = true;
    exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1000 - WTERMSIG(status);
    return true;
  }

  std::string stderrText() const { return folder.read("stderr.txt"); }

  // The shown top-level X window whose title is the CP949 text.
  ::Window windowTitled(const std::string& cp949Title) {
    Display* d = person->display();
    std::string wanted = qoplat::cp949ToUtf8(cp949Title);
    ::Window root = DefaultRootWindow(d), parent = 0, *children = nullptr, found = 0;
    unsigned count = 0;
    XSync(d, False);
    if (!XQueryTree(d, root, &root, &parent, &children, &count)) return 0;
    for (unsigned i = 0; i < count && !found; ++i) {
      XWindowAttributes a;
      if (!XGetWindowAttributes(d, children[i], &a) || a.map_state != IsViewable) continue;
      if (person->property(children[i], "_NET_WM_NAME") == wanted) found = children[i];
    }
    if (children) XFree(children);
    return found;
  }

  // Where a top-level window is on the screen.
  RECT screenRect(::Window window) {
    Display* d = person->display();
    XWindowAttributes a;
    if (!XGetWindowAttributes(d, window, &a)) return RECT{};
    int x = 0, y = 0;
    ::Window child;
    XTranslateCoordinates(d, window, DefaultRootWindow(d), 0, 0, &x, &y, &child);
    return RECT{x, y, x + a.width, y + a.height};
  }

  // A rectangle of the screen where two pictures of it differ (empty when
  // they are the same).
  static RECT difference(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b, const RECT& area) {
    int w = area.right - area.left;
    RECT out{0, 0, 0, 0};
    bool any = false;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i) {
      if (a[i] == b[i]) continue;
      int x = area.left + static_cast<int>(i) % w, y = area.top + static_cast<int>(i) / w;
      if (!any) out = RECT{x, y, x + 1, y + 1};
      out.left = std::min<int>(out.left, x);
      out.top = std::min<int>(out.top, y);
      out.right = std::max<int>(out.right, x + 1);
      out.bottom = std::max<int>(out.bottom, y + 1);
      any = true;
    }
    return out;
  }

  // Watches the window for a blinking caret: a thin upright bar that comes
  // and goes while nothing else changes. Its place on the screen, or an
  // empty rectangle when none blinks within the time.
  RECT blinkingCaret(const RECT& area, int milliseconds = 8000) {
    std::vector<uint32_t> first = person->grab(area);
    RECT bar{};
    bool shown = false, gone = false;
    waitFor(
        [&] {
          std::vector<uint32_t> now = person->grab(area);
          RECT d = difference(first, now, area);
          if (d.right == d.left) {
            gone = shown;  // back as it was after it changed: it blinks
            return shown && gone;
          }
          if (d.right - d.left > 3 || d.bottom - d.top < 8 || d.bottom - d.top > 40) {
            first = now;  // something else was still being drawn
            shown = false;
            return false;
          }
          bar = d;
          shown = true;
          return false;
        },
        milliseconds);
    return shown && gone ? bar : RECT{};
  }

  // More of the application's environment, set before start().
  std::vector<std::pair<std::string, std::string>> environment;
  // A PNG of a rectangle of the screen, to be looked at.
  void writeScreenPng(const RECT& area, const std::string& path) {
    std::vector<uint32_t> pixels = person->grab(area);
    int w = area.right - area.left, h = area.bottom - area.top;
    if (pixels.size() != static_cast<size_t>(w) * h) return;
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
    unsigned char* data = cairo_image_surface_get_data(s);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        reinterpret_cast<uint32_t*>(data + y * cairo_image_surface_get_stride(s))[x] = pixels[y * w + x];
    cairo_surface_mark_dirty(s);
    cairo_surface_write_to_png(s, path.c_str());
    cairo_surface_destroy(s);
  }

  qoplat::testkit::TempFolder folder;
  std::unique_ptr<qoplat::testkit::XServer> server;
  std::unique_ptr<qoplat::testkit::XPerson> person;
  pid_t pid = -1;
  long long startedAt = 0;
  bool finished = false;
  int exitCode = -1;

 private:
  static std::unique_ptr<qoplat::testkit::TempFolder>& made() {
    static std::unique_ptr<qoplat::testkit::TempFolder> f;
    return f;
  }
  static bool& sampleMade() {
    static bool ok = false;
    return ok;
  }
};

}  // namespace qotest
