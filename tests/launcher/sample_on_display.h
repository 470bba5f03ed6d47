// The sample application run as a user runs it on a desktop: made by
// qosample, started through a copy of the launcher named after it in its
// own folder, on a private X server, with a person at the keyboard and the
// pointer (XTest) and a view of the screen.
#pragma once

// GoogleTest before Xlib: Xlib's macros (None, Bool) would rename
// GoogleTest's own types.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/program.h"
#include "app/program_package.h"
#include "core/alias_list.h"
#include "core/error_state.h"
#include "core/file_list.h"
#include "core/files.h"
#include "core/image.h"
#include "core/little_endian.h"
#include "language/variables/dll_functions.h"
#include "language/variables/variables.h"
#include "platform/testkit/ends_with_test.h"
#include "platform/testkit/print_server.h"
#include "platform/testkit/temp_folder.h"
#include "platform/testkit/x_server.h"
#include "platform/text/cp949.h"
#include "services/app_info.h"
#include "storage/records/table_records.h"
#include "storage/tables/field_values.h"
#include "storage/tables/record_field_flags.h"
#include "storage/tables/stored_records.h"
#include "storage/tables/table.h"
#include "tests/support/read_only_mount.h"
#include "tests/support/sample_made_once.h"
#include "tests/platform/screen_pictures.h"

namespace qotest {

// The sample's contacts grid inside the main window, from the window's
// top-left corner (the start form lays it out the same on every screen):
// the middle of its first row, the height of a row and a point inside its
// note column ("내용").
constexpr int kContactsFirstRowY = 300;
constexpr int kContactsRowHeight = 21;
constexpr int kContactsNoteColumnX = 420;
// The contacts grid's header row and the border between its first two
// columns, and the form's next-record button, from the same corner.
constexpr int kContactsHeaderY = 281;
constexpr int kContactsFirstBorderX = 124;
constexpr POINT kNextRecordButton{45, 519};
// The married check box's corner (its sunken box's) on the start form, and
// the people table's name field.
constexpr POINT kCheckBoxOnForm{12, 172};
constexpr int kNameField = 1;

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
  // The phone number's field of the sample's people.
  static constexpr int kPhoneField = 2;

  // The sample is made once for the file; each case runs a fresh copy.
  static void SetUpTestSuite() { SampleMadeOnce::make(); }
  static void TearDownTestSuite() { SampleMadeOnce::forget(); }

  void SetUp() override {
    if (!qoplat::testkit::XServer::installed()) GTEST_SKIP() << "Xvfb is not installed (Debian package xvfb)";
    ASSERT_TRUE(SampleMadeOnce::made()) << "qosample failed";
    namespace fs = std::filesystem;
    SampleMadeOnce::copyTo(app());
    fs::copy_file(std::string(QO_BIN_DIR) + "/qolaunch", app() + "/" + kName);
    fs::create_symlink(std::string(QO_BIN_DIR) + "/libqoplatform.so", app() + "/libqoplatform.so");
    if (withoutLogo) {
      ASSERT_TRUE(rewriteSamplePackage(app(), [](cProgram&, cVarList&) {}, false));
    }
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
    // Only a copy still running is ended: one already waited for (its exit
    // code taken) is no longer ours, and its number may be another
    // program's by now.
    for (pid_t other : others) {
      if (waitpid(other, nullptr, WNOHANG) != 0) continue;
      kill(other, SIGKILL);
      waitpid(other, nullptr, 0);
    }
    qoApp()->setProjectStamp("");
    qoErrorClear();
    person.reset();
    server.reset();
  }

  std::string app() const { return folder / "app"; }

  // A fixture whose cases do not look at the logo runs the sample's
  // program without it, as an application made without a logo starts: the
  // two seconds the logo stays up are no part of what they check. Set in
  // the fixture's constructor.
  bool withoutLogo = false;

  // Starts the application as scripts/run.sh does, on the private display;
  // what it writes to stderr goes to a file of the folder.
  void start() {
    pid = launch(folder / "stderr.txt", environment);
    startedAt = monotonicMs();
  }

  // Starts one more instance of the application on the same folder and
  // display, with more of its environment; its stderr goes to the named
  // file of the folder. It is ended with the test.
  pid_t startAnother(const std::string& errorsName,
                     const std::vector<std::pair<std::string, std::string>>& more, const std::string& where = {}) {
    pid_t other = launch(folder / errorsName, more, where);
    others.push_back(other);
    return other;
  }

