// A form's barcode painted into a window with its own font, as a person
// sees it, and read back by a real reader.
#include <gtest/gtest.h>

#include "forms/barcode.h"
#include "platform/testkit/ui_driver.h"
#include "tests/barcode/zbar_reader.h"

namespace {

// The window procedure has no parameter for the barcode, so it is passed here; it must be set
// before the window can get its first WM_PAINT.
cBarcode* painted = nullptr;

LRESULT CALLBACK paintBarcode(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message != WM_PAINT) return DefWindowProcA(window, message, wParam, lParam);
  PAINTSTRUCT ps;
  // Also validates the window; without the BeginPaint and EndPaint pair WM_PAINT would keep
  // coming.
  HDC dc = BeginPaint(window, &ps);
  RECT client;
  GetClientRect(window, &client);
  painted->draw(dc, "QO2026", &client);
  EndPaint(window, &ps);
  return 0;
}

TEST(BarcodeInAWindow, IsReadWithItsCheckCharacterAndShowsItsTextLine) {
  qoplat::testkit::UiDriver ui;
  WNDCLASSA wc{};
  wc.lpfnWndProc = paintBarcode;
  wc.hbrBackground = HBRUSH(GetStockObject(WHITE_BRUSH));
  wc.lpszClassName = "QoBarcodeTestWindow";
  ASSERT_TRUE(RegisterClassA(&wc));
  // A negative height asks for the character height, without the internal leading.
  HFONT font = CreateFontA(-16, 0, 0, 0, 700, 0, 0, 0, 0, 0, 0, 0, 0, "DejaVu Sans");
  cBarcode barcode;
  barcode.setType("Code 39");
  barcode.setCheck(1);
  barcode.setText(1);
  barcode.setMargin(24, 10);
  barcode.setFont(font);
  painted = &barcode;
  HWND window = CreateWindowExA(0, "QoBarcodeTestWindow", "", WS_POPUP | WS_VISIBLE, 0, 0, 420, 140, nullptr,
                                nullptr, nullptr, nullptr);
  ASSERT_TRUE(window);
  // Lets the pending paint run before the picture is taken.
  ui.runUntilIdle();
  std::string path = qotest::pngPath("barcode_window_code39.png");
  ASSERT_TRUE(ui.writePng(window, path));
  EXPECT_EQ(qotest::zbarRead(path), "CODE-39:QO2026H");  // 26 + 24 + 2 + 0 + 2 + 6 = 60, 60 mod 43 = 17
  // The order matters: a class can't be unregistered while it has a window, and the font must last
  // as long as something may paint with it.
  DestroyWindow(window);
  UnregisterClassA("QoBarcodeTestWindow", nullptr);
  DeleteObject(font);
  painted = nullptr;
}

}  // namespace
