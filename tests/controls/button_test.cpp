// The push button driven as a person drives it: pressed, held, dragged off
// and back, released, hovered, keyed; and painted in its looks.
#include "controls/button.h"

#include <memory>

#include "control_windows.h"
#include "controls/bubble.h"
#include "platform/gdi/gdi.h"
#include "platform/window/keys.h"
#include "platform/window/system_metrics.h"
#include "platform/window/window.h"

namespace {

using controltest::ControlWindows;

// Makes real buttons as children of the fixture's parent window and drives them with pointer, keys
// and clock. Results are read in three places: the button's own state bits, the lists of commands
// and notices the parent received, and pixels of the painted window. The lists keep growing
// through a test, so a test clears them before the part it wants to judge. Timed behaviour is
// reached by hold and ui.advance.
constexpr unsigned short kId = 7;

// Buttons from newButton go back through deleteButton, also when a failed ASSERT leaves the test
// early.
struct ButtonDeleter {
  void operator()(cButton* b) const { deleteButton(b); }
};
using ButtonPtr = std::unique_ptr<cButton, ButtonDeleter>;

class PushButton : public ControlWindows {
 protected:
  // The default rectangle gives a button of 60 by 30, so client points run from 0,0 to 59,29.
  // Pending messages are run off before the button is handed out.
  ButtonPtr make(int framed, int style, RECT r = RECT{20, 20, 80, 50}) {
    ButtonPtr b(newButton(parent, kId, framed, style));
    b->movesize(r.left, r.top, r.right - r.left, r.bottom - r.top);
    b->show();
    ui.runUntilIdle();
    return b;
  }
};

TEST_F(PushButton, IsAHiddenChildOfItsClassUntilItsOwnerShowsIt) {
  ButtonPtr b(newButton(parent, kId, 1, 0));
  ASSERT_TRUE(b->wnd());
  char name[32] = "";
  GetClassNameA(b->wnd(), name, sizeof name);
  EXPECT_STREQ(name, "qoBUTTONCLASS");
  EXPECT_EQ(GetParent(b->wnd()), parent);
  EXPECT_EQ(GetDlgCtrlID(b->wnd()), kId);
  EXPECT_FALSE(IsWindowVisible(b->wnd()));
  EXPECT_EQ(b->borderStyle(), 4);
  EXPECT_EQ(reinterpret_cast<cButton*>(SendMessageA(b->wnd(), WM_APP, 0, 0)), b.get());
  EXPECT_EQ(SendMessageA(b->wnd(), WM_GETDLGCODE, 0, 0), 0x20);
  ButtonPtr flat(newButton(parent, kId, 0, 0));
  EXPECT_EQ(flat->borderStyle(), 0);
}

TEST_F(PushButton, APlainButtonClicksOnlyWhenReleasedInside) {
  struct Case {
    POINT release;
    int clicks;
  } cases[] = {{{30, 15}, 1}, {{59, 29}, 1}, {{60, 15}, 0}, {{-5, 15}, 0}, {{30, 40}, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.release.x << "," << c.release.y);
    ButtonPtr b = make(1, 0);
    // Every round makes a new button with the same id, so clicks of the round before would be
    // counted too.
    commands.clear();
    press(b->wnd(), 10, 10);
    EXPECT_EQ(b->state() & kButtonPressed, kButtonPressed);
    EXPECT_TRUE(commands.empty());
    moveTo(b->wnd(), c.release.x, c.release.y);
    release(b->wnd(), c.release.x, c.release.y);
    EXPECT_EQ(commandCount(kId), c.clicks);
    EXPECT_EQ(b->state() & kButtonPressed, 0);
    // The capture must be given up on a release outside as well, or the button would go on
    // receiving the pointer.
    EXPECT_NE(GetCapture(), b->wnd());
    if (c.clicks) {
      EXPECT_EQ(commands.back().from, b->wnd());
    }
  }
}

TEST_F(PushButton, AnAutoRepeatButtonClicksOnPressAfterTheStartDelayAndThenEveryFiftyMilliseconds) {
  ButtonPtr b = make(0, kButtonAutoRepeat);
  // The press itself clicks once. The 500 millisecond delay adds nothing, then every 50 add one: 2
  // after 550, 4 after 650.
  press(b->wnd(), 10, 10);
  EXPECT_EQ(commandCount(kId), 1);
  hold(500);  // the start timer runs out and starts the repeat
  EXPECT_EQ(commandCount(kId), 1);
  hold(50);
  EXPECT_EQ(commandCount(kId), 2);
  hold(100);
  EXPECT_EQ(commandCount(kId), 4);
  // Dragged outside it stops and looks up; back inside it goes on.
  moveTo(b->wnd(), 100, 10);
  EXPECT_EQ(b->state() & kButtonPressed, 0);
  // Four more clicks would come in this time if the repeat still ran outside the button.
  hold(200);
  EXPECT_EQ(commandCount(kId), 4);
  moveTo(b->wnd(), 10, 10);
  EXPECT_EQ(b->state() & kButtonPressed, kButtonPressed);
  hold(100);
  EXPECT_EQ(commandCount(kId), 6);
  // Release never clicks, and nothing repeats afterwards.
  release(b->wnd(), 10, 10);
  hold(300);
  EXPECT_EQ(commandCount(kId), 6);
  // A second hold starts over.
  press(b->wnd(), 10, 10);
  // The press makes the seventh click, 500 milliseconds pass in the start delay, and the last 50
  // bring the eighth.
  hold(550);
  EXPECT_EQ(commandCount(kId), 8);
  release(b->wnd(), 10, 10);
}

TEST_F(PushButton, AFocusLossStopsTheRepeat) {
  ButtonPtr b = make(0, kButtonAutoRepeat);
  // The button has to be able to hold the focus, or moving it to the parent would take nothing
  // away.
  b->setFocusable(1);
  press(b->wnd(), 10, 10);
  hold(600);
  int before = commandCount(kId);
  SetFocus(parent);
  hold(300);
  EXPECT_EQ(commandCount(kId), before);
}

TEST_F(PushButton, TwoStateButtonsToggleOrLatch) {
  struct Case {
    int style;
    int checkedAfterFirst;
    int checkedAfterSecond;
  } cases[] = {{0, 0, 0}, {kButtonTwoState, 1, 0}, {kButtonTwoState | kButtonLatching, 1, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.style);
    ButtonPtr b = make(1, c.style);
    commands.clear();
    click(b->wnd(), 10, 10);
    EXPECT_EQ(b->isChecked(), c.checkedAfterFirst);
    click(b->wnd(), 10, 10);
    EXPECT_EQ(b->isChecked(), c.checkedAfterSecond);
    EXPECT_EQ(commandCount(kId), 2);
  }
}

TEST_F(PushButton, TheSpaceBarClicksAndOtherKeysGoToTheParent) {
  ButtonPtr b = make(1, 0);
  SetFocus(b->wnd());
  ui.runUntilIdle();
  // Notices that came with the focus change are dropped, so that only those of the keys remain.
  notes.clear();
  pressKey(VK_SPACE);
  EXPECT_EQ(commandCount(kId), 1);
  pressKey(VK_RETURN);
  pressKey(VK_F2);
  EXPECT_EQ(commandCount(kId), 1);
  std::vector<int> keys;
  for (const auto& n : notes)
    if (n.code == NOTI_KEYDOWN) {
      keys.push_back(n.key);
      EXPECT_EQ(n.from, b->wnd());
    }
  // The exact list also proves that the space bar was used up by the button and not passed on.
  EXPECT_EQ(keys, (std::vector<int>{VK_RETURN, VK_F2}));
}

TEST_F(PushButton, TakingTheFocusAgainTellsTheParentItWasActivated) {
  ButtonPtr b = make(1, 0);
  SetFocus(b->wnd());
  ui.runUntilIdle();
  notes.clear();
  // The button already has the focus here, so no focus change can bring the notice; setFocus has
  // to send it itself.
  b->setFocus();
  ASSERT_FALSE(notes.empty());
  EXPECT_EQ(notes.back().code, NOTI_ACTIVATED);
  EXPECT_EQ(notes.back().from, b->wnd());
}

TEST_F(PushButton, HoveringShowsTheCommentAndLeavingWithdrawsItWithinFiftyMilliseconds) {
  ButtonPtr b = make(0, 0);
  b->setComment("다음 자료로");
  moveTo(b->wnd(), 10, 10);
  EXPECT_EQ(b->state() & kButtonHot, kButtonHot);
  ASSERT_TRUE(bubbleWindow());
  EXPECT_TRUE(IsWindowVisible(bubbleWindow()));
  char tip[64] = "";
  GetWindowTextA(bubbleWindow(), tip, sizeof tip);
  EXPECT_STREQ(tip, "다음 자료로");
  RECT tipRect;
  GetWindowRect(bubbleWindow(), &tipRect);
  POINT cursor;
  GetCursorPos(&cursor);
  EXPECT_EQ(tipRect.left, cursor.x);
  EXPECT_EQ(tipRect.top, cursor.y + 20);
  // The order counts: the comment is announced before the first move is passed on.
  ASSERT_EQ(codes(), (std::vector<WPARAM>{NOTI_COMMENT, NOTI_MOUSEMOVE}));
  EXPECT_EQ(notes[0].text, "다음 자료로");
  EXPECT_EQ(notes[1].x, 10);
  EXPECT_EQ(notes[1].y, 10);
  // Further moves over it only go to the parent.
  moveTo(b->wnd(), 12, 10);
  EXPECT_EQ(codes(), (std::vector<WPARAM>{NOTI_COMMENT, NOTI_MOUSEMOVE, NOTI_MOUSEMOVE}));
  notes.clear();
  moveTo(parent, 200, 200);
  // The button may take up to fifty milliseconds to notice that the pointer has left, so that much
  // time passes before its state is read.
  ui.advance(50);
  EXPECT_EQ(b->state() & kButtonHot, 0);
  EXPECT_FALSE(IsWindowVisible(bubbleWindow()));
  EXPECT_EQ(codes(), (std::vector<WPARAM>{NOTI_COMMENTFREE}));
}

TEST_F(PushButton, ADisabledButtonIgnoresPressesAndShowsNoHotFrameNorTip) {
  ButtonPtr b = make(0, kButtonAutoRepeat);
  b->setComment("안 됨");
  b->disable();
  EXPECT_TRUE(b->isDisabled());
  moveTo(b->wnd(), 10, 10);
  EXPECT_EQ(b->state() & kButtonHot, 0);
  // The tip window is shared and may not have been made yet, so either no window or a hidden one
  // is right.
  EXPECT_TRUE(!bubbleWindow() || !IsWindowVisible(bubbleWindow()));
  press(b->wnd(), 10, 10);
  // Enabled, this button would have clicked five times by now: once on the press and four times in
  // the 200 milliseconds after the delay.
  hold(700);
  release(b->wnd(), 10, 10);
  EXPECT_TRUE(commands.empty());
  EXPECT_EQ(b->state() & kButtonPressed, 0);
  EXPECT_EQ(ui.pixel(b->wnd(), 0, 0), GetSysColor(COLOR_BTNFACE));
  b->enable();
  // The click is released long before the start delay ends, so the auto-repeat button counts it
  // once.
  click(b->wnd(), 10, 10);
  EXPECT_EQ(commandCount(kId), 1);
}

// The frame's lines, read at the corners and one pixel inside them.
TEST_F(PushButton, FramesFollowTheLookAndTheState) {
  const COLORREF face = GetSysColor(COLOR_BTNFACE), high = GetSysColor(COLOR_BTNHIGHLIGHT),
                 shadow = GetSysColor(COLOR_BTNSHADOW), dark = GetSysColor(COLOR_3DDKSHADOW);
  struct Case {
    const char* name;
    int framed;
    int style;
    bool hover;
    bool press;
    COLORREF outerTopLeft, innerTopLeft, outerBottomRight, innerBottomRight;
  } cases[] = {
      {"3-D up", 1, 0, false, false, high, face, dark, shadow},
      {"3-D pressed", 1, 0, false, true, dark, shadow, high, face},
      {"3-D checked", 1, kButtonTwoState, false, false, dark, shadow, high, face},
      {"flat up", 0, 0, false, false, face, face, face, face},
      {"flat hot", 0, 0, true, false, high, face, shadow, face},
      {"flat pressed", 0, 0, true, true, shadow, face, high, face},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ButtonPtr b = make(c.framed, c.style);
    if (c.style) b->setCheck(1);
    if (c.hover) moveTo(b->wnd(), 30, 15);
    if (c.press) press(b->wnd(), 30, 15);
    EXPECT_EQ(ui.pixel(b->wnd(), 0, 0), c.outerTopLeft);
    EXPECT_EQ(ui.pixel(b->wnd(), 30, 0), c.outerTopLeft);
    EXPECT_EQ(ui.pixel(b->wnd(), 1, 15), c.innerTopLeft);
    EXPECT_EQ(ui.pixel(b->wnd(), 59, 29), c.outerBottomRight);
    EXPECT_EQ(ui.pixel(b->wnd(), 59, 15), c.outerBottomRight);
    EXPECT_EQ(ui.pixel(b->wnd(), 58, 28), c.innerBottomRight);
    if (c.press) release(b->wnd(), 30, 15);
    // The pointer leaves and the button gets time to notice it, so the next button, made in the
    // same place, does not start out hot.
    moveTo(parent, 300, 200);
    ui.advance(50);
  }
}

// A picture of two colours: the corner's colour is see-through.
HBITMAP twoColourBitmap(int cx, int cy, COLORREF background, COLORREF ink) {
  HDC screen = GetDC(nullptr);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, cx, cy);
  HDC dc = CreateCompatibleDC(screen);
  HGDIOBJ old = SelectObject(dc, bitmap);
  RECT all{0, 0, cx, cy};
  HBRUSH back = CreateSolidBrush(background);
  FillRect(dc, &all, back);
  DeleteObject(back);
  // The ink leaves a border of two pixels: in a 16 by 16 picture it covers 2 to 13 both ways.
  RECT middle{2, 2, cx - 2, cy - 2};
  HBRUSH fore = CreateSolidBrush(ink);
  FillRect(dc, &middle, fore);
  DeleteObject(fore);
  // Once the old bitmap is back in the context, the new one is free to be used elsewhere. The
  // caller owns it and must delete it.
  SelectObject(dc, old);
  DeleteDC(dc);
  ReleaseDC(nullptr, screen);
  return bitmap;
}

