// A calendar window made through the library's export inside a parent
// window that records the notices it gets, driven as a person would.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/testkit/ui_driver.h"
#include "plugins/calendar/calendar.h"
#include "plugins/calendar/calendar_state.h"

namespace qotest {

struct CalendarNotice {
  WORD code;
  WORD id;
  LPARAM lParam;
};

class CalendarWindowTest : public testing::Test {
 public:
  static std::vector<CalendarNotice> notices;

 protected:
  void SetUp() override;
  void TearDown() override;

  // A calendar of the size showing the date, with the settings block (null:
  // the defaults), in place of the one made before; the notices of its
  // creation are dropped.
  HWND make(uint32_t date, const unsigned char* props = nullptr, int width = 200, int height = 200);
  qocal::cCalWnd& state() const;
  // The middle of the cell showing the date, in the calendar's client area.
  POINT centreOf(uint32_t date) const;
  uint32_t current() const { return static_cast<uint32_t>(SendMessageA(calendar, CAL_GETDATE, 0, 0)); }
  // A person's clicks and keys, each followed by what they cause.
  void clickAt(int x, int y, qoplat::MouseButton button = qoplat::MouseButton::Left) {
    ui.advance(1000);  // apart from any click before
    ui.click(calendar, x, y, button);
    ui.runUntilIdle();
  }
  void doubleClickAt(int x, int y) {
    ui.advance(1000);
    ui.doubleClick(calendar, x, y);
    ui.runUntilIdle();
  }
  void key(int vk) {
    ui.pressKey(vk);
    ui.runUntilIdle();
  }
  // The notice codes received so far, in order; forgets them.
  std::vector<WORD> takeCodes();

  qoplat::testkit::UiDriver ui;
  HWND parent{};
  HWND calendar{};
};

// Where a test's picture goes.
inline std::string pngPathOf(const std::string& name) { return std::string(QO_TEST_BINARY_DIR) + "/" + name; }

// A settings block with every default and the given changes.
std::vector<unsigned char> calendarProps(void (*change)(qocal::CalSettings&) = nullptr);

}  // namespace qotest
