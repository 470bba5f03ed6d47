#include <gtest/gtest.h>

#include "platform/gdi/frame_control.h"
#include "platform/system/last_error.h"
#include "platform/testkit/ui_driver.h"
#include "tests/platform/window_test_support.h"

using qotest::MessageLog;

namespace {

struct Piece {
  UINT type;
  UINT state;
};

// Every piece in a grid of 24-pixel cells, one row per kind; the window
// paints them on WM_PAINT, the way a control would.
const std::vector<std::vector<Piece>>& pieces() {
  static const std::vector<std::vector<Piece>> rows{
      {{DFC_BUTTON, DFCS_BUTTONCHECK},
       {DFC_BUTTON, DFCS_BUTTONCHECK | DFCS_CHECKED},
       {DFC_BUTTON, DFCS_BUTTONCHECK | DFCS_PUSHED},
       {DFC_BUTTON, DFCS_BUTTONCHECK | DFCS_CHECKED | DFCS_INACTIVE},
       {DFC_BUTTON, DFCS_BUTTON3STATE | DFCS_CHECKED},
       {DFC_BUTTON, DFCS_BUTTONCHECK | DFCS_FLAT | DFCS_CHECKED}},
      {{DFC_BUTTON, DFCS_BUTTONRADIO},
       {DFC_BUTTON, DFCS_BUTTONRADIO | DFCS_CHECKED},
       {DFC_BUTTON, DFCS_BUTTONRADIO | DFCS_PUSHED},
       {DFC_BUTTON, DFCS_BUTTONRADIO | DFCS_CHECKED | DFCS_INACTIVE},
       {DFC_BUTTON, DFCS_BUTTONRADIOMASK}},
      {{DFC_BUTTON, DFCS_BUTTONPUSH},
       {DFC_BUTTON, DFCS_BUTTONPUSH | DFCS_PUSHED},
       {DFC_BUTTON, DFCS_BUTTONPUSH | DFCS_CHECKED},
       {DFC_BUTTON, DFCS_BUTTONPUSH | DFCS_FLAT}},
      {{DFC_SCROLL, DFCS_SCROLLUP},
       {DFC_SCROLL, DFCS_SCROLLDOWN},
       {DFC_SCROLL, DFCS_SCROLLLEFT},
       {DFC_SCROLL, DFCS_SCROLLRIGHT | DFCS_PUSHED},
       {DFC_SCROLL, DFCS_SCROLLCOMBOBOX | DFCS_INACTIVE},
       {DFC_SCROLL, DFCS_SCROLLSIZEGRIP}},
      {{DFC_CAPTION, DFCS_CAPTIONCLOSE},
       {DFC_CAPTION, DFCS_CAPTIONMIN},
       {DFC_CAPTION, DFCS_CAPTIONMAX},
       {DFC_CAPTION, DFCS_CAPTIONRESTORE},
       {DFC_CAPTION, DFCS_CAPTIONHELP | DFCS_INACTIVE},
       {DFC_CAPTION, DFCS_CAPTIONCLOSE | DFCS_PUSHED}},
      {{DFC_MENU, DFCS_MENUARROW}, {DFC_MENU, DFCS_MENUCHECK}, {DFC_MENU, DFCS_MENUBULLET}},
  };
  return rows;
}

RECT cell(int row, int col) { return RECT{4 + col * 24, 4 + row * 24, 4 + col * 24 + 16, 4 + row * 24 + 16}; }

struct FrameControls : ::testing::Test {
  MessageLog log;
  qoplat::testkit::UiDriver ui;
  HWND w{};
  void SetUp() override {
    log.handlers[WM_PAINT] = [](HWND hwnd, WPARAM, LPARAM) -> LRESULT {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd, &ps);
      const auto& rows = pieces();
      for (size_t r = 0; r < rows.size(); ++r)
        for (size_t c = 0; c < rows[r].size(); ++c) {
          RECT box = cell(static_cast<int>(r), static_cast<int>(c));
          DrawFrameControl(dc, &box, rows[r][c].type, rows[r][c].state);
        }
      EndPaint(hwnd, &ps);
      return 0;
    };
    w = qotest::makeTopLevel("QoTestRecorder", WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT{10, 10, 200, 220});
    ui.runUntilIdle();
  }
  void TearDown() override { DestroyWindow(w); }
};

