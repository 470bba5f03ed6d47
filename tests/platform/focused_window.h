// A test fixture: a shown top-level window with the focus, its messages
// logged, driven through the test kit.
#pragma once

#include <gtest/gtest.h>

#include "platform/testkit/ui_driver.h"
#include "tests/platform/window_test_support.h"

namespace qotest {

struct FocusedWindow : ::testing::Test {
  MessageLog log;
  qoplat::testkit::UiDriver ui;
  HWND w;
  void SetUp() override {
    w = makeTopLevel();
    SetFocus(w);
    ui.runUntilIdle();
    log.clear();
  }
};

}  // namespace qotest
