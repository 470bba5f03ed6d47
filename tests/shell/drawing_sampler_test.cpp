// A window painted with the drawing and text functions the controls use,
// pictured for a person to look at: frames, a button face, radio looks,
// wrapped and aligned text, and a transparent picture.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "core/error_state.h"
#include "platform/testkit/message_boxes.h"
#include "platform/testkit/ui_driver.h"
#include "platform/window/paint.h"
#include "platform/window/system_metrics.h"
#include "services/app_info.h"
#include "shell/drawing.h"
#include "shell/masked_bitmap.h"
#include "shell/radio_look.h"
#include "shell/text_draw.h"
#include "tests/shell/scripted_windows.h"

namespace {

// Describes one check box for qoDrawCheckBox. The record starts zeroed, so a field not set here is
// 0, and the colours are read from the system at each call.
RADIOSTATE radio(const char* caption, int checked, int enabled, int focused) {
  RADIOSTATE s{};
  s.checked = checked;
  s.enabled = enabled;
  s.focused = focused;
  s.caption = caption;
  s.font = qoApp()->fontQOL();
  s.fill = GetSysColor(COLOR_BTNFACE);
  s.text = GetSysColor(COLOR_BTNTEXT);
  s.high = GetSysColor(COLOR_BTNHIGHLIGHT);
  s.light = GetSysColor(COLOR_3DLIGHT);
  s.shadow = GetSysColor(COLOR_BTNSHADOW);
  s.dark = GetSysColor(COLOR_3DDKSHADOW);
  return s;
}

// Makes a 16 by 16 picture of a triangle pointing down and hands the bitmap to the caller, who has
// to delete it.
HBITMAP arrowPicture() {
  HDC screen = GetDC(nullptr);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, 16, 16);
  HDC dc = CreateCompatibleDC(screen);
  HGDIOBJ old = SelectObject(dc, bitmap);
  // The whole square is filled first, so everything outside the triangle is one single colour that
  // the masking can drop.
  qoFillRect(dc, 0, 0, 16, 16, RGB(255, 0, 255));
  // Each row is one pixel high and two pixels narrower than the one above: i = 0 covers x 2 to 13
  // on row 4, and i = 5 covers x 7 and 8 on row 9.
  for (int i = 0; i < 6; ++i) qoFillRect(dc, 2 + i, 4 + i, 14 - i, 5 + i, RGB(0, 0, 160));
  // A bitmap can be selected into only one device context at a time, so it is taken out here
  // before others use it.
  SelectObject(dc, old);
  DeleteDC(dc);
  ReleaseDC(nullptr, screen);
  return bitmap;
}

// Later calls paint over earlier ones, so the face colour comes first and each white area before
// its text.
void paintSampler(HDC dc) {
  qoFillRect(dc, 0, 0, 420, 260, GetSysColor(COLOR_BTNFACE));
  qoBoxRaised(dc, 10, 10, 110, 50);
  qoBoxSunken(dc, 120, 10, 220, 50);
  qoBoxGroup(dc, 230, 10, 330, 50);
  qoButton(dc, 340, 10, 410, 36, "확인");
  qoLineEx(dc, 10, 60, 410, 60, PS_SOLID, 2, RGB(0, 0, 128));
  HGDIOBJ oldFont = SelectObject(dc, qoApp()->fontQOL());
  RADIOSTATE looks[] = {radio("켜짐", 1, 1, 0), radio("꺼짐(&N)", 0, 1, 1), radio("못 씀", 1, 0, 0)};
  // Rows 20 pixels apart and 16 high: they start at 72, 92 and 112.
  for (int i = 0; i < 3; ++i) qoDrawCheckBox(dc, 10, 72 + i * 20, 120, 88 + i * 20, &looks[i]);
  qoFillRect(dc, 140, 70, 300, 180, RGB(255, 255, 255));
  // The frame lies one pixel outside the white area on each side and so covers none of it.
  qoBox(dc, 139, 69, 301, 181, RGB(0, 0, 0));
  // Without this the text would bring its own background rectangle along.
  SetBkMode(dc, TRANSPARENT);
  qoDrawText(dc, "한글은 글자 사이에서 줄이 바뀌고 Latin words break between words.\r\n둘째 줄", 140, 70, 300,
             180, DT_CENTER | DT_VCENTER);
  qoDrawText(dc, "오른쪽 아래", 310, 70, 410, 180, DT_RIGHT | DT_BOTTOM | DT_SINGLELINE);
  // The context is handed back with the font it came with, as the application's font is only
  // borrowed.
  SelectObject(dc, oldFont);
  HBITMAP picture = arrowPicture();
  HBITMAP masked{}, mask{};
  qoCreateBitmapMasked(picture, nullptr, &masked, &mask);
  // The first rectangle is 16 pixels wide and is drawn at 100, the second is 48 wide and is drawn
  // at 300, three times the picture's size.
  RECT small{20, 150, 36, 166}, big{50, 140, 98, 188};
  qoShowBitmapTransParent(dc, masked, mask, nullptr, 0, 16, 16, &small, 100, 0);
  qoShowBitmapTransParent(dc, masked, mask, nullptr, 0, 16, 16, &big, 300, 0);
  // All three bitmaps are made anew at each painting, so they have to be deleted here or every
  // repaint would use up more of them.
  DeleteObject(masked);
  DeleteObject(mask);
  DeleteObject(picture);
}