TEST_F(FrameControls, PiecesShowTheirStates) {
  EXPECT_TRUE(ui.writePng(w, std::string(QO_TEST_BINARY_DIR) + "/frame_controls.png"));
  const COLORREF black = RGB(0, 0, 0), white = RGB(255, 255, 255);
  // The tick's middle column is dark in a checked box, the well white when not.
  RECT unchecked = cell(0, 0), checked = cell(0, 1), pushed = cell(0, 2), inactive = cell(0, 3);
  EXPECT_EQ(ui.pixel(w, unchecked.left + 7, unchecked.top + 9), white);
  EXPECT_EQ(ui.pixel(w, checked.left + 7, checked.top + 9), GetSysColor(COLOR_WINDOWTEXT));
  EXPECT_EQ(ui.pixel(w, pushed.left + 7, pushed.top + 9), GetSysColor(COLOR_3DFACE));
  EXPECT_EQ(ui.pixel(w, inactive.left + 7, inactive.top + 9), GetSysColor(COLOR_3DSHADOW));
  // The sunken edge: shadow on the outer top, highlight on the outer bottom.
  EXPECT_EQ(ui.pixel(w, unchecked.left + 8, unchecked.top), GetSysColor(COLOR_3DSHADOW));
  EXPECT_EQ(ui.pixel(w, unchecked.left + 8, unchecked.bottom - 1), GetSysColor(COLOR_3DHILIGHT));
  // A radio's dot sits in the middle only when checked.
  RECT radio = cell(1, 0), radioOn = cell(1, 1);
  EXPECT_EQ(ui.pixel(w, radio.left + 8, radio.top + 8), white);
  EXPECT_EQ(ui.pixel(w, radioOn.left + 8, radioOn.top + 8), GetSysColor(COLOR_WINDOWTEXT));
  EXPECT_EQ(ui.pixel(w, radioOn.left, radioOn.top), GetSysColor(COLOR_WINDOW)) << "corners are left alone";
  // A push face is raised (light top-left, dark bottom-right), sunken when pushed.
  RECT push = cell(2, 0), pushIn = cell(2, 1);
  EXPECT_EQ(ui.pixel(w, push.left, push.top + 5), GetSysColor(COLOR_3DLIGHT));
  EXPECT_EQ(ui.pixel(w, push.right - 1, push.top + 5), GetSysColor(COLOR_3DDKSHADOW));
  EXPECT_EQ(ui.pixel(w, pushIn.left, pushIn.top + 5), GetSysColor(COLOR_3DSHADOW));
  // The up arrow's tip is one pixel at the top of the mark, its base seven wide.
  RECT up = cell(3, 0);
  EXPECT_EQ(ui.pixel(w, up.left + 8, up.top + 6), GetSysColor(COLOR_BTNTEXT));
  EXPECT_EQ(ui.pixel(w, up.left + 7, up.top + 6), GetSysColor(COLOR_3DFACE));
  EXPECT_EQ(ui.pixel(w, up.left + 5, up.top + 9), GetSysColor(COLOR_BTNTEXT));
  // A disabled arrow is embossed: its shadow mark with a highlight beside it.
  RECT combo = cell(3, 4);
  EXPECT_EQ(ui.pixel(w, combo.left + 8, combo.top + 9), GetSysColor(COLOR_3DSHADOW));
  EXPECT_EQ(ui.pixel(w, combo.left + 9, combo.top + 10), GetSysColor(COLOR_3DHILIGHT));
  // Menu marks are masks: black marks on white.
  RECT bullet = cell(5, 2);
  EXPECT_EQ(ui.pixel(w, bullet.left + 8, bullet.top + 8), black);
  EXPECT_EQ(ui.pixel(w, bullet.left + 1, bullet.top + 1), white);
}

