// A running form on a private X server, used as a person would: the
// display is opened before the form's windows are made and closed after
// they are gone.
#pragma once

#include <gtest/gtest.h>

#include "platform/testkit/x_server.h"
#include "platform/x11/x11_start.h"
#include "tests/forms/running_form_fixture.h"

namespace formtest {

class RunningFormOnDisplay : public RunningForm {
 protected:
  void SetUp() override {
    if (!qoplat::testkit::XServer::installed()) GTEST_SKIP() << "Xvfb is not installed (Debian package xvfb)";
    ASSERT_TRUE(server.running());
    ASSERT_NE(qoplat::x11::openDisplay(server.name().c_str()), nullptr);
    displayOpen = true;
    RunningForm::SetUp();
  }
  void TearDown() override {
    if (!displayOpen) return;
    RunningForm::TearDown();
    // The windows go while the display they live on is still there.
    if (top && IsWindow(top)) DestroyWindow(top);
    qoplat::x11::closeDisplay();
  }
  static POINT onScreen(HWND window, int x, int y) {
    POINT at{x, y};
    ClientToScreen(window, &at);
    return at;
  }
  // A quick click on a record button: pressed and let go at once, as a
  // person clicks; the form moves one record however long the move takes.
  static void clickButton(qoplat::testkit::XPerson& person, HWND button) {
    person.moveTo(onScreen(button, 5, 5));
    qoplat::testkit::settleDisplay();
    person.click(onScreen(button, 5, 5));
    qoplat::testkit::settleDisplay();
  }

  qoplat::testkit::XServer server;
  bool displayOpen = false;
};

}  // namespace formtest
