/*
 * Checks static controls through their parent window: which clicks they let through, the
 * notifications they send, how they hold a bitmap and what they draw. The fixture adds statics to
 * one focused window, and most tests then let the queue run idle and read either the message log
 * or single pixels of that window. Pixels are read in the window's coordinates, so each expected
 * point is the control's corner plus an offset. Bitmaps and brushes belong to the test, which
 * deletes them after the controls that use them are destroyed.
 */
#include <gtest/gtest.h>

#include "platform/controls/dialog_codes.h"
#include "platform/controls/static.h"
#include "tests/platform/control_test_support.h"
#include "tests/platform/focused_window.h"

using qotest::commandCodes;
using qotest::makeControl;

namespace {

struct Statics : qotest::FocusedWindow {
  HWND add(const char* text, DWORD style, RECT r, int id = -1) { return makeControl("static", text, style, r, w, id); }
  void TearDown() override { DestroyWindow(w); }
};

// A 6 x 4 bitmap: red with a blue top-left pixel.
HBITMAP smallBitmap() {
  // 6 * 4 = 24 pixels as 0x00RRGGBB, top row first. A COLORREF has red in the low byte instead, so
  // the blue 0x000000FF here is read back from the screen as RGB(0, 0, 255).
  std::vector<uint32_t> bits(24, 0x00FF0000);
  bits[0] = 0x000000FF;
  return CreateBitmap(6, 4, 1, 32, bits.data());
}

TEST_F(Statics, ClicksGoThroughUnlessTheStaticNotifies) {
  HWND plain = add("글", SS_LEFT, RECT{10, 10, 110, 30});
  HWND notify = add("알림", SS_LEFT | SS_NOTIFY, RECT{10, 40, 110, 60}, 5);
  ui.runUntilIdle();
  // Drops the messages from creating and showing the controls, so only those of the click are
  // searched.
  log.clear();
  ui.click(plain, 5, 5);
  ui.runUntilIdle();
  std::vector<UINT> parent = log.messages(w);
  // Without SS_NOTIFY the button message goes to the window behind, as if the static were not
  // there.
  EXPECT_NE(std::find(parent.begin(), parent.end(), static_cast<UINT>(WM_LBUTTONDOWN)), parent.end());
  log.clear();
  ui.doubleClick(notify, 5, 5);
  ui.runUntilIdle();
  EXPECT_EQ(commandCodes(log, notify), (std::vector<int>{STN_CLICKED, STN_DBLCLK}));
  EXPECT_EQ(GetFocus(), w) << "a static takes no focus";
  log.clear();
  EnableWindow(notify, FALSE);
  EnableWindow(notify, TRUE);
  // Both codes are in the log without running the queue: they are sent while EnableWindow runs.
  EXPECT_EQ(commandCodes(log, notify), (std::vector<int>{STN_DISABLE, STN_ENABLE}));
  EXPECT_EQ(SendMessageA(plain, WM_GETDLGCODE, 0, 0), DLGC_STATIC);
}

TEST_F(Statics, ABitmapSizesThePlainControlAndComesBack) {
  HWND pic = add("", SS_BITMAP, RECT{10, 10, 110, 60});
  HWND centred = add("", SS_BITMAP | SS_CENTERIMAGE, RECT{120, 10, 160, 40});
  HBITMAP bmp = smallBitmap();
  // STM_SETIMAGE returns the image held before, which is 0 the first time.
  EXPECT_EQ(SendMessageA(pic, STM_SETIMAGE, IMAGE_BITMAP, static_cast<LPARAM>(bmp.id)), 0);
  EXPECT_EQ(SendMessageA(pic, STM_GETIMAGE, IMAGE_BITMAP, 0), static_cast<LRESULT>(bmp.id));
  EXPECT_EQ(SendMessageA(pic, STM_SETIMAGE, IMAGE_ICON, 0), 0) << "an icon does not go into a bitmap static";
  RECT r;
  GetClientRect(pic, &r);
  // The control was made 100 x 50 and has shrunk to the bitmap's 6 x 4.
  EXPECT_EQ(r.right, 6);
  EXPECT_EQ(r.bottom, 4);
  SendMessageA(centred, STM_SETIMAGE, IMAGE_BITMAP, static_cast<LPARAM>(bmp.id));
  GetClientRect(centred, &r);
  EXPECT_EQ(r.right, 40) << "a centred image leaves the size alone";
  ui.runUntilIdle();
  // Centred, with the rest in the colour of the top-left pixel.
  EXPECT_EQ(ui.pixel(w, 140, 25), RGB(255, 0, 0));
  // The centred control is 40 x 30 at (120, 10), so the bitmap starts at (17, 13) inside it. The
  // point (140, 25) is bitmap pixel (3, 2), which is red; (122, 12) lies outside the bitmap and
  // shows the fill.
  EXPECT_EQ(ui.pixel(w, 122, 12), RGB(0, 0, 255));
  // The plain one at its top-left corner.
  EXPECT_EQ(ui.pixel(w, 10, 10), RGB(0, 0, 255));
  EXPECT_EQ(ui.pixel(w, 11, 11), RGB(255, 0, 0));
  // Taking the image out returns the bitmap, which also shows that the refused icon had not
  // replaced it.
  EXPECT_EQ(SendMessageA(pic, STM_SETIMAGE, IMAGE_BITMAP, 0), static_cast<LRESULT>(bmp.id));
  DestroyWindow(pic);
  DestroyWindow(centred);
  DeleteObject(bmp);
}

TEST_F(Statics, TheParentPicksTheColours) {
  HBRUSH yellow = CreateSolidBrush(RGB(255, 255, 0));
  // The parent sets the text colour on the DC it is handed and returns the background brush.
  // TRANSPARENT keeps the text from painting its own background over the yellow.
  log.handlers[WM_CTLCOLORSTATIC] = [&](HWND, WPARAM dc, LPARAM) -> LRESULT {
    SetTextColor(HDC(static_cast<uint32_t>(dc)), RGB(0, 0, 255));
    SetBkMode(HDC(static_cast<uint32_t>(dc)), TRANSPARENT);
    return static_cast<LRESULT>(yellow.id);
  };
  HWND s = add("■■■■■■", SS_LEFT, RECT{10, 10, 110, 30});
  ui.runUntilIdle();
  EXPECT_EQ(ui.pixel(w, 105, 25), RGB(255, 255, 0));
  bool blue = false;
  // Searches part of a row instead of testing one point, since where the glyphs fall depends on
  // the font.
  for (int x = 10; x < 60 && !blue; ++x) blue = ui.pixel(w, x, 16) == RGB(0, 0, 255);
  EXPECT_TRUE(blue);
  // The control goes first, because the parent's handler still names the brush as long as the
  // static can be painted.
  DestroyWindow(s);
  DeleteObject(yellow);
}

TEST_F(Statics, ASunkenStaticWearsTheStaticEdge) {
  HWND s = add("들어감", SS_LEFT | SS_SUNKEN, RECT{10, 10, 110, 30});
  EXPECT_TRUE(GetWindowLongA(s, GWL_EXSTYLE) & WS_EX_STATICEDGE);
  RECT r;
  GetClientRect(s, &r);
  // The edge takes one pixel on each side: 100 - 2 = 98 wide and 20 - 2 = 18 high.
  EXPECT_EQ(r.right, 98);
  EXPECT_EQ(r.bottom, 18);
}

TEST_F(Statics, PictureOfStaticKinds) {
  add("왼쪽 맞춤 글이 줄을 넘기면 다음 줄로 갑니다", SS_LEFT, RECT{10, 10, 130, 40});
  add("가운데", SS_CENTER, RECT{140, 10, 220, 26});
  add("오른쪽", SS_RIGHT, RECT{230, 10, 310, 26});
  add("이름(&N):", SS_LEFT, RECT{10, 45, 90, 61});
  // With SS_NOPREFIX the ampersands are drawn as they stand; in the label before it, & underlines
  // the N.
  add("A&&B 그대로(&X)", SS_LEFT | SS_NOPREFIX, RECT{100, 45, 220, 61});
  add("끝이 잘리는 아주 긴 글입니다", SS_LEFT | SS_ENDELLIPSIS, RECT{10, 65, 130, 81});
  add("C:\\작업\\서류\\아주\\깊은\\곳\\파일.YB", SS_LEFT | SS_PATHELLIPSIS, RECT{140, 65, 310, 81});
  add("꺼짐", SS_LEFT | WS_DISABLED, RECT{10, 85, 90, 101});
  add("가운데 세로", SS_CENTER | SS_CENTERIMAGE | SS_SUNKEN, RECT{100, 85, 220, 115});
  add("", SS_BLACKRECT, RECT{10, 120, 40, 140});
  add("", SS_GRAYRECT, RECT{50, 120, 80, 140});
  add("", SS_WHITERECT, RECT{90, 120, 120, 140});
  add("", SS_BLACKFRAME, RECT{130, 120, 160, 140});
  add("", SS_ETCHEDFRAME, RECT{170, 120, 200, 140});
  add("", SS_ETCHEDHORZ, RECT{10, 150, 200, 152});
  add("", SS_ETCHEDVERT, RECT{210, 120, 212, 160});
  HWND pic = add("", SS_BITMAP, RECT{230, 120, 240, 130});
  HBITMAP bmp = smallBitmap();
  SendMessageA(pic, STM_SETIMAGE, IMAGE_BITMAP, static_cast<LPARAM>(bmp.id));
  ui.runUntilIdle();
  EXPECT_TRUE(ui.writePng(w, std::string(QO_TEST_BINARY_DIR) + "/statics.png"));
  EXPECT_EQ(ui.pixel(w, 20, 130), GetSysColor(COLOR_WINDOWFRAME));
  EXPECT_EQ(ui.pixel(w, 60, 130), GetSysColor(COLOR_BACKGROUND));
  // This point is inside the frame at 130..160, and the next one is on its left edge.
  EXPECT_EQ(ui.pixel(w, 145, 130), GetSysColor(COLOR_WINDOW)) << "a frame leaves its inside alone";
  EXPECT_EQ(ui.pixel(w, 130, 130), GetSysColor(COLOR_WINDOWFRAME));
  EXPECT_EQ(ui.pixel(w, 100, 150), GetSysColor(COLOR_3DSHADOW)) << "an etched line: shadow over highlight";
  EXPECT_EQ(ui.pixel(w, 100, 151), GetSysColor(COLOR_3DHILIGHT));
  DestroyWindow(pic);
  DeleteObject(bmp);
}

}  // namespace