TEST_F(FrameControls, AdjustRectLeavesTheInsideOfAPushFace) {
  HDC dc = GetDC(w);
  RECT r{10, 10, 60, 40};
  EXPECT_TRUE(DrawFrameControl(dc, &r, DFC_BUTTON, DFCS_BUTTONPUSH | DFCS_ADJUSTRECT));
  EXPECT_EQ(r.left, 12);
  EXPECT_EQ(r.top, 12);
  EXPECT_EQ(r.right, 58);
  EXPECT_EQ(r.bottom, 38);
  RECT same{10, 10, 60, 40};
  EXPECT_TRUE(DrawFrameControl(dc, &same, DFC_BUTTON, DFCS_BUTTONPUSH));
  EXPECT_EQ(same.left, 10);
  ReleaseDC(w, dc);
}

TEST_F(FrameControls, BadArgumentsFail) {
  HDC dc = GetDC(w);
  RECT r{0, 0, 16, 16};
  SetLastError(0);
  EXPECT_FALSE(DrawFrameControl(HDC(0x7777u), &r, DFC_BUTTON, DFCS_BUTTONPUSH));
  EXPECT_FALSE(DrawFrameControl(dc, nullptr, DFC_BUTTON, DFCS_BUTTONPUSH));
  EXPECT_FALSE(DrawFrameControl(dc, &r, 99, 0));
  EXPECT_FALSE(DrawFrameControl(dc, &r, DFC_SCROLL, 0x0004));
  EXPECT_FALSE(DrawFrameControl(dc, &r, DFC_CAPTION, 0x0009));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  ReleaseDC(w, dc);
}


// The caption's maximise button shows what a click does: a normal window
// offers to be maximised, a maximised one to be restored.
TEST_F(FrameControls, TheMaximizeButtonShowsRestoreWhileTheWindowIsMaximized) {
  // The button's rectangle in client coordinates, found as the pointer finds it.
  auto maxButton = [&] {
    RECT wr;
    GetWindowRect(w, &wr);
    POINT origin{0, 0};
    ClientToScreen(w, &origin);
    int y = (wr.top + origin.y) / 2 + 2;
    RECT b{0, 0, 0, 0};
    for (int x = wr.left; x < wr.right; ++x) {
      if (SendMessageA(w, WM_NCHITTEST, 0, MAKELPARAM(x, y)) != HTMAXBUTTON) continue;
      if (!b.right) b.left = x - origin.x;
      b.right = x + 1 - origin.x;
    }
    for (b.top = y - origin.y; SendMessageA(w, WM_NCHITTEST, 0, MAKELPARAM(b.left + origin.x, b.top - 1 + origin.y)) == HTMAXBUTTON;)
      --b.top;
    for (b.bottom = y + 1 - origin.y;
         SendMessageA(w, WM_NCHITTEST, 0, MAKELPARAM(b.left + origin.x, b.bottom + origin.y)) == HTMAXBUTTON;)
      ++b.bottom;
    return b;
  };
  // How many pixels of the button differ from the piece drawn alone.
  auto differing = [&](UINT kind) {
    RECT b = maxButton();
    int width = b.right - b.left, height = b.bottom - b.top;
    EXPECT_GT(width, 8);
    EXPECT_GT(height, 8);
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
    HGDIOBJ old = SelectObject(dc, bitmap);
    RECT piece{0, 0, width, height};
    DrawFrameControl(dc, &piece, DFC_CAPTION, kind);
    int count = 0;
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) count += ui.pixel(w, b.left + x, b.top + y) != GetPixel(dc, x, y);
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
    ReleaseDC(nullptr, screen);
    return count;
  };
  EXPECT_EQ(differing(DFCS_CAPTIONMAX), 0);
  ShowWindow(w, SW_SHOWMAXIMIZED);
  ui.runUntilIdle();
  EXPECT_TRUE(ui.writePng(w, std::string(QO_TEST_BINARY_DIR) + "/caption_maximized.png"));
  EXPECT_EQ(differing(DFCS_CAPTIONRESTORE), 0);
  EXPECT_GT(differing(DFCS_CAPTIONMAX), 10);
  ShowWindow(w, SW_RESTORE);
  ui.runUntilIdle();
  EXPECT_EQ(differing(DFCS_CAPTIONMAX), 0);
}

}  // namespace
