// A test fixture for the X11 display: one private X server for the test
// file, our process shown on it for each case (headless again after), and
// a person at it driving the pointer and keys through XTest.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "platform/testkit/x_server.h"
#include "platform/window/paint.h"
#include "platform/window/window.h"
#include "platform/x11/x11_start.h"
#include "tests/support/case_time_limit.h"

namespace qotest {

class XDisplayTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (qoplat::testkit::XServer::installed()) server() = std::make_unique<qoplat::testkit::XServer>();
  }
  static void TearDownTestSuite() { server().reset(); }
  static std::unique_ptr<qoplat::testkit::XServer>& server() {
    static std::unique_ptr<qoplat::testkit::XServer> s;
    return s;
  }

  void SetUp() override {
    if (!qoplat::testkit::XServer::installed()) GTEST_SKIP() << "Xvfb is not installed (Debian package xvfb)";
    ASSERT_TRUE(server() && server()->running()) << "Xvfb did not start";
    ASSERT_NE(qoplat::x11::openDisplay(server()->name().c_str()), nullptr);
    person = std::make_unique<qoplat::testkit::XPerson>(server()->name());
  }
  void TearDown() override {
    // The windows a case leaves go while the display is still there.
    for (HWND w = GetTopWindow(nullptr); w; w = GetTopWindow(nullptr)) DestroyWindow(w);
    person.reset();
    qoplat::x11::closeDisplay();
  }

  // Runs the program until the window shows on the screen with everything
  // painted and sent.
  void shownOnScreen(HWND window) {
    UpdateWindow(window);
    RECT r;
    GetWindowRect(window, &r);
    POINT middle{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    ASSERT_TRUE(qoplat::testkit::pumpUntil([&] { return person->windowAt(middle) == xWindow(window); }));
    settle();
  }
  void settle() { qoplat::testkit::settleDisplay(); }
  static ::Window xWindow(HWND window) { return qoplat::x11::xWindowOf(window); }

  std::unique_ptr<qoplat::testkit::XPerson> person;

 private:
  // A case on the display takes seconds, some twenty on a loaded machine;
  // one that hangs (a program it drives or the display never answering)
  // is stopped with its name long before the test runner's limit.
  static constexpr unsigned kCaseSeconds = 100;
  CaseTimeLimit limit_{kCaseSeconds};
};

}  // namespace qotest
