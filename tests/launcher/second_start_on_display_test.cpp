// A person starts the sample application again while it runs: the copy
// already running comes to the front with the keys, even minimised or
// covered by another program, and the second start ends at once with -1;
// started while the first copy is still on its logo, it waits for the
// first copy's window, brings it forward and ends with -1 too. A program
// whose makers allow several copies runs twice.

// GoogleTest before Xlib, whose None and Bool would rename its types.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <signal.h>
#include <sys/wait.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/program.h"
#include "core/error_state.h"
#include "language/variables/variables.h"
#include "platform/testkit/desktop_programs.h"
#include "tests/launcher/sample_on_display.h"

namespace {

using qotest::SampleOnDisplay;
using qotest::waitFor;

// The launcher's exit code -1, as the process's status gives it.
constexpr int kEndedMinusOne = 255;

class SecondStart : public SampleOnDisplay {
 protected:
  // The first copy, on the screen and ready for the keys.
  ::Window firstCopy() {
    environment = {{"QO_MSGBOX_LOG", folder / "boxes.log"}};
    ::Window main = startedMainWindow();
    if (!main || !logoGone() || !readyForKeys(main)) return 0;
    return main;
  }
  bool viewable(::Window window) {
    XWindowAttributes a;
    return XGetWindowAttributes(person->display(), window, &a) && a.map_state == IsViewable;
  }
  // The person starts the application again; its exit code once it ended
  // (-1 as the launcher gives it), with no window of it ever on the screen.
  int secondStart(::Window first) {
    pid_t second = startAnother("stderr_second.txt", {{"QO_MSGBOX_LOG", folder / "boxes_second.log"}});
    bool windowOfSecond = false;
    int status = -1;
    waitFor(
        [&] {
          for (::Window w : windowsTitled("주소록")) windowOfSecond |= w != first;
          if (windowOfSecond) return true;
          status = exitCodeOf(second, 0);
          return status != -1;
        },
        20000);
    EXPECT_FALSE(windowOfSecond) << "the second start showed a main window";
    return status;
  }
  // The first copy takes a new phone number typed into it and keeps it as
  // the person closes it.
  void firstCopyTakesTheKeys(::Window main) {
    ASSERT_TRUE(readyForKeys(main)) << "the keys do not go to the first copy";
    person->tap(XK_Tab);
    person->tap(XK_Tab);
    typeText("024680");
    closedByAltF4();
    EXPECT_EQ(firstPersonField(kPhoneField), "024680");
  }
};

TEST_F(SecondStart, TheMinimisedFirstCopyComesBackWithTheKeysAndTheSecondEndsWithMinusOne) {
  if (!qoplat::testkit::WindowManager::installed()) GTEST_SKIP() << "openbox is not installed (Debian package openbox)";
  qoplat::testkit::WindowManager manager(server->name());
  ASSERT_TRUE(manager.running());
  ::Window main = firstCopy();
  ASSERT_NE(main, 0u) << stderrText();
  const RECT before = screenRect(main);
  // The person minimises it (as the window manager's button does).
  XIconifyWindow(person->display(), main, DefaultScreen(person->display()));
  XFlush(person->display());
  ASSERT_TRUE(waitFor([&] { return !viewable(main); }, 5000)) << "the window was not minimised";

  EXPECT_EQ(secondStart(main), kEndedMinusOne) << folder.read("stderr_second.txt");
  ASSERT_TRUE(waitFor([&] { return viewable(main); }, 5000)) << "the first copy stayed minimised";
  ASSERT_TRUE(readyForKeys(main));
  const RECT after = screenRect(main);
  EXPECT_EQ(after.right - after.left, before.right - before.left);
  EXPECT_EQ(after.bottom - after.top, before.bottom - before.top);
  writeScreenPng(RECT{0, 0, 1024, 768}, std::string(QO_TEST_BINARY_DIR) + "/second_start_restored.png");
  EXPECT_TRUE(boxesLogged("boxes_second.log").empty()) << folder.read("boxes_second.log");
  firstCopyTakesTheKeys(main);
}

TEST_F(SecondStart, TheCoveredFirstCopyComesToTheFrontWithoutAWindowManager) {
  if (qoplat::testkit::installedProgram("xmessage").empty())
    GTEST_SKIP() << "xmessage is not installed (Debian package x11-utils)";
  ::Window main = firstCopy();
  ASSERT_NE(main, 0u) << stderrText();
  // Another program's window covers the middle of it and has the keys.
  const RECT m = screenRect(main);
  const POINT middle{(m.left + m.right) / 2, (m.top + m.bottom) / 2};
  const std::string where =
      "400x300+" + std::to_string(middle.x - 200) + "+" + std::to_string(middle.y - 150);
  qoplat::testkit::DesktopProgram other({"xmessage", "-geometry", where, "another program"},
                                        {"DISPLAY=" + server->name()});
  ::Window cover = 0;
  ASSERT_TRUE(waitFor([&] { return (cover = person->windowAt(middle)) != main && cover != 0; }, 5000))
      << "the other program did not cover the window";
  XSetInputFocus(person->display(), cover, RevertToParent, CurrentTime);
  ASSERT_TRUE(waitFor([&] { return keysGoTo() != main; }, 5000));

  EXPECT_EQ(secondStart(main), kEndedMinusOne) << folder.read("stderr_second.txt");
  EXPECT_TRUE(waitFor([&] { return person->windowAt(middle) == main; }, 5000)) << "the first copy stays covered";
  firstCopyTakesTheKeys(main);
}

TEST_F(SecondStart, AStartWhileTheFirstCopyIsStillOnItsLogoWaitsForItsWindowAndBringsItForward) {
  if (!qoplat::testkit::WindowManager::installed()) GTEST_SKIP() << "openbox is not installed (Debian package openbox)";
  qoplat::testkit::WindowManager manager(server->name());
  ASSERT_TRUE(manager.running());
  environment = {{"QO_MSGBOX_LOG", folder / "boxes.log"}};
  // The first copy is held on its logo, before its main window is shown
  // (a slow disk or a busy machine, stood still).
  bool held = false;
  for (int tries = 0; tries < 3 && !held; ++tries) {
    if (tries > 0) {
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
      pid = -1;
      finished = false;
    }
    start();
    ASSERT_TRUE(waitFor([&] { return logoShown() || ended(); }, 20000)) << "no logo; " << stderrText();
    ASSERT_FALSE(ended()) << stderrText();
    kill(pid, SIGSTOP);
    held = windowsTitled("주소록").empty();
  }
  ASSERT_TRUE(held) << "the main window was always up before the logo was seen";

  pid_t second = startAnother("stderr_second.txt", {{"QO_MSGBOX_LOG", folder / "boxes_second.log"}});
  // The second start waits for the first copy's window and shows none of
  // its own meanwhile.
  std::vector<::Window> seen;
  auto look = [&] {
    for (::Window w : windowsTitled("주소록"))
      if (std::find(seen.begin(), seen.end(), w) == seen.end()) seen.push_back(w);
  };
  waitFor([&] { return look(), false; }, 1500);
  EXPECT_EQ(exitCodeOf(second, 0), -1) << "the second start did not wait for the first copy";
  EXPECT_TRUE(seen.empty()) << "a main window came while the first copy stood still";
  kill(pid, SIGCONT);
  int status = -1;
  waitFor([&] { return look(), (status = exitCodeOf(second, 0)) != -1; }, 20000);
  EXPECT_EQ(status, kEndedMinusOne) << folder.read("stderr_second.txt");
  ::Window main = 0;
  ASSERT_TRUE(waitFor([&] { return look(), (main = windowTitled("주소록")) != 0; }, 20000)) << stderrText();
  look();
  EXPECT_EQ(seen.size(), 1u) << "the second start showed a main window of its own";
  ASSERT_TRUE(logoGone());
  EXPECT_TRUE(boxesLogged("boxes_second.log").empty()) << folder.read("boxes_second.log");
  firstCopyTakesTheKeys(main);
}

TEST_F(SecondStart, AProgramThatAllowsSeveralCopiesRunsTwice) {
  ASSERT_TRUE(rewritePackage(app(), [](cProgram& program, cVarList&) { program.flags |= kProgramManyInstances; }))
      << qoErrorGetMsg().data();
  ::Window main = firstCopy();
  ASSERT_NE(main, 0u) << stderrText();
  pid_t second = startAnother("stderr_second.txt", {{"QO_MSGBOX_LOG", folder / "boxes_second.log"}});
  ::Window secondWindow = mainWindowBesides(main);
  ASSERT_NE(secondWindow, 0u) << "no window of the second copy; " << folder.read("stderr_second.txt");
  ASSERT_TRUE(readyForKeys(secondWindow));
  altF4();
  EXPECT_EQ(exitCodeOf(second, 10000), 0) << folder.read("stderr_second.txt");
  EXPECT_FALSE(ended()) << "the first copy ended with the second";
}

}  // namespace
