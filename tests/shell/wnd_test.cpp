// The window-object base on real child windows: its look, the operations
// every control offers, and the borders it draws.
#include "shell/wnd.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/gdi/text.h"
#include "platform/testkit/ui_driver.h"
#include "platform/window/messages.h"
#include "platform/window/paint.h"
#include "platform/window/system_metrics.h"
#include "scripted_windows.h"

namespace {

using shelltest::ScriptedWindows;

// A control as the derived classes make one: it creates its window, keeps
// the handle and paints its background with the object's brush and its
// border over it.
class TestControl : public cWnd {
 public:
  // The window's handler captures this, so the object must stay at the same address for as long as
  // its window can receive messages. The handle is kept in hwnd, which the operations of the base
  // class act on.
  void create(ScriptedWindows& windows, HWND parent, RECT r) {
    hwnd = windows.child(parent, 7, r, [this](HWND self, UINT msg, WPARAM wParam, LPARAM lParam)
                                           -> std::optional<LRESULT> {
      // Only noted, not answered: the handler goes on to return no result for it, as for every
      // message but WM_PAINT.
      if (msg == WM_SETFONT) fontMessages.push_back({static_cast<uint32_t>(wParam), lParam});
      if (msg != WM_PAINT) return std::nullopt;
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(self, &ps);
      RECT client;
      GetClientRect(self, &client);
      // A new object has no brush until setFillColor is called, and then the background is left
      // unpainted.
      if (brush()) FillRect(dc, &client, brush());
      EndPaint(self, &ps);
      // The border comes after the fill, which covers the whole client area and would otherwise
      // paint over it. It takes no device context from here, so the paint cycle is ended first.
      drawBorder();
      return 0;
    });
  }
  std::vector<std::pair<uint32_t, LPARAM>> fontMessages;  // font, redraw
};

class WindowObject : public testing::Test {
 protected:
  void SetUp() override { top = windows.top(); }
  ScriptedWindows windows;
  qoplat::testkit::UiDriver ui;
  HWND top;
};

TEST_F(WindowObject, ANewObjectTakesTheSystemColoursAndTheSharedFont) {
  HFONT shared = CreateFontA(-12, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, "굴림");
  HFONT before = qoApp()->fontQOL();
  // The shared font is swapped only while the object is constructed and put back before the
  // checks. The object must therefore have taken the font in its constructor; one that asked
  // qoApp() on each call would return the old font. The other two fonts are passed back unchanged.
  qoApp()->setUIFonts(shared, qoApp()->fontQOL7(), qoApp()->fontQOLBOLD());
  TestControl control;
  qoApp()->setUIFonts(before, qoApp()->fontQOL7(), qoApp()->fontQOLBOLD());
  EXPECT_EQ(control.font(), shared);
  EXPECT_EQ(control.fillColor(), GetSysColor(COLOR_BTNFACE));
  EXPECT_EQ(control.textColor(), GetSysColor(COLOR_BTNTEXT));
  EXPECT_EQ(control.borderColor(), GetSysColor(COLOR_WINDOWFRAME));
  // The fill colour is already set, but no brush is made for it yet.
  EXPECT_EQ(control.brush(), HBRUSH());
  EXPECT_EQ(control.borderStyle(), 0);
  EXPECT_EQ(control.isFocusable(), 1);
  EXPECT_EQ(control.wnd(), HWND());
  DeleteObject(shared);
}

TEST_F(WindowObject, WithoutAWindowEveryOperationIsHarmless) {
  TestControl control;
  HFONT font = CreateFontA(-12, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, "굴림");
  control.show();
  control.hide();
  control.enable();
  control.disable();
  control.setFocus();
  control.move(1, 2);
  control.size(3, 4);
  control.movesize(1, 2, 3, 4);
  control.repaint();
  control.drawBorder();
  control.setFont(font);
  // The font is remembered even though there is no window to send it to.
  EXPECT_EQ(control.font(), font);
  EXPECT_EQ(control.isVisible(), 0);
  EXPECT_EQ(control.isEnabled(), 0);
  // Without a window the object counts as disabled, not merely as not enabled.
  EXPECT_EQ(control.isDisabled(), 1);
  DeleteObject(font);
}

TEST_F(WindowObject, OperationsActOnTheWindow) {
  TestControl control;
  control.create(windows, top, RECT{10, 10, 70, 40});
  control.hide();
  EXPECT_EQ(control.isVisible(), 0);
  control.show();
  EXPECT_EQ(control.isVisible(), 1);
  control.disable();
  EXPECT_EQ(control.isEnabled(), 0);
  EXPECT_EQ(control.isDisabled(), 1);
  control.enable();
  EXPECT_EQ(control.isEnabled(), 1);
  EXPECT_EQ(control.isDisabled(), 0);
  control.setFocus();
  EXPECT_EQ(GetFocus(), control.wnd());

  RECT r;
  control.move(20, 30);
  GetClientRect(control.wnd(), &r);
  // The rectangle runs from 10 to 70, so the width is still 60.
  EXPECT_EQ(r.right, 60);  // moved, not sized
  control.size(80, 50);
  control.movesize(5, 6, 90, 20);
  GetWindowRect(control.wnd(), &r);
  RECT parent;
  GetWindowRect(top, &parent);
  // GetWindowRect answers in screen coordinates while movesize takes the parent's client
  // coordinates, so the parent's client origin is subtracted before comparing.
  POINT origin{0, 0};
  ClientToScreen(top, &origin);
  EXPECT_EQ(r.left - origin.x, 5);
  EXPECT_EQ(r.top - origin.y, 6);
  EXPECT_EQ(r.right - r.left, 90);
  EXPECT_EQ(r.bottom - r.top, 20);

  HFONT font = CreateFontA(-12, 0, 0, 0, FW_BOLD, 0, 0, 0, 0, 0, 0, 0, 0, "굴림");
  control.setFont(font);
  // Exactly one message also means that creating the window sent none.
  ASSERT_EQ(control.fontMessages.size(), 1u);
  EXPECT_EQ(control.fontMessages[0].first, font.id);
  EXPECT_EQ(control.fontMessages[0].second, TRUE);
  DeleteObject(font);
}

TEST_F(WindowObject, TheTextIsTheObjectsOwnNotTheCaption) {
  TestControl control;
  control.create(windows, top, RECT{10, 10, 70, 40});
  // The caption is set first, so a setText that passed its text on to the window would overwrite
  // it and fail the last check.
  SetWindowTextA(control.wnd(), "캡션");
  control.setText("내용");
  EXPECT_STREQ(control.text(), "내용");
  char caption[16] = {};
  GetWindowTextA(control.wnd(), caption, sizeof caption);
  EXPECT_STREQ(caption, "캡션");
}

TEST_F(WindowObject, TheObjectOwnsExactlyOneBrush) {
  // Declared outside the block so that the handles can still be asked about once the objects are
  // gone.
  HBRUSH first, second;
  {
    TestControl control;
    control.setFillColor(RGB(1, 2, 3));
    first = control.brush();
    control.setFillColor(RGB(4, 5, 6));
    second = control.brush();
    // Type 0 means the handle no longer names an object: setting the second colour freed the first
    // brush.
    EXPECT_EQ(GetObjectType(first), 0u);
    EXPECT_EQ(GetObjectType(second), static_cast<DWORD>(OBJ_BRUSH));
    EXPECT_EQ(control.fillColor(), RGB(4, 5, 6));

    // A copy keeps the window and colours but makes its own brush, so the
    // two never free the same one.
    TestControl copy(control);
    EXPECT_NE(copy.brush(), second);
    EXPECT_EQ(copy.fillColor(), RGB(4, 5, 6));
    HBRUSH copied = copy.brush();
    EXPECT_EQ(GetObjectType(copied), static_cast<DWORD>(OBJ_BRUSH));
  }
  EXPECT_EQ(GetObjectType(second), 0u);
}

TEST(BorderWidth, EachStyleHasItsWidth) {
  // Pairs of style and expected width. Style 4 has no width although its neighbours 3 and 5 have
  // 2, and values outside 0 to 5 count as no border.
  const int widths[][2] = {{0, 0}, {1, 1}, {2, 2}, {3, 2}, {4, 0}, {5, 2}, {6, 0}, {-1, 0}};
  cWnd object;
  for (const auto& w : widths) {
    object.setBorder(w[0]);
    EXPECT_EQ(object.borderWidth(), w[1]) << w[0];
  }
}

TEST_F(WindowObject, BordersAreDrawnInsideTheWindowInTheirColours) {
  // All six colours differ, so a pixel tells which of them was used there.
  const COLORREF fill = RGB(255, 255, 200), frame = RGB(200, 0, 0), high = RGB(0, 200, 0),
                 light = RGB(0, 0, 200), shadow = RGB(200, 0, 200), dark = RGB(0, 200, 200);
  const int W = 60, H = 30;
  struct Case {
    int style;
    COLORREF outerTopLeft, innerTopLeft, outerBottomRight, innerBottomRight;
  };
  // Outer is the window's outermost ring of pixels, inner the ring next to it. Style 1 is one
  // pixel wide, so its inner ring already shows the fill; style 5 swaps its two colours between
  // the top left and the bottom right.
  const Case cases[] = {
      {0, fill, fill, fill, fill},         {1, frame, fill, frame, fill},
      {2, shadow, dark, high, light},      {3, light, high, dark, shadow},
      {4, fill, fill, fill, fill},         {5, shadow, high, high, shadow},
  };
  // Sized once and never grown: the handlers hold pointers to these elements, which a reallocation
  // would leave dangling.
  std::vector<TestControl> controls(6);
  for (int i = 0; i < 6; ++i) {
    TestControl& c = controls[i];
    // Three to a row with gaps of 10: control 4 is in column 1 of row 1, so its rectangle is 80,
    // 50, 140, 80.
    c.create(windows, top, RECT{10 + (i % 3) * (W + 10), 10 + (i / 3) * (H + 10), 10 + (i % 3) * (W + 10) + W,
                                10 + (i / 3) * (H + 10) + H});
    c.setFillColor(fill);
    c.setBorderColor(frame);
    c.setHighColor(high);
    c.setLightColor(light);
    c.setShadowColor(shadow);
    c.setDarkColor(dark);
    c.setBorder(cases[i].style);
    c.repaint();
  }
  // The pixels are read only after the pending paint messages have been handled.
  ui.runUntilIdle();
  ASSERT_TRUE(ui.writePng(top, std::string(QO_TEST_BINARY_DIR) + "/window_object_borders.png"));
  for (int i = 0; i < 6; ++i) {
    const Case& c = cases[i];
    HWND w = controls[i].wnd();
    // Each ring is sampled at a corner and in the middle of a side. The top right and bottom left
    // corners, where the two colours of a ring meet, are not checked.
    EXPECT_EQ(ui.pixel(w, 0, 0), c.outerTopLeft) << c.style;
    EXPECT_EQ(ui.pixel(w, 0, H / 2), c.outerTopLeft) << c.style;
    EXPECT_EQ(ui.pixel(w, 1, 1), c.innerTopLeft) << c.style;
    EXPECT_EQ(ui.pixel(w, W / 2, 1), c.innerTopLeft) << c.style;
    EXPECT_EQ(ui.pixel(w, W - 1, H - 1), c.outerBottomRight) << c.style;
    EXPECT_EQ(ui.pixel(w, W / 2, H - 1), c.outerBottomRight) << c.style;
    EXPECT_EQ(ui.pixel(w, W - 2, H - 2), c.innerBottomRight) << c.style;
    EXPECT_EQ(ui.pixel(w, W - 2, H / 2), c.innerBottomRight) << c.style;
    // The centre, at 30, 15, keeps the fill in every style.
    EXPECT_EQ(ui.pixel(w, W / 2, H / 2), fill) << c.style;
  }
}

}  // namespace
