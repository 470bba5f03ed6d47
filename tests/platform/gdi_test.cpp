/*
 * Exercises the GDI drawing calls on small canvases and checks single pixels against values worked
 * out by hand. A test typically draws through a canvas's dc, reads back with at(), and compares
 * with the colour that the raster operation, clip, mapping mode or bitmap layout should give.
 * Reading goes through the same device context as drawing, so a clip or mapping mode still in
 * force affects what at() returns and is reset before most checks. Pens and brushes made by a test
 * are selected out before they are deleted.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/window/window.h"
#include "tests/platform/canvas.h"

using qotest::Canvas;
using qotest::kBlack;
using qotest::kWhite;

TEST(Lines, EndPointIsLeftOutInEveryDirection) {
  Canvas c(20, 20);
  struct Case {
    POINT a, b;
  } cases[] = {{{2, 5}, {10, 5}}, {{10, 6}, {2, 6}}, {{3, 1}, {3, 9}}, {{4, 9}, {4, 1}}, {{1, 1}, {8, 8}}};
  // The cases run right, left, down, up and diagonally, since the pixel left out must be the last
  // one drawn and not, say, the rightmost.
  for (const Case& k : cases) {
    // Starting from white each time lets the count below see this line alone.
    PatBlt(c.dc, 0, 0, 20, 20, WHITENESS);
    MoveToEx(c.dc, k.a.x, k.a.y, nullptr);
    LineTo(c.dc, k.b.x, k.b.y);
    EXPECT_EQ(c.at(k.a.x, k.a.y), kBlack);
    EXPECT_EQ(c.at(k.b.x, k.b.y), kWhite) << k.b.x << "," << k.b.y;
    // A line has one pixel for each step along its longer axis. From (2,5) to (10,5) that is 8
    // pixels, x 2 to 9; from (1,1) to (8,8) it is 7.
    int steps = std::max(std::abs(k.b.x - k.a.x), std::abs(k.b.y - k.a.y));
    int count = 0;
    for (int y = 0; y < 20; ++y)
      for (int x = 0; x < 20; ++x) count += c.at(x, y) == kBlack;
    EXPECT_EQ(count, steps);
    POINT pos;
    // The current position moves to the end point although that pixel is unpainted, so a following
    // LineTo starts there and leaves no gap.
    GetCurrentPositionEx(c.dc, &pos);
    EXPECT_EQ(pos.x, k.b.x);
  }
}

// The colours have mixed bits in each channel so that the operations give different results. In
// red, pen 0x0F and destination 0x55 give 0x05 for R2_MASKPEN, 0x5F for R2_MERGEPEN and 0x5A for
// R2_XORPEN.
TEST(RasterOps, Rop2ComputesEachPixelFromPenAndDestination) {
  const COLORREF pen = RGB(0x0F, 0xF0, 0x33);
  const COLORREF dst = RGB(0x55, 0xAA, 0x0F);
  // A COLORREF keeps its top byte zero. The complements in the table would set that byte, so they
  // are masked to 24 bits as well.
  auto bits = [](COLORREF c) { return c & 0xFFFFFF; };
  struct Case {
    int rop;
    COLORREF expect;
  } cases[] = {
      {R2_COPYPEN, pen},
      {R2_NOT, ~dst & 0xFFFFFF},
      {R2_XORPEN, bits(pen ^ dst)},
      {R2_NOTXORPEN, ~(pen ^ dst) & 0xFFFFFF},
      {R2_MASKPEN, bits(pen & dst)},
      {R2_MERGEPEN, bits(pen | dst)},
      {R2_BLACK, 0},
      {R2_WHITE, 0xFFFFFF},
      {R2_NOP, dst},
      {R2_NOTCOPYPEN, ~pen & 0xFFFFFF},
  };
  Canvas c(10, 3);
  HPEN p = CreatePen(PS_SOLID, 1, pen);
  HGDIOBJ old = SelectObject(c.dc, p);
  for (const Case& k : cases) {
    // The operations read the destination, so it is filled afresh for each case; otherwise one
    // result would feed the next.
    HBRUSH b = CreateSolidBrush(dst);
    RECT all{0, 0, 10, 3};
    FillRect(c.dc, &all, b);
    DeleteObject(b);
    // SetROP2 returns the previous mode, which is nonzero, and 0 when it fails.
    EXPECT_EQ(SetROP2(c.dc, k.rop) != 0, true);
    MoveToEx(c.dc, 0, 1, nullptr);
    LineTo(c.dc, 10, 1);
    EXPECT_EQ(c.at(4, 1), k.expect) << "rop " << k.rop;
    // Row 0 lies beside the line and must keep the fill.
    EXPECT_EQ(c.at(4, 0), dst);
  }
  // Drawing with R2_NOTXORPEN twice restores the picture.
  SetROP2(c.dc, R2_NOTXORPEN);
  RECT all{0, 0, 10, 3};
  HBRUSH b = CreateSolidBrush(dst);
  FillRect(c.dc, &all, b);
  DeleteObject(b);
  // In red, the first pass turns 0x55 into ~(0x0F ^ 0x55) = 0xA5, and the second turns that into
  // ~(0x0F ^ 0xA5) = 0x55 again.
  for (int i = 0; i < 2; ++i) {
    MoveToEx(c.dc, 0, 1, nullptr);
    LineTo(c.dc, 10, 1);
  }
  EXPECT_EQ(c.at(4, 1), dst);
  // The pen has to leave the device context first, because a selected pen cannot be deleted.
  SelectObject(c.dc, old);
  DeleteObject(p);
}

TEST(RasterOps, BitBltOperationsPixelByPixel) {
  const COLORREF s = RGB(0xF0, 0x0F, 0x3C), d = RGB(0xAA, 0x55, 0x0F);
  struct Case {
    DWORD rop;
    COLORREF expect;
  } cases[] = {
      {SRCCOPY, s},
      {SRCAND, (s & d) & 0xFFFFFF},
      {SRCPAINT, (s | d) & 0xFFFFFF},
      {SRCINVERT, (s ^ d) & 0xFFFFFF},
      {NOTSRCCOPY, ~s & 0xFFFFFF},
      {DSTINVERT, ~d & 0xFFFFFF},
      {BLACKNESS, 0},
      {WHITENESS, 0xFFFFFF},
  };
  Canvas src(4, 4), dst(4, 4);
  HBRUSH sb = CreateSolidBrush(s), db = CreateSolidBrush(d);
  RECT all{0, 0, 4, 4};
  FillRect(src.dc, &all, sb);
  for (const Case& k : cases) {
    // The last blit changed the middle, and SRCAND, SRCPAINT, SRCINVERT and DSTINVERT depend on
    // what is there.
    FillRect(dst.dc, &all, db);
    // The blit covers pixels 1 and 2 on both axes, so the corners (0,0) and (3,3) show whether it
    // spills over. In red, SRCAND gives 0xF0 & 0xAA = 0xA0.
    ASSERT_TRUE(BitBlt(dst.dc, 1, 1, 2, 2, src.dc, 0, 0, k.rop));
    EXPECT_EQ(dst.at(1, 1), k.expect) << std::hex << k.rop;
    EXPECT_EQ(dst.at(2, 2), k.expect);
    EXPECT_EQ(dst.at(0, 0), d);
    EXPECT_EQ(dst.at(3, 3), d);
  }
  DeleteObject(sb);
  DeleteObject(db);
}

TEST(RasterOps, MonochromeConversionsUseTextAndBackgroundColours) {
  Canvas colour(4, 1), mono(4, 1, true);
  SetPixel(colour.dc, 0, 0, RGB(10, 20, 30));
  SetPixel(colour.dc, 1, 0, RGB(200, 0, 0));
  SetPixel(colour.dc, 2, 0, RGB(10, 20, 30));
  SetPixel(colour.dc, 3, 0, kWhite);
  // Colour to mono: the source's background colour becomes white, all else black.
  SetBkColor(colour.dc, RGB(10, 20, 30));
  BitBlt(mono.dc, 0, 0, 4, 1, colour.dc, 0, 0, SRCCOPY);
  EXPECT_EQ(mono.at(0, 0), kWhite);
  EXPECT_EQ(mono.at(1, 0), kBlack);
  // Even a white source pixel becomes black, since it is compared with the background colour and
  // not judged by brightness.
  EXPECT_EQ(mono.at(3, 0), kBlack);
  // Mono to colour: black takes the text colour, white the background colour.
  Canvas target(4, 1);
  SetTextColor(target.dc, RGB(0, 128, 0));
  SetBkColor(target.dc, RGB(0, 0, 128));
  // This reads the mono pixels made above, white then black. The two colours now come from the
  // destination's context, where the conversion to mono took the source's.
  BitBlt(target.dc, 0, 0, 4, 1, mono.dc, 0, 0, SRCCOPY);
  EXPECT_EQ(target.at(0, 0), RGB(0, 0, 128));
  EXPECT_EQ(target.at(1, 0), RGB(0, 128, 0));
}

TEST(RasterOps, TransparentPictureThroughMaskAndPaint) {
  // The masked-bitmap technique: mask with SRCAND, then picture with SRCPAINT.
  Canvas screen(3, 1), picture(3, 1), mask(3, 1, true);
  SetPixel(screen.dc, 0, 0, RGB(1, 2, 3));
  SetPixel(screen.dc, 1, 0, RGB(1, 2, 3));
  SetPixel(picture.dc, 0, 0, kBlack);         // transparent part: black in the picture
  SetPixel(picture.dc, 1, 0, RGB(200, 100, 50));
  SetPixel(mask.dc, 0, 0, kWhite);            // white keeps the screen
  SetPixel(mask.dc, 1, 0, kBlack);
  // The mono mask must expand to pure black and white: ANDing with white keeps a screen pixel and
  // ANDing with black clears it. Other colours would tint the result.
  SetTextColor(screen.dc, kBlack);
  SetBkColor(screen.dc, kWhite);
  // The mask has to go first. It leaves pixel 0 alone and clears pixel 1 to 0, so the OR that
  // follows adds black to the one and puts the bare picture colour in the other.
  BitBlt(screen.dc, 0, 0, 3, 1, mask.dc, 0, 0, SRCAND);
  BitBlt(screen.dc, 0, 0, 3, 1, picture.dc, 0, 0, SRCPAINT);
  EXPECT_EQ(screen.at(0, 0), RGB(1, 2, 3));
  EXPECT_EQ(screen.at(1, 0), RGB(200, 100, 50));
}

TEST(Shapes, RectangleEllipseAndFillsStayInsideTheirBounds) {
  Canvas c(30, 30);
  HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
  HGDIOBJ oldBrush = SelectObject(c.dc, red);
  Rectangle(c.dc, 2, 2, 12, 8);
  EXPECT_EQ(c.at(2, 2), kBlack);    // border
  EXPECT_EQ(c.at(11, 7), kBlack);   // right and bottom border at right-1, bottom-1
  EXPECT_EQ(c.at(12, 7), kWhite);
  EXPECT_EQ(c.at(5, 5), RGB(255, 0, 0));
  PatBlt(c.dc, 0, 0, 30, 30, WHITENESS);
  Ellipse(c.dc, 5, 5, 25, 15);
  // The starting values lie outside the 0 to 29 range of the canvas, so an ellipse that drew
  // nothing would fail the checks.
  int minX = 99, maxX = -1, minY = 99, maxY = -1;
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 30; ++x)
      if (c.at(x, y) != kWhite) {
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
        minY = std::min(minY, y);
        maxY = std::max(maxY, y);
      }
  // The box 5,5 to 25,15 leaves out its right and bottom edges, so the ellipse reaches 24 and 14.
  EXPECT_EQ(minX, 5);
  EXPECT_EQ(maxX, 24);
  EXPECT_EQ(minY, 5);
  EXPECT_EQ(maxY, 14);
  EXPECT_EQ(c.at(15, 10), RGB(255, 0, 0));
  EXPECT_EQ(c.at(5, 5), kWhite);  // corners are outside the ellipse
  SelectObject(c.dc, oldBrush);
  DeleteObject(red);
  // FillRect leaves out right and bottom; an empty rectangle draws nothing.
  PatBlt(c.dc, 0, 0, 30, 30, WHITENESS);
  RECT r{3, 3, 6, 5};
  FillRect(c.dc, &r, HBRUSH(GetStockObject(BLACK_BRUSH)));
  EXPECT_EQ(c.at(5, 4), kBlack);
  EXPECT_EQ(c.at(6, 4), kWhite);
  EXPECT_EQ(c.at(5, 5), kWhite);
  // The width is zero although the height is 4; one empty axis is enough to draw nothing.
  RECT empty{8, 8, 8, 12};
  FillRect(c.dc, &empty, HBRUSH(GetStockObject(BLACK_BRUSH)));
  EXPECT_EQ(c.at(8, 9), kWhite);
}

TEST(Shapes, FocusRectangleAndInvertUndoThemselves) {
  Canvas c(20, 20);
  RECT r{2, 2, 12, 10};
  DrawFocusRect(c.dc, &r);
  EXPECT_NE(c.at(2, 2), c.at(3, 2));  // dotted
  DrawFocusRect(c.dc, &r);
  // Row 2 is the rectangle's top edge. The focus rectangle is drawn by XOR, so the second call
  // takes the dots away.
  for (int x = 0; x < 20; ++x) EXPECT_EQ(c.at(x, 2), kWhite);
  InvertRect(c.dc, &r);
  EXPECT_EQ(c.at(5, 5), kBlack);
  InvertRect(c.dc, &r);
  EXPECT_EQ(c.at(5, 5), kWhite);
}

TEST(Shapes, DrawEdgeUsesTheClassicColours) {
  Canvas c(10, 10);
  RECT r{0, 0, 10, 10};
  // A raised edge is two rings, each one pixel wide: pixels 0 and 9 are the outer ring, 1 and 8
  // the inner. BF_ADJUST moves each side in by both, so left goes from 0 to 2 and bottom from 10
  // to 8.
  DrawEdge(c.dc, &r, EDGE_RAISED, BF_RECT | BF_ADJUST);
  EXPECT_EQ(r.left, 2);
  EXPECT_EQ(r.bottom, 8);
  EXPECT_EQ(c.at(0, 5), GetSysColor(COLOR_3DLIGHT));
  EXPECT_EQ(c.at(9, 5), GetSysColor(COLOR_3DDKSHADOW));
  EXPECT_EQ(c.at(1, 5), GetSysColor(COLOR_3DHIGHLIGHT));
  EXPECT_EQ(c.at(8, 5), GetSysColor(COLOR_3DSHADOW));
  EXPECT_EQ(c.at(0, 9), GetSysColor(COLOR_3DDKSHADOW));  // bottom-left corner belongs to the bottom edge
}

TEST(Clipping, IntersectClipRectAndRegionsLimitDrawing) {
  Canvas c(20, 20);
  EXPECT_EQ(IntersectClipRect(c.dc, 5, 5, 10, 10), SIMPLEREGION);
  PatBlt(c.dc, 0, 0, 20, 20, BLACKNESS);
  EXPECT_EQ(c.at(4, 4), CLR_INVALID);  // outside the clip
  // A null region removes the clip. Without this the pixels outside it could not be read back at
  // all.
  SelectClipRgn(c.dc, nullptr);
  EXPECT_EQ(c.at(4, 4), kWhite);
  EXPECT_EQ(c.at(5, 5), kBlack);
  EXPECT_EQ(c.at(10, 10), kWhite);
  // CombineRgn replaces the contents of an existing region, so x is created empty beforehand.
  HRGN a = CreateRectRgn(0, 0, 10, 10), b = CreateRectRgn(5, 5, 15, 15), x = CreateRectRgn(0, 0, 0, 0);
  // XOR keeps what lies in exactly one of the squares. The overlap from 5 to 9 drops out, which
  // leaves a shape that is no longer a single rectangle.
  EXPECT_EQ(CombineRgn(x, a, b, RGN_XOR), COMPLEXREGION);
  EXPECT_TRUE(PtInRegion(x, 2, 2));
  EXPECT_FALSE(PtInRegion(x, 7, 7));
  EXPECT_TRUE(PtInRegion(x, 12, 12));
  PatBlt(c.dc, 0, 0, 20, 20, WHITENESS);
  // The device context takes a copy of the region, so x stays usable for GetRgnBox and can be
  // deleted below.
  SelectClipRgn(c.dc, x);
  PatBlt(c.dc, 0, 0, 20, 20, BLACKNESS);
  SelectClipRgn(c.dc, nullptr);
  EXPECT_EQ(c.at(2, 2), kBlack);
  EXPECT_EQ(c.at(7, 7), kWhite);
  EXPECT_EQ(c.at(12, 12), kBlack);
  RECT box;
  EXPECT_EQ(GetRgnBox(x, &box), COMPLEXREGION);
  EXPECT_EQ(box.right, 15);
  DeleteObject(a);
  DeleteObject(b);
  DeleteObject(x);
}

TEST(MapModes, AnisotropicAndIsotropicScaling) {
  Canvas c(100, 100);
  // The mode is set before the extents, because MM_TEXT ignores attempts to change them.
  SetMapMode(c.dc, MM_ANISOTROPIC);
  SetWindowExtEx(c.dc, 10, 10, nullptr);
  SetViewportExtEx(c.dc, 100, 50, nullptr);
  SetViewportOrgEx(c.dc, 5, 5, nullptr);
  POINT p{2, 4};
  // x is 2 * 100 / 10 + 5 = 25 and y is 4 * 50 / 10 + 5 = 25.
  LPtoDP(c.dc, &p, 1);
  EXPECT_EQ(p.x, 25);
  EXPECT_EQ(p.y, 25);
  DPtoLP(c.dc, &p, 1);
  EXPECT_EQ(p.x, 2);
  EXPECT_EQ(p.y, 4);
  // One logical unit covers 10 by 5 device pixels, here x 5 to 14 and y 5 to 9.
  RECT r{0, 0, 1, 1};
  FillRect(c.dc, &r, HBRUSH(GetStockObject(BLACK_BRUSH)));
  // Back to one unit per pixel with the origin at 0, so that at() takes plain device coordinates.
  SetMapMode(c.dc, MM_TEXT);
  SetViewportOrgEx(c.dc, 0, 0, nullptr);
  EXPECT_EQ(c.at(5, 5), kBlack);
  EXPECT_EQ(c.at(14, 9), kBlack);
  EXPECT_EQ(c.at(15, 9), kWhite);
  SetMapMode(c.dc, MM_ISOTROPIC);
  // The window extent goes first, since the viewport is then fitted to it. The request means 10
  // pixels per unit across and 5 down; the smaller scale wins, so both extents become 5 * 10 = 50.
  SetWindowExtEx(c.dc, 10, 10, nullptr);
  SetViewportExtEx(c.dc, 100, 50, nullptr);
  SIZE v;
  GetViewportExtEx(c.dc, &v);
  EXPECT_EQ(v.cx, 50);  // the smaller scale on both axes
  EXPECT_EQ(v.cy, 50);
}

TEST(Bitmaps, DibRoundTripAndDibSection) {
  Canvas c(4, 2);
  SetPixel(c.dc, 0, 0, RGB(255, 0, 0));
  SetPixel(c.dc, 3, 1, RGB(0, 0, 255));
  BITMAPINFO bi{};
  bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  // With no buffer and a zero biBitCount, GetDIBits just fills in the header. The size it finds is
  // kept for the calls below, and the format is then set to 24 bits.
  ASSERT_TRUE(GetDIBits(c.dc, c.bitmap, 0, 0, nullptr, &bi, DIB_RGB_COLORS));
  EXPECT_EQ(bi.bmiHeader.biWidth, 4);
  bi.bmiHeader.biBitCount = 24;
  bi.bmiHeader.biCompression = BI_RGB;
  std::vector<unsigned char> bits(16);  // two rows of 12 bytes padded to... 4*3 = 12, aligned 12
  bits.resize(24);
  ASSERT_EQ(GetDIBits(c.dc, c.bitmap, 0, 2, bits.data(), &bi, DIB_RGB_COLORS), 2);
  // Bottom-up: the first row in memory is the bottom row; pixels are B, G, R.
  EXPECT_EQ(bits[9], 0xFF);   // (3,1) blue
  EXPECT_EQ(bits[11], 0x00);
  EXPECT_EQ(bits[12 + 2], 0xFF);  // (0,0) red in the second stored row
  Canvas d(4, 2);
  ASSERT_EQ(SetDIBitsToDevice(d.dc, 0, 0, 4, 2, 0, 0, 0, 2, bits.data(), &bi, DIB_RGB_COLORS), 2);
  EXPECT_EQ(d.at(0, 0), RGB(255, 0, 0));
  EXPECT_EQ(d.at(3, 1), RGB(0, 0, 255));
  Canvas e(8, 4);
  // Each source pixel becomes a 2 by 2 block, so (0,0) covers (1,1) and (3,1) covers (7,3). The
  // result counts the 2 source lines, not the 4 drawn.
  ASSERT_EQ(StretchDIBits(e.dc, 0, 0, 8, 4, 0, 0, 4, 2, bits.data(), &bi, DIB_RGB_COLORS, SRCCOPY), 2);
  EXPECT_EQ(e.at(1, 1), RGB(255, 0, 0));
  EXPECT_EQ(e.at(7, 3), RGB(0, 0, 255));
  // A DIB section: the program's writes to the bits are what gets drawn, and back.
  BITMAPINFO top{};
  // The negative height makes the rows run top-down, so pixel (x,y) is px[y * 2 + x].
  top.bmiHeader = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), 2, -2, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  void* raw = nullptr;
  HBITMAP section = CreateDIBSection(nullptr, &top, DIB_RGB_COLORS, &raw, nullptr, 0);
  ASSERT_TRUE(section);
  auto* px = static_cast<uint32_t*>(raw);
  px[1] = 0x0000FF00;  // (1,0) green
  HDC mem = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(mem, section);
  EXPECT_EQ(GetPixel(mem, 1, 0), RGB(0, 255, 0));
  SetPixel(mem, 0, 1, RGB(0, 0, 255));
  // A 32-bit pixel holds blue in its low byte, whereas a COLORREF holds red there, so RGB(0, 0,
  // 255) is stored as 0x000000FF.
  EXPECT_EQ(px[2], 0x000000FFu);
  SelectObject(mem, old);
  DeleteDC(mem);
  // The bits belong to the section, so px must not be used after this.
  DeleteObject(section);
}

TEST(Objects, StockObjectsSelectionAndDeletion) {
  HGDIOBJ brush = GetStockObject(WHITE_BRUSH);
  EXPECT_EQ(GetObjectType(brush), static_cast<DWORD>(OBJ_BRUSH));
  EXPECT_TRUE(DeleteObject(brush));  // stock objects ignore deletion
  EXPECT_EQ(GetObjectType(brush), static_cast<DWORD>(OBJ_BRUSH));
  Canvas c(2, 2);
  HPEN pen = CreatePen(PS_DASH, 1, RGB(1, 2, 3));
  HGDIOBJ old = SelectObject(c.dc, pen);
  EXPECT_FALSE(DeleteObject(pen));  // still selected
  // SelectObject hands back the object it replaces, which proves the refused deletion left the pen
  // in place.
  EXPECT_EQ(SelectObject(c.dc, old), HGDIOBJ(pen));
  LOGPEN lp;
  EXPECT_EQ(GetObjectA(pen, sizeof lp, &lp), static_cast<int>(sizeof lp));
  EXPECT_EQ(lp.lopnStyle, static_cast<UINT>(PS_DASH));
  EXPECT_TRUE(DeleteObject(pen));
  // A type of 0 means that the handle no longer names an object.
  EXPECT_EQ(GetObjectType(pen), 0u);
  int saved = SaveDC(c.dc);
  SetTextColor(c.dc, RGB(9, 9, 9));
  RestoreDC(c.dc, saved);
  // Black is the text colour a new device context starts with, so the change made after SaveDC is
  // undone.
  EXPECT_EQ(GetTextColor(c.dc), kBlack);
  BITMAP bm;
  GetObjectA(c.bitmap, sizeof bm, &bm);
  EXPECT_EQ(bm.bmWidth, 2);
}