TEST(DrawingSampler, APaintedWindowForAPersonToLookAt) {
  shelltest::ScriptedWindows windows;
  qoplat::testkit::UiDriver ui;
  HWND top = windows.top();
  HWND sampler = windows.child(top, 1, RECT{0, 0, 420, 260}, [](HWND w, UINT message, WPARAM, LPARAM) {
    // An empty answer leaves the message to the default handling.
    if (message != WM_PAINT) return std::optional<LRESULT>();
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(w, &paint);
    paintSampler(dc);
    // BeginPaint and EndPaint mark the window as painted; otherwise WM_PAINT would keep coming and
    // the window would not come to rest.
    EndPaint(w, &paint);
    return std::optional<LRESULT>(0);
  });
  MoveWindow(top, 10, 10, 440, 300, TRUE);
  ui.runUntilIdle();
  EXPECT_TRUE(ui.writePng(top, std::string(QO_TEST_BINARY_DIR) + "/drawing_sampler.png"));
  // The button's caption is centred in the button-text colour.
  int inked = 0;
  // The button covers x 340 to 409 and y 10 to 35. The loops stay one pixel inside it, so its
  // outermost edge is not counted as caption.
  for (int y = 11; y < 35; ++y)
    for (int x = 341; x < 409; ++x) inked += ui.pixel(sampler, x, y) == GetSysColor(COLOR_BTNTEXT);
  EXPECT_GT(inked, 10);
}

TEST(TextServices, AFailedTextOutIsShownAndAnswersZero) {
  qoplat::testkit::MessageBoxRecorder boxes;
  // A null device context makes the Windows call fail, which brings up the one box expected below.
  EXPECT_EQ(qoTextOut(nullptr, 0, 0, "글자"), 0);
  ASSERT_EQ(boxes.shown().size(), 1u);
  EXPECT_NE(boxes.shown()[0].text.find("Failure in TextOut function."), std::string::npos);
  // The error state outlives the test, so anything this failure left in it is dropped.
  qoErrorClear();
}

TEST(TextServices, LineHeightAndMetricsOfAFontOnTheScreen) {
  TEXTMETRICA metrics{};
  ASSERT_TRUE(qoGetTextMetrics(qoApp()->fontQOL(), &metrics));
  // A line is the height of the font plus the extra space it asks for between lines.
  EXPECT_EQ(qoGetTextCy(qoApp()->fontQOL()), metrics.tmHeight + metrics.tmExternalLeading);
  EXPECT_GT(qoGetTextCy(qoApp()->fontQOL()), 10);
  TEXTMETRICA bigger{};
  qoGetTextMetrics(qoApp()->fontQOLBOLD(), &bigger);
  EXPECT_GT(qoGetTextCy(HFONT()), 0);  // the screen's own font
}

TEST(RectConversions, ScreenAndClientRoundTrip) {
  shelltest::ScriptedWindows windows;
  HWND top = windows.top();
  HWND child = windows.child(top, 2, RECT{30, 40, 130, 140});
  RECT r{5, 6, 50, 60};
  CliRectToScrRect(child, &r);
  // The child's origin is asked from the system and not written as a number, since it depends on
  // where the top window and its frame stand. All four edges must move by this same offset, and
  // the way back must remove it again.
  POINT origin{0, 0};
  ClientToScreen(child, &origin);
  EXPECT_EQ(r.left, origin.x + 5);
  EXPECT_EQ(r.top, origin.y + 6);
  EXPECT_EQ(r.right, origin.x + 50);
  EXPECT_EQ(r.bottom, origin.y + 60);
  ScrRectToCliRect(child, &r);
  EXPECT_EQ(r.left, 5);
  EXPECT_EQ(r.bottom, 60);
}

}  // namespace
