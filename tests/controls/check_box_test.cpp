// The check box and the radio button driven as a person drives them: clicked,
// pressed and dragged off, keyed; and painted in every state.
#include "controls/check_box.h"

#include <memory>

#include "control_windows.h"
#include "platform/controls/button.h"
#include "platform/gdi/gdi.h"
#include "platform/window/keys.h"
#include "platform/window/system_metrics.h"
#include "platform/window/window.h"

namespace {

using controltest::ControlWindows;

// Shared by every control a test makes, so commandCount(kCheckId) sums the clicks of all of them;
// the tests that count commands make one control each.
constexpr unsigned short kCheckId = 21;

class CheckControls : public ControlWindows {
 protected:
  // Builds a control under the fixture's parent and hands its ownership to the test. The
  // rectangle's edges become a size, 140 by 20 pixels by default, and the idle run lets queued
  // messages finish before the test touches the window.
  template <class T>
  std::unique_ptr<T> make(const char* caption, int style = 0, RECT r = RECT{20, 20, 160, 40}) {
    auto c = std::make_unique<T>(parent, kCheckId, caption, style);
    c->movesize(r.left, r.top, r.right - r.left, r.bottom - r.top);
    ui.runUntilIdle();
    return c;
  }
};

TEST_F(CheckControls, ACheckBoxTogglesOnEveryClickAndTheSpaceBarAndPostsTheClick) {
  auto c = make<cCheckbox>("&Married");
  char name[32] = "";
  GetClassNameA(c->wnd(), name, sizeof name);
  EXPECT_STREQ(name, "qoCHECKBOXCLASS");
  EXPECT_TRUE(IsWindowVisible(c->wnd()));
  click(c->wnd(), 5, 5);
  EXPECT_EQ(c->isChecked(), 1);
  EXPECT_EQ(GetFocus(), c->wnd());
  EXPECT_EQ(commandCount(kCheckId), 1);
  EXPECT_EQ(commands.back().from, c->wnd());
  // No SetFocus is needed, because the click already gave the box the focus. The state goes from 1
  // back to 0 and the command count from 1 to 2.
  pressKey(VK_SPACE);
  EXPECT_EQ(c->isChecked(), 0);
  EXPECT_EQ(SendMessageA(c->wnd(), BM_GETCHECK, 0, 0), 0);
  EXPECT_EQ(commandCount(kCheckId), 2);
  notes.clear();
  pressKey(VK_TAB);
  ASSERT_FALSE(notes.empty());
  EXPECT_EQ(notes.back().code, WPARAM(NOTI_KEYDOWN));
  EXPECT_EQ(notes.back().key, VK_TAB);
  SendMessageA(c->wnd(), BM_SETCHECK, 1, 0);
  EXPECT_EQ(c->isChecked(), 1);
}

TEST_F(CheckControls, ReleasingOutsideLeavesTheStateAndSendsNothing) {
  auto c = make<cCheckbox>("Married");
  press(c->wnd(), 5, 5);
  EXPECT_EQ(c->isPressed(), 1);
  // At x 200 the pointer is beyond the box's width of 140, so the box counts as not pressed
  // although the button is still down; coming back to (6, 6) presses it again.
  moveTo(c->wnd(), 200, 5);
  EXPECT_EQ(c->isPressed(), 0);
  moveTo(c->wnd(), 6, 6);
  EXPECT_EQ(c->isPressed(), 1);
  moveTo(c->wnd(), 300, 50);
  release(c->wnd(), 300, 50);
  EXPECT_EQ(c->isChecked(), 0);
  EXPECT_EQ(commandCount(kCheckId), 0);
  // A capture left behind would keep sending the mouse to this box after the release.
  EXPECT_NE(GetCapture(), c->wnd());
}

TEST_F(CheckControls, ARadioButtonOnlyTurnsItselfOn) {
  auto r = make<cRadioButton>("Seoul");
  click(r->wnd(), 5, 5);
  EXPECT_EQ(r->isChecked(), 1);
  EXPECT_EQ(commandCount(kCheckId), 1);
  // A radio button that is already on stays on and posts no second command, by mouse or by key.
  click(r->wnd(), 5, 5);
  pressKey(VK_SPACE);
  EXPECT_EQ(r->isChecked(), 1);
  EXPECT_EQ(commandCount(kCheckId), 1);
  // Turning it off from code posts nothing, so the count of 2 comes from the first click and the
  // space bar below.
  r->setCheck(0);
  pressKey(VK_SPACE);
  EXPECT_EQ(r->isChecked(), 1);
  EXPECT_EQ(commandCount(kCheckId), 2);
}

TEST_F(CheckControls, ADisabledCheckBoxShowsTheFaceInsideItsBoxUntilEnabled) {
  auto c = make<cCheckbox>("Married");
  COLORREF window = GetSysColor(COLOR_WINDOW), face = GetSysColor(COLOR_BTNFACE);
  ui.runUntilIdle();
  // The point (3, 9) lies inside the box, about halfway down its height of 20. The comparison
  // tells the states apart only where the window and face colours differ.
  EXPECT_EQ(ui.pixel(c->wnd(), 3, 9), window);
  c->disable();
  ui.runUntilIdle();
  EXPECT_FALSE(IsWindowEnabled(c->wnd()));
  EXPECT_EQ(ui.pixel(c->wnd(), 3, 9), face);
  c->enable();
  ui.runUntilIdle();
  EXPECT_EQ(ui.pixel(c->wnd(), 3, 9), window);
}

TEST_F(CheckControls, PicturesOfEveryState) {
  MoveWindow(parent, 0, 0, 380, 260, TRUE);
  // Gives the parent a colour of its own, so that what shows through a transparent control can be
  // recognised. Returning 1 reports the background as erased; nullopt declines every other
  // message.
  windows.setHandler(parent, [](HWND self, UINT msg, WPARAM wParam, LPARAM) -> std::optional<LRESULT> {
    if (msg != WM_ERASEBKGND) return std::nullopt;
    RECT r;
    GetClientRect(self, &r);
    HBRUSH b = CreateSolidBrush(RGB(200, 220, 240));
    FillRect(HDC(static_cast<uint32_t>(wParam)), &r, b);
    DeleteObject(b);
    return 1;
  });
  InvalidateRect(parent, nullptr, TRUE);
  auto unchecked = make<cCheckbox>("미혼", 0, RECT{10, 10, 170, 28});
  auto checked = make<cCheckbox>("기혼", 0, RECT{10, 34, 170, 52});
  checked->setCheck(1);
  auto grey = make<cCheckbox>("사용 안 함", 0, RECT{10, 58, 170, 76});
  grey->setCheck(1);
  grey->disable();
  auto focused = make<cCheckbox>("&Focused", 0, RECT{10, 82, 170, 100});
  auto clear = make<cCheckbox>("투명", kCheckTransparent, RECT{10, 106, 170, 124});
  clear->setCheck(1);
  auto radioOff = make<cRadioButton>("서울", 0, RECT{190, 10, 350, 28});
  auto radioOn = make<cRadioButton>("부산", 0, RECT{190, 34, 350, 52});
  radioOn->setCheck(1);
  auto radioGrey = make<cRadioButton>("대구", 0, RECT{190, 58, 350, 76});
  radioGrey->disable();
  auto radioFocused = make<cRadioButton>("광주", 0, RECT{190, 82, 350, 100});
  auto radioClear = make<cRadioButton>("투명", kCheckTransparent, RECT{190, 106, 350, 124});
  radioClear->setCheck(1);
  SetFocus(focused->wnd());
  ui.runUntilIdle();
  // Held down until after the picture, so that the pressed state is in it.
  press(radioFocused->wnd(), 4, 4);
  ui.runUntilIdle();
  // The transparent ones show the parent's colour behind their captions.
  EXPECT_EQ(ui.pixel(clear->wnd(), 150, 2), RGB(200, 220, 240));
  // An ordinary box covers the same point, so the match above comes from the transparent style.
  EXPECT_NE(ui.pixel(unchecked->wnd(), 150, 2), RGB(200, 220, 240));
  EXPECT_TRUE(ui.writePng(parent, QO_TEST_BINARY_DIR "/check_and_radio_states.png"));
  // Released outside the 160 by 18 control, so the press ends without choosing it.
  release(radioFocused->wnd(), 400, 400);
}

}  // namespace