TEST_F(PushButton, APictureIsCentredTransparentlyAndABitmapWinsOverAnImage) {
  HBITMAP red = twoColourBitmap(16, 16, RGB(255, 0, 255), RGB(255, 0, 0));
  HBITMAP blue = twoColourBitmap(16, 16, RGB(255, 0, 255), RGB(0, 0, 255));
  // (40 - 16) / 2 = 12 and (30 - 16) / 2 = 7, so the ink covers 14 to 25 across and 9 to 20 down.
  ButtonPtr b = make(1, 0, RECT{20, 20, 60, 50});  // 40 x 30: the picture at 12, 7
  b->setImage(cImage(blue, nullptr));
  b->repaint();
  EXPECT_EQ(ui.pixel(b->wnd(), 20, 15), RGB(0, 0, 255));
  b->setBitmap(red, nullptr);
  b->repaint();
  EXPECT_EQ(ui.pixel(b->wnd(), 20, 15), RGB(255, 0, 0));
  EXPECT_EQ(ui.pixel(b->wnd(), 14, 9), RGB(255, 0, 0));    // the ink's first pixel
  EXPECT_EQ(ui.pixel(b->wnd(), 13, 8), GetSysColor(COLOR_BTNFACE));  // see-through edge
  // Pressed, the picture moves one pixel right and down.
  press(b->wnd(), 5, 5);
  EXPECT_EQ(ui.pixel(b->wnd(), 14, 9), GetSysColor(COLOR_BTNFACE));
  EXPECT_EQ(ui.pixel(b->wnd(), 15, 10), RGB(255, 0, 0));
  release(b->wnd(), 5, 5);
  // Disabled, the ink is embossed: highlight one pixel right and down, then
  // shadow in place.
  b->disable();
  EXPECT_EQ(ui.pixel(b->wnd(), 14, 9), GetSysColor(COLOR_BTNSHADOW));
  // The highlight copy covers 15 to 26 across and 10 to 21 down, the shadow copy ends at 25 and
  // 20, so only the highlight reaches this pixel.
  EXPECT_EQ(ui.pixel(b->wnd(), 26, 21), GetSysColor(COLOR_BTNHIGHLIGHT));
  // The button goes before the bitmaps, so that no paint can use a deleted handle.
  b.reset();
  DeleteObject(red);
  DeleteObject(blue);
}

TEST_F(PushButton, DestroyingTheWindowDetachesTheObjectAndWithdrawsTheComment) {
  ButtonPtr b = make(0, 0);
  b->setComment("도움말");
  moveTo(b->wnd(), 10, 10);
  // The handle is kept aside because the object drops its own when the window goes.
  HWND window = b->wnd();
  ASSERT_TRUE(IsWindowVisible(bubbleWindow()));
  notes.clear();
  DestroyWindow(window);
  EXPECT_FALSE(b->wnd());
  EXPECT_FALSE(IsWindowVisible(bubbleWindow()));
  EXPECT_EQ(codes(), (std::vector<WPARAM>{NOTI_COMMENTFREE}));
  b->setCheck(1);  // harmless without a window
  b->enable();
}

}  // namespace
