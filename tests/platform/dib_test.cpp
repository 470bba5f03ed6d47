#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "tests/platform/canvas.h"

using qotest::Canvas;
using qotest::kBlack;
using qotest::kWhite;

namespace {

constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kGreen = RGB(0, 255, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);

// A packed DIB header with a colour table (black, red, green, blue, ...) or
// three BI_BITFIELDS masks, as one block the way files carry it.
struct PackedInfo {
  std::vector<unsigned char> bytes;
  PackedInfo(int width, int height, int bpp, DWORD compression, DWORD sizeImage, std::vector<DWORD> table) {
    DWORD colours = bpp <= 8 ? static_cast<DWORD>(table.size()) : 0;
    BITMAPINFOHEADER h{sizeof(BITMAPINFOHEADER), width, height, 1, static_cast<WORD>(bpp), compression, sizeImage,
                       0, 0, colours, 0};
    bytes.resize(sizeof h + table.size() * 4);
    std::memcpy(bytes.data(), &h, sizeof h);
    if (!table.empty()) std::memcpy(bytes.data() + sizeof h, table.data(), table.size() * 4);
  }
  const BITMAPINFO* info() const { return reinterpret_cast<const BITMAPINFO*>(bytes.data()); }
};

const std::vector<DWORD> kColours = {0x000000, 0xFF0000, 0x00FF00, 0x0000FF};  // RGBQUAD order: 0x00RRGGBB

}  // namespace

// Run-length bits: runs, absolute runs, line ends, a delta and the image end.
// Drawn to a device, the pixels the runs skip leave it as it was; read into
// a bitmap they are colour 0.
TEST(Dibs, Rle8AndRle4ReadWithSkippedPixelsLeftAlone) {
  // 4 x 3, bottom row first: red red red red / green blue red green / (skip 2) blue blue
  const unsigned char rle8[] = {4, 1, 0, 0,                 // row 0: a run of four reds, end of line
                                0, 3, 2, 3, 1, 0, 1, 2, 0, 0,  // row 1: absolute 2 3 1 (padded), a green
                                0, 2, 2, 0, 2, 3,           // row 2: delta right 2, two blues
                                0, 1};
  const unsigned char rle4[] = {4, 0x11, 0, 0,               // row 0: red red red red
                                0, 3, 0x23, 0x10, 1, 0x20, 0, 0,  // row 1: absolute 2 3 1, a green
                                0, 2, 2, 0, 2, 0x33,          // row 2: delta right 2, two blues
                                0, 1};
  struct Case {
    const unsigned char* bits;
    size_t size;
    int bpp;
    DWORD compression;
  } cases[] = {{rle8, sizeof rle8, 8, BI_RLE8}, {rle4, sizeof rle4, 4, BI_RLE4}};
  for (const Case& k : cases) {
    PackedInfo pi(4, 3, k.bpp, k.compression, static_cast<DWORD>(k.size), kColours);
    Canvas c(4, 3);
    ASSERT_EQ(StretchDIBits(c.dc, 0, 0, 4, 3, 0, 0, 4, 3, k.bits, pi.info(), DIB_RGB_COLORS, SRCCOPY), 3);
    const COLORREF want[3][4] = {{kWhite, kWhite, kBlue, kBlue}, {kGreen, kBlue, kRed, kGreen}, {kRed, kRed, kRed, kRed}};
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < 4; ++x) EXPECT_EQ(c.at(x, y), want[y][x]) << k.bpp << " bits at " << x << "," << y;
    Canvas d(4, 3);
    ASSERT_EQ(SetDIBitsToDevice(d.dc, 0, 0, 4, 3, 0, 0, 0, 3, k.bits, pi.info(), DIB_RGB_COLORS), 3);
    EXPECT_EQ(d.at(0, 0), kWhite);
    EXPECT_EQ(d.at(1, 1), kBlue);
    HBITMAP bm = CreateDIBitmap(d.dc, &pi.info()->bmiHeader, CBM_INIT, k.bits, pi.info(), DIB_RGB_COLORS);
    ASSERT_TRUE(bm);
    HDC mem = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(mem, bm);
    EXPECT_EQ(GetPixel(mem, 0, 0), kBlack);  // skipped: colour 0
    EXPECT_EQ(GetPixel(mem, 3, 0), kBlue);
    EXPECT_EQ(GetPixel(mem, 2, 1), kRed);
    SelectObject(mem, old);
    DeleteDC(mem);
    DeleteObject(bm);
  }
}