  // Waits for a process started by startAnother to end; its exit code, or
  // -1 when it is still running after the time.
  int exitCodeOf(pid_t other, int milliseconds) {
    int status = 0;
    if (!waitFor([&] { return waitpid(other, &status, WNOHANG) == other; }, milliseconds)) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1000 - WTERMSIG(status);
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

  // The shown top-level X windows whose title is the CP949 text (inside
  // the window manager's frame when one runs).
  std::vector<::Window> windowsTitled(const std::string& cp949Title) {
    Display* d = person->display();
    XSync(d, False);
    std::vector<::Window> found;
    titledBelow(DefaultRootWindow(d), qoplat::cp949ToUtf8(cp949Title), 2, found);
    return found;
  }
  void titledBelow(::Window parent, const std::string& utf8Title, int depth, std::vector<::Window>& found) {
    Display* d = person->display();
    ::Window root = 0, up = 0, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(d, parent, &root, &up, &children, &count)) return;
    for (unsigned i = 0; i < count; ++i) {
      XWindowAttributes a;
      if (!XGetWindowAttributes(d, children[i], &a) || a.map_state != IsViewable) continue;
      if (person->property(children[i], "_NET_WM_NAME") == utf8Title)
        found.push_back(children[i]);
      else if (depth > 1)
        titledBelow(children[i], utf8Title, depth - 1, found);
    }
    if (children) XFree(children);
  }
  ::Window windowTitled(const std::string& cp949Title) {
    std::vector<::Window> found = windowsTitled(cp949Title);
    return found.empty() ? 0 : found[0];
  }

  // The person confirms the dialog with Enter. A busy desktop may give the
  // dialog its focus late, so Enter is pressed again while that same dialog
  // stays; true once no window of its title is left (the pages may take a
  // while to go out under a window of the same title).
  bool confirmWithEnter(::Window dialog, const std::string& cp949Title) {
    bool confirmed = false;
    for (int tries = 0; tries < 5 && !confirmed; ++tries) {
      person->tap(XK_Return);
      confirmed = waitFor([&] { return windowTitled(cp949Title) != dialog; }, 4000);
    }
    return confirmed && waitFor([&] { return windowTitled(cp949Title) == 0; }, 60000);
  }

  // Waits until the screen stops changing in the area (the program has
  // taken in what was done).
  void settle(const RECT& area) { settledPicture(area); }

