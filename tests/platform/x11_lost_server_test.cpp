// The display going away under a running program (the person's session
// ends, the server stops, the network to it drops): the program ends
// instead of spinning on the dead connection.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "platform/testkit/desktop_programs.h"
#include "platform/testkit/x_server.h"
#include "platform/x11/x11_start.h"
#include "tests/platform/window_test_support.h"

using qoplat::testkit::InputMethodServer;
using qoplat::testkit::KoreanInput;
using qoplat::testkit::XServer;

namespace {

// In a child: a window with a field holding the focus, so that the input
// method has a context open for it; says "ready" on the pipe, then waits
// for the person as a program does.
[[noreturn]] void showFieldAndWait(const std::string& display, const std::string& modifiers, int ready) {
  setenv("XMODIFIERS", modifiers.c_str(), 1);
  if (!qoplat::x11::openDisplay(display.c_str())) _exit(2);
  qotest::MessageLog log;  // the window's class
  HWND w = qotest::makeTopLevel("QoTestRecorder", WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT{100, 100, 420, 200});
  HWND field = CreateWindowExA(0, "edit", "", WS_CHILD | WS_VISIBLE | WS_BORDER, 10, 10, 280, 24, w,
                               HMENU(static_cast<uint32_t>(1)), nullptr, nullptr);
  UpdateWindow(w);
  SetFocus(field);
  if (!qoplat::testkit::pumpUntil([&] { return qoplat::x11::inputStyleOf(w) != qoplat::x11::InputStyle::Absent; }))
    _exit(3);
  (void)!write(ready, "r", 1);
  MSG message;
  while (GetMessageA(&message, nullptr, 0, 0) > 0) DispatchMessageA(&message);
  _exit(0);
}

TEST(LostServer, AProgramWithAnInputContextEndsWhenItsDisplayGoesAway) {
  if (!XServer::installed()) GTEST_SKIP() << "Xvfb is not installed (Debian package xvfb)";
  const std::string missing = InputMethodServer::missing(KoreanInput::Ibus);
  if (!missing.empty()) GTEST_SKIP() << missing << " is not installed";
  auto server = std::make_unique<XServer>();
  ASSERT_TRUE(server->running()) << "Xvfb did not start";
  auto im = std::make_unique<InputMethodServer>(KoreanInput::Ibus, server->name());
  ASSERT_TRUE(im->running()) << "the input method did not start: no " << im->stalled();

  int pipeFds[2];
  ASSERT_EQ(pipe(pipeFds), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(pipeFds[0]);
    showFieldAndWait(server->name(), im->modifiers(), pipeFds[1]);
  }
  close(pipeFds[1]);
  char said = 0;
  const bool ready = read(pipeFds[0], &said, 1) == 1;
  close(pipeFds[0]);
  if (!ready) {
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    FAIL() << "the program did not show its field with an input context";
  }

  // The session ends: the input method and the server go.
  server.reset();
  int status = 0;
  pid_t ended = 0;
  for (int waited = 0; (ended = waitpid(child, &status, WNOHANG)) == 0 && waited < 20000; waited += 20)
    usleep(20 * 1000);
  if (ended == 0) {
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
  }
  im.reset();
  ASSERT_EQ(ended, child) << "the program still runs with its display gone";
  EXPECT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
}

}  // namespace