// Runs are read only within their stated size, never written past the
// image; runs that cannot be bottom-up or have no size are refused.
TEST(Dibs, DamagedRunsStopWithoutHarm) {
  const unsigned char runs[] = {200, 1, 0, 2, 255, 255, 0, 250, 1, 2, 3};  // too long, far delta, truncated absolute
  PackedInfo pi(4, 2, 8, BI_RLE8, sizeof runs, kColours);
  Canvas c(4, 2);
  EXPECT_EQ(StretchDIBits(c.dc, 0, 0, 4, 2, 0, 0, 4, 2, runs, pi.info(), DIB_RGB_COLORS, SRCCOPY), 2);
  EXPECT_EQ(c.at(3, 1), kRed);  // the long run is cut at the row's end
  EXPECT_EQ(c.at(0, 0), kWhite);
  PackedInfo noSize(4, 2, 8, BI_RLE8, 0, kColours);
  EXPECT_EQ(StretchDIBits(c.dc, 0, 0, 4, 2, 0, 0, 4, 2, runs, noSize.info(), DIB_RGB_COLORS, SRCCOPY), 0);
  PackedInfo topDown(4, -2, 8, BI_RLE8, sizeof runs, kColours);
  EXPECT_EQ(StretchDIBits(c.dc, 0, 0, 4, 2, 0, 0, 4, 2, runs, topDown.info(), DIB_RGB_COLORS, SRCCOPY), 0);
  PackedInfo wrongDepth(4, 2, 4, BI_RLE8, sizeof runs, kColours);
  EXPECT_EQ(StretchDIBits(c.dc, 0, 0, 4, 2, 0, 0, 4, 2, runs, wrongDepth.info(), DIB_RGB_COLORS, SRCCOPY), 0);
  void* bits = nullptr;
  EXPECT_FALSE(CreateDIBSection(c.dc, pi.info(), DIB_RGB_COLORS, &bits, nullptr, 0));  // a section holds plain rows
}

// 16-bit pixels: 5-5-5 without masks, any masks with BI_BITFIELDS (5-6-5).
TEST(Dibs, SixteenBitPixelsAsFiveFiveFiveOrByTheirMasks) {
  const WORD plain555[4] = {0x7C00, 0x03E0, 0x001F, 0x4210};
  const WORD fields565[4] = {0xF800, 0x07E0, 0x001F, 0x0400};
  PackedInfo rgb(4, -1, 16, BI_RGB, 0, {});
  PackedInfo masks(4, -1, 16, BI_BITFIELDS, 0, {0xF800, 0x07E0, 0x001F});
  Canvas c(4, 2);
  SetDIBitsToDevice(c.dc, 0, 0, 4, 1, 0, 0, 0, 1, plain555, rgb.info(), DIB_RGB_COLORS);
  SetDIBitsToDevice(c.dc, 0, 1, 4, 1, 0, 0, 0, 1, fields565, masks.info(), DIB_RGB_COLORS);
  EXPECT_EQ(c.at(0, 0), kRed);
  EXPECT_EQ(c.at(1, 0), kGreen);
  EXPECT_EQ(c.at(2, 0), kBlue);
  EXPECT_EQ(c.at(3, 0), RGB(0x84, 0x84, 0x84));  // 16 of 31: the top bits repeat below
  EXPECT_EQ(c.at(0, 1), kRed);
  EXPECT_EQ(c.at(1, 1), kGreen);
  EXPECT_EQ(c.at(2, 1), kBlue);
  EXPECT_EQ(c.at(3, 1), RGB(0, 0x82, 0));  // 32 of 63 green
  // A 5-6-5 section: drawing writes the bits by its masks, which it reports.
  void* raw = nullptr;
  HBITMAP section = CreateDIBSection(c.dc, masks.info(), DIB_RGB_COLORS, &raw, nullptr, 0);
  ASSERT_TRUE(section);
  HDC mem = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(mem, section);
  SetPixel(mem, 1, 0, kGreen);
  SetPixel(mem, 2, 0, RGB(255, 255, 255));
  EXPECT_EQ(static_cast<WORD*>(raw)[1], 0x07E0);
  EXPECT_EQ(static_cast<WORD*>(raw)[2], 0xFFFF);
  static_cast<WORD*>(raw)[0] = 0xF800;
  EXPECT_EQ(GetPixel(mem, 0, 0), kRed);
  DIBSECTION ds{};
  ASSERT_EQ(GetObjectA(section, sizeof ds, &ds), static_cast<int>(sizeof ds));
  EXPECT_EQ(ds.dsBmih.biCompression, static_cast<DWORD>(BI_BITFIELDS));
  EXPECT_EQ(ds.dsBitfields[1], 0x07E0u);
  SelectObject(mem, old);
  DeleteDC(mem);
  // Read back as 5-6-5 through GetDIBits with BI_BITFIELDS.
  struct {
    BITMAPINFOHEADER h;
    DWORD masks[3];
  } want{{sizeof(BITMAPINFOHEADER), 4, -1, 1, 16, BI_BITFIELDS, 0, 0, 0, 0, 0}, {0, 0, 0}};
  WORD out[4] = {};
  ASSERT_EQ(GetDIBits(c.dc, section, 0, 1, out, reinterpret_cast<BITMAPINFO*>(&want), DIB_RGB_COLORS), 1);
  EXPECT_EQ(want.masks[0], 0xF800u);  // zero masks ask for 5-6-5
  EXPECT_EQ(out[0], 0xF800);
  EXPECT_EQ(out[1], 0x07E0);
  DeleteObject(section);
}