  // The screen's picture of the window once it has stayed the same for a
  // while but for a blinking caret (a thin bar that comes and goes).
  std::vector<uint32_t> settledPicture(const RECT& area) {
    std::vector<uint32_t> last = person->grab(area);
    waitFor(
        [&] {
          usleep(150 * 1000);
          std::vector<uint32_t> now = person->grab(area);
          RECT d = difference(last, now, area);
          last = now;
          return d.right - d.left <= 3;
        },
        8000);
    return last;
  }
  // The corner of the first unchecked check box in an area of the screen:
  // a 12-pixel shadow line across and down from it and a white inside.
  POINT uncheckedBox(const RECT& area) {
    constexpr uint32_t kShadow = 0x808080, kWhite = 0xFFFFFF;
    std::vector<uint32_t> px = person->grab(area);
    int w = area.right - area.left, h = area.bottom - area.top;
    auto at = [&](int x, int y) { return px[static_cast<size_t>(y) * w + x] & 0xFFFFFF; };
    for (int y = 0; y + 13 < h; ++y)
      for (int x = 0; x + 13 < w; ++x) {
        bool box = true;
        for (int i = 0; i < 12 && box; ++i) box = at(x + i, y) == kShadow && at(x, y + i) == kShadow;
        for (int i = 2; i < 11 && box; ++i)
          for (int j = 2; j < 11 && box; ++j) box = at(x + i, y + j) == kWhite;
        if (box) return POINT{area.left + x, area.top + y};
      }
    return POINT{-1, -1};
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

  // Whether the caret comes to blink within the rows of `row` in the
  // window: a person sees where the keys will go before typing.
  bool caretBlinksIn(const RECT& window, const RECT& row) {
    return waitFor(
        [&] {
          RECT caret = blinkingCaret(window, 1500);
          return caret.bottom > caret.top && caret.top >= row.top && caret.bottom <= row.bottom;
        },
        8000);
  }

  // The application's program package in `home` read into `program` and
  // `logo`; false when it cannot be read.
  static bool readPackage(const std::string& home, cProgram& program, cImage& logo) {
    return readSamplePackage(home, program, logo);
  }

  // Writes the application's program package in `home` again with what
  // `edit` changes of its program record and globals; false when it cannot
  // be read or written.
  static bool rewritePackage(const std::string& home, const std::function<void(cProgram&, cVarList&)>& edit) {
    return rewriteSamplePackage(home, edit);
  }

  // A field of a person (the record's number), read from the table on disk
  // as the application left it (the copy in `where`, the test's own when
  // empty); "?" when it cannot be read.
  std::string storedPersonField(long record, int field, const std::string& where = {}) {
    return storedField("ADDRESS.YB", record, field, where);
  }
  // The same of a record of another table of the application's folder (its
  // file name, CP949).
  std::string storedField(const std::string& table, long record, int field, const std::string& where = {}) {
    std::string home = where.empty() ? app() : where;
    cProgram program;
    cImage logo;
    if (!readPackage(home, program, logo)) return "?";
    qoApp()->setProjectStamp(program.projectStamp);
    cTable people;
    if (!people.open((home + "/" + table).c_str())) return "?";
    std::vector<char> stored(static_cast<size_t>(people.recSize()));
    if (!people.records().recRead(stored.data(), record)) return "?";
    cString value = people.values().fldValueStr(stored.data(), field);
    return value.data() ? value.data() : "";
  }
  std::string firstPersonField(int field) { return storedPersonField(0, field); }
  // The people's table as the application left it: whether a record is
  // marked deleted (-1 when it cannot be read).
  int storedPersonDeleted(long record) {
    if (storedPersonField(0, 0) == "?") return -1;  // sets the project's stamp
    cTable people;
    if (!people.open((app() + "/ADDRESS.YB").c_str())) return -1;
    std::vector<char> r(static_cast<size_t>(people.recSize()));
    if (!people.records().recRead(r.data(), record)) return -1;
    return recflagHas(r.data(), RECFLAG_DELETED) ? 1 : 0;
  }
  // The number of people in the table as the application left it (-1 when
  // it cannot be read).
  long storedPeople() {
    if (storedPersonField(0, 0) == "?") return -1;
    cTable people;
    return people.open((app() + "/ADDRESS.YB").c_str()) ? people.entries() : -1;
  }

  // The main window of another instance than the one of `shown`, once it
  // is on the screen; 0 when none comes within the time.
  ::Window mainWindowBesides(::Window shown, int milliseconds = 20000) {
    ::Window found = 0;
    waitFor(
        [&] {
          for (::Window w : windowsTitled("주소록"))
            if (w != shown) found = w;
          return found != 0;
        },
        milliseconds);
    return found;
  }

  // The shown top-level windows the program places itself (menus, drop-down
  // lists, tips, the logo), of some size.
  std::vector<::Window> placedWindowsShown() {
    Display* d = person->display();
    ::Window root = DefaultRootWindow(d), parent = 0, *children = nullptr;
    unsigned count = 0;
    std::vector<::Window> placed;
    XSync(d, False);
    if (!XQueryTree(d, root, &root, &parent, &children, &count)) return placed;
    for (unsigned i = 0; i < count; ++i) {
      XWindowAttributes a;
      if (XGetWindowAttributes(d, children[i], &a) && a.map_state == IsViewable && a.override_redirect &&
          a.width > 10 && a.height > 10)
        placed.push_back(children[i]);
    }
    if (children) XFree(children);
    return placed;
  }
  // Whether the window is the logo: the picture the program package
  // carries, at its size.
  bool isLogo(::Window window) {
    if (logoSize.cx == 0) {
      cProgram program;
      cImage logo;
      if (readPackage(app(), program, logo)) logoSize = SIZE{logo.width(), logo.height()};
    }
    XWindowAttributes a;
    return logoSize.cx > 0 && XGetWindowAttributes(person->display(), window, &a) && a.width == logoSize.cx &&
           a.height == logoSize.cy;
  }
  bool logoShown() {
    for (::Window w : placedWindowsShown())
      if (isLogo(w)) return true;
    return false;
  }
  // Waits for the logo to go: the start is over (the logo stays up for its
  // time even when the main window is there before it) and the
  // application takes what the person does. False when it stays.
  bool logoGone() { return waitFor([&] { return !logoShown(); }, 20000); }

  // Waits for a menu (or a list the program drops) to come up, however
  // long the program still shows its logo first: a window the program
  // places itself that was not up `before` the person asked for it. The
  // keys that follow go to it. Its window, 0 when none comes.
  ::Window menuShown(const std::vector<::Window>& before) {
    ::Window menu = 0;
    waitFor(
        [&] {
          for (::Window w : placedWindowsShown())
            if (!isLogo(w) && std::find(before.begin(), before.end(), w) == before.end()) menu = w;
          return menu != 0;
        },
        10000);
    return menu;
  }
  // Waits until the keys go to the window and it is drawn: a person types
  // into a window, or looks at it, once it is in front and still. False
  // when the keys never go there.
  bool readyForKeys(::Window window) {
    if (!waitFor([&] { return keysGoTo() == window; }, 10000)) return false;
    settle(screenRect(window));
    return true;
  }

  // Starts the application and waits for its main window on the screen.
  ::Window startedMainWindow() {
    start();
    ::Window main = 0;
    EXPECT_TRUE(waitFor([&] { return ended() || (main = windowTitled("주소록")) != 0; }, 20000))
        << "no main window; " << stderrText();
    EXPECT_FALSE(ended()) << "ended with " << exitCode << ": " << stderrText();
    return main;
  }
  // Starts the application with the print server given, whose queue
  // "office" writes office.pdf into the folder, and its message boxes
  // logged to boxes.log; its main window once it has settled on the
  // screen, 0 when there is none.
  ::Window startedWithPrinter(qoplat::testkit::PrintServer& printers) {
    EXPECT_TRUE(printers.running());
    chmod(folder.path().c_str(), 0777);
    EXPECT_TRUE(printers.addFileQueue("office", folder / "office.pdf", true));
    environment = {{"QO_MSGBOX_LOG", folder / "boxes.log"}, {"CUPS_SERVER", printers.address()}};
    ::Window main = startedMainWindow();
    if (main) {
      EXPECT_TRUE(logoGone()) << "the logo stayed";
      settle(screenRect(main));
    }
    return main;
  }
  // Digits and dots.
  void typeText(const char* text) {
    for (const char* c = text; *c; ++c) person->tap(*c == '.' ? XK_period : XK_0 + (*c - '0'));
  }
  // The menu bar's 서류(&F), then the entry at that many steps down.
  void documentMenu(int down) {
    const std::vector<::Window> before = placedWindowsShown();
    person->key(XK_Alt_L, true);
    person->tap(XK_f);
    person->key(XK_Alt_L, false);
    EXPECT_NE(menuShown(before), 0u) << "the document menu did not open";
    for (int i = 0; i < down; ++i) person->tap(XK_Down);
    person->tap(XK_Return);
  }
  void altF4() {
    person->key(XK_Alt_L, true);
    person->tap(XK_F4);
    person->key(XK_Alt_L, false);
  }
  // Alt+F4 closes the application, which ends at once, cleanly (exit code
  // 0; what it wrote to stderr shown otherwise).
  void closedByAltF4() {
    altF4();
    ASSERT_TRUE(waitFor([&] { return ended(); }, 10000)) << "still running after Alt+F4";
    EXPECT_EQ(exitCode, 0) << stderrText();
  }
  // The window the server gives the keys to.
  ::Window keysGoTo() {
    ::Window focus = 0;
    int revert = 0;
    XGetInputFocus(person->display(), &focus, &revert);
    return focus;
  }
  // A shown top-level window of some size other than the main ones (a box).
  // Menus, drop-down lists and tips the program places itself
  // (override-redirect) are no box: a menu stays up until the program has
  // taken in the key that chose from it, and the box that choice brings
  // comes only after the menu is gone.
  ::Window otherWindowShown(const std::vector<::Window>& mains) {
    Display* d = person->display();
    ::Window root = DefaultRootWindow(d), parent = 0, *children = nullptr, found = 0;
    unsigned count = 0;
    XSync(d, False);
    if (!XQueryTree(d, root, &root, &parent, &children, &count)) return 0;
    for (unsigned i = 0; i < count && !found; ++i) {
      XWindowAttributes a;
      if (std::find(mains.begin(), mains.end(), children[i]) == mains.end() &&
          XGetWindowAttributes(d, children[i], &a) && a.map_state == IsViewable && !a.override_redirect &&
          a.width > 10 && a.height > 10)
        found = children[i];
    }
    if (children) XFree(children);
    return found;
  }
  ::Window otherWindowShown(::Window main) { return otherWindowShown(std::vector<::Window>{main}); }
  // The lines of a message-box log (QO_MSGBOX_LOG) of the folder.
  std::vector<std::string> boxesLogged(const std::string& name = "boxes.log") const {
    std::vector<std::string> lines;
    std::string all = folder.read(name);
    for (size_t at = 0, end; (end = all.find('\n', at)) != std::string::npos; at = end + 1)
      lines.push_back(all.substr(at, end - at));
    return lines;
  }

  // Where a button of the start form's right column is on the screen: the
  // find button's face is the first wide run of button grey that starts in
  // the window's right half (the tool bar's grey runs from its left edge);
  // the buttons stand 36 pixels apart under it (1 the menu, 2 the queries).
  POINT startFormButton(const RECT& area, int below) {
    const std::vector<uint32_t> shot = person->grab(area);
    const int width = area.right - area.left, height = area.bottom - area.top;
    for (int y = 0; y < height; ++y) {
      int start = -1;
      for (int x = 0; x < width; ++x) {
        if ((shot[static_cast<size_t>(y * width + x)] & 0xFFFFFF) != 0xC0C0C0) {
          start = -1;
          continue;
        }
        if (start < 0) start = x;
        if (x - start == 80 && start > width / 2) return POINT{area.left + start + 40, area.top + y + 36 * below + 12};
      }
    }
    return POINT{};
  }
  // Clicks a button whose click opens a menu and chooses the entry that
  // many steps down with the keys; a picture of the open menu when named.
  void chooseFromButtonMenu(POINT button, int down, const std::string& picture = "") {
    ASSERT_NE(button.x, 0) << "no button found";
    // The menu opens under the pointer: the screen there changes.
    const RECT below{button.x - 10, button.y, button.x + 150, button.y + 60};
    const std::vector<uint32_t> before = person->grab(below);
    const std::vector<::Window> placedBefore = placedWindowsShown();
    person->click(button);
    ASSERT_TRUE(waitFor([&] { return person->grab(below) != before; }, 10000)) << stderrText();
    const ::Window menu = menuShown(placedBefore);
    ASSERT_NE(menu, 0u) << "the button's menu did not open";
    settle(screenRect(menu));
    if (!picture.empty())
      writeScreenPng(RECT{button.x - 120, button.y - 40, button.x + 200, button.y + 80},
                     std::string(QO_TEST_BINARY_DIR) + "/" + picture);
    for (int i = 0; i <= down; ++i) person->tap(XK_Down);
    person->tap(XK_Return);
  }

  // More of the application's environment, set before start().
  std::vector<std::pair<std::string, std::string>> environment;
  // The application sees its folder read-only, as on a read-only medium or
  // share (a mount of its own); set before start(). It ends at once with
  // kNoReadOnlyMount where the system lets no user make one.
  bool onReadOnlyMedium = false;
  // A PNG of a rectangle of the screen, to be looked at.
  void writeScreenPng(const RECT& area, const std::string& path) {
    writePixels(path, person->grab(area), area.right - area.left, area.bottom - area.top);
  }

  qoplat::testkit::TempFolder folder;
  std::unique_ptr<qoplat::testkit::XServer> server;
  std::unique_ptr<qoplat::testkit::XPerson> person;
  pid_t pid = -1;
  long long startedAt = 0;
  bool finished = false;
  int exitCode = -1;
  std::vector<pid_t> others;
  SIZE logoSize{0, 0};

 private:
  // `where` is the application's folder (the test's own copy when empty).
  pid_t launch(const std::string& errors, const std::vector<std::pair<std::string, std::string>>& more,
               std::string where = {}) {
    std::string display = server->name();
    if (where.empty()) where = app();
    const pid_t test = getpid();
    pid_t child = fork();
    if (child == 0) {
      if (!qoplat::testkit::endsWithTest(test, SIGTERM)) _exit(127);
      if (onReadOnlyMedium && !mountReadOnlyHere(where)) _exit(kNoReadOnlyMount);
      setenv("DISPLAY", display.c_str(), 1);
      unsetenv("QO_HEADLESS");
      unsetenv("QO_MSGBOX_LOG");
      unsetenv("QO_MSGBOX_ANSWERS");
      for (const auto& [name, value] : more) setenv(name.c_str(), value.c_str(), 1);
      if (chdir(where.c_str()) != 0) _exit(126);
      if (!freopen(errors.c_str(), "w", stderr)) _exit(126);
      execl((where + "/" + kName).c_str(), kName, static_cast<char*>(nullptr));
      _exit(127);
    }
    return child;
  }
};

}  // namespace qotest
