// A running-form fixture moved onto a private X server: the display opened
// before the form's windows are made and closed after they are gone, and
// what a person does there (where a window's point is on the screen, a
// quick click on a button).
#pragma once

#include <gtest/gtest.h>

#include <functional>

#include "platform/testkit/x_server.h"
#include "platform/window/window.h"
#include "platform/x11/x11_start.h"

namespace formtest {

template <class Fixture>
class OnDisplay : public Fixture {
 protected:
  void SetUp() override {
    if (!qoplat::testkit::XServer::installed()) GTEST_SKIP() << "Xvfb is not installed (Debian package xvfb)";
    ASSERT_TRUE(server.running());
    ASSERT_NE(qoplat::x11::openDisplay(server.name().c_str()), nullptr);
    displayOpen = true;
    Fixture::SetUp();
  }
  void TearDown() override {
    if (!displayOpen) return;
    Fixture::TearDown();
    // The windows go while the display they live on is still there.
    if (this->top && IsWindow(this->top)) DestroyWindow(this->top);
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
  // The person clicks, or taps a key, and the program runs until it has
  // taken it: the next step waits for the grid or form to be ready rather
  // than for a time.
  static void clickAt(qoplat::testkit::XPerson& person, POINT at, const std::function<bool()>& taken, int button = 1) {
    person.moveTo(at);
    qoplat::testkit::settleDisplay();
    person.click(at, button);
    EXPECT_TRUE(qoplat::testkit::pumpUntil(taken));
  }
  static void tapAndRun(qoplat::testkit::XPerson& person, KeySym key, const std::function<bool()>& taken) {
    person.tap(key);
    EXPECT_TRUE(qoplat::testkit::pumpUntil(taken));
  }

  qoplat::testkit::XServer server;
  bool displayOpen = false;
};

}  // namespace formtest