// HALFTONE averages the source area each destination pixel covers; the
// other modes take the nearest source pixel.
TEST(StretchModes, HalftoneAveragesNearestPicks) {
  Canvas src(4, 1);
  const COLORREF row[4] = {kBlack, kWhite, kBlack, kWhite};
  for (int x = 0; x < 4; ++x) SetPixel(src.dc, x, 0, row[x]);
  struct Case {
    int mode;
    int destWidth;
    int srcWidth;
    std::vector<COLORREF> want;
  } cases[] = {
      {HALFTONE, 2, 4, {RGB(128, 128, 128), RGB(128, 128, 128)}},  // two pixels into one
      {HALFTONE, 2, 3, {RGB(85, 85, 85), RGB(85, 85, 85)}},        // one and a half into one
      {HALFTONE, 4, 2, {kBlack, kBlack, kWhite, kWhite}},          // enlarged: whole pixels stay pure
      {COLORONCOLOR, 2, 4, {kWhite, kWhite}},
      {HALFTONE, 4, 4, {kBlack, kWhite, kBlack, kWhite}},          // same size: a plain copy
  };
  for (const Case& k : cases) {
    Canvas dest(4, 1);
    EXPECT_EQ(SetStretchBltMode(dest.dc, k.mode), BLACKONWHITE);
    EXPECT_EQ(GetStretchBltMode(dest.dc), k.mode);
    ASSERT_TRUE(StretchBlt(dest.dc, 0, 0, k.destWidth, 1, src.dc, 0, 0, k.srcWidth, 1, SRCCOPY));
    for (int x = 0; x < k.destWidth; ++x)
      EXPECT_EQ(dest.at(x, 0), k.want[x]) << "mode " << k.mode << " " << k.srcWidth << "->" << k.destWidth << " at " << x;
  }
  // Mirrored, the average still covers the right pixels.
  Canvas dest(2, 1);
  SetStretchBltMode(dest.dc, HALFTONE);
  SetPixel(src.dc, 0, 0, kRed);
  SetPixel(src.dc, 1, 0, kRed);
  StretchBlt(dest.dc, 2, 0, -2, 1, src.dc, 0, 0, 4, 1, SRCCOPY);
  EXPECT_EQ(dest.at(1, 0), kRed);
  EXPECT_EQ(dest.at(0, 0), RGB(128, 128, 128));
}
