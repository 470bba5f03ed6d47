// The grid's picture in another device context, as a form prints or
// previews a sub-table item: black lines on white inside the rectangle
// only, names in the header, values plain, "+" and "~" in the selector
// strip, nothing of the live window's block cursor.
#include <gtest/gtest.h>

#include <string>

#include "core/document_messages.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/surface.h"
#include "platform/window/keys.h"
#include "platform/window/paint.h"
#include "tableview/column_layout.h"
#include "tests/tableview/grid_alone_fixture.h"

namespace {

constexpr COLORREF kGrey = RGB(128, 128, 128);
constexpr COLORREF kInk = RGB(0, 0, 0);
constexpr COLORREF kPaper = RGB(255, 255, 255);

class GridPicture : public gridtest::GridAlone {
 protected:
  void SetUp() override {
    GridAlone::SetUp();
    screen = GetDC(nullptr);
    dc = CreateCompatibleDC(screen);
    canvas = CreateCompatibleBitmap(screen, kW, kH);
    old = SelectObject(dc, canvas);
    HBRUSH grey = CreateSolidBrush(kGrey);
    RECT all{0, 0, kW, kH};
    FillRect(dc, &all, grey);
    DeleteObject(grey);
  }
  void TearDown() override {
    SelectObject(dc, old);
    DeleteObject(canvas);
    DeleteDC(dc);
    ReleaseDC(nullptr, screen);
    GridAlone::TearDown();
  }
  void picture(RECT area, const char* png) {
    EXPECT_EQ(send(DOC_DRAWIMAGE, static_cast<WPARAM>(uint32_t(dc)), reinterpret_cast<LPARAM>(&area)), 0);
    qoplat::gdi::DcObj* d = qoplat::gdi::dcOf(dc);
    ASSERT_TRUE(d && d->resolve() && d->surface->writePng((std::string(QO_TEST_BINARY_DIR) + "/" + png).c_str(),
                                                           d->surface->bounds()));
  }
  int count(COLORREF colour, RECT area) {
    int n = 0;
    for (int y = area.top; y < area.bottom; ++y)
      for (int x = area.left; x < area.right; ++x) n += GetPixel(dc, x, y) == colour;
    return n;
  }

  static constexpr int kW = 420, kH = 200;
  HDC screen, dc;
  HBITMAP canvas;
  HGDIOBJ old;
};

TEST_F(GridPicture, DrawsHeaderRowsAndNewRowInsideTheRectangleOnly) {
  ASSERT_NE(open(), nullptr);
  // The second record deleted, the cursor back on the first.
  press(VK_DOWN);
  press(VK_DELETE, {VK_CONTROL});
  press(VK_UP);
  const cFid* layout = grid->layout();
  const int header = layout->headerCy, row = layout->rowCy, first = layout->cx(0);
  const int L = 10, T = 20;
  picture(RECT{L, T, L + 380, T + 170}, "grid_picture.png");

  // Outside the rectangle the canvas is untouched.
  EXPECT_EQ(count(kGrey, RECT{0, 0, kW, T}), kW * T);
  EXPECT_EQ(count(kGrey, RECT{0, T, L, kH}), L * (kH - T));
  // Black frame lines: left of the first column, its right edge, the
  // header's bottom and each row's bottom.
  EXPECT_EQ(GetPixel(dc, L + 16, T + header + 2), kInk);
  EXPECT_EQ(GetPixel(dc, L + 17 + first - 1, T + 2), kInk);
  EXPECT_EQ(GetPixel(dc, L + 40, T + header - 1), kInk);
  EXPECT_EQ(GetPixel(dc, L + 40, T + header + row - 1), kInk);
  // The field name in the header cell, plain on white (no raised face).
  RECT nameCell{L + 17, T, L + 17 + first - 1, T + header - 1};
  EXPECT_GT(count(kInk, nameCell), 10);
  EXPECT_EQ(count(kInk, nameCell) + count(kPaper, nameCell),
            (nameCell.right - nameCell.left) * (nameCell.bottom - nameCell.top));
  // The current cell is plain: no block cursor, the value in ink on white.
  RECT current{L + 17 + 4, T + header + 1, L + 17 + first - 4, T + header + row - 2};
  EXPECT_GT(count(kPaper, current), count(kInk, current) * 2);
  EXPECT_GT(count(kInk, current), 5);
  // Selectors: nothing for a stored record, "~" for the deleted one, "+"
  // for the new row after the three records.
  auto selector = [&](int r) { return RECT{L, T + header + r * row, L + 16, T + header + (r + 1) * row - 1}; };
  EXPECT_EQ(count(kInk, selector(0)), 0);
  EXPECT_GT(count(kInk, selector(1)), 2);
  EXPECT_GT(count(kInk, selector(3)), 2);
  // Below the new row the rectangle stays white.
  EXPECT_EQ(count(kInk, RECT{L + 17, T + header + 4 * row + 1, L + 380, T + 170}), 0);
}

TEST_F(GridPicture, ARectangleNarrowerThanTheFirstColumnCutsItsCells) {
  ASSERT_NE(open(), nullptr);
  const cFid* layout = grid->layout();
  const int header = layout->headerCy, row = layout->rowCy;
  const int width = 17 + layout->cx(0) / 2;
  picture(RECT{0, 0, width, header + 4 * row + 4}, "grid_picture_narrow.png");
  // Nothing right of the rectangle, the header name and values cut there.
  EXPECT_EQ(count(kGrey, RECT{width, 0, kW, kH}), (kW - width) * kH);
  EXPECT_GT(count(kInk, RECT{17, 0, width, header - 1}), 5);
  EXPECT_GT(count(kInk, RECT{17 + 4, header + 1, width, header + row - 2}), 5);
  // "+" still in the strip of the new row.
  EXPECT_GT(count(kInk, RECT{0, header + 3 * row, 16, header + 4 * row - 1}), 2);
}

}  // namespace
