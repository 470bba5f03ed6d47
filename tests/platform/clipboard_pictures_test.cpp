// Pictures as other programs exchange them (BMP files and PNG) made from
// and read into packed DIBs; bytes whose DIB header lies are refused.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/gdi/gdi.h"
#include "platform/ui/clipboard_pictures.h"

// Inside the platform's namespace rather than with a using-directive, which
// would reach the files compiled after this one in the same unit (X11's own
// Region there).
namespace qoplat {
namespace {

// A packed DIB of the given depth, 5 x 3 pixels, each pixel a different
// colour (or index), with `colours` palette entries for 8 bits.
std::string sampleDib(int bits, DWORD colours = 0) {
  BITMAPINFOHEADER h{};
  h.biSize = sizeof h;
  h.biWidth = 5;
  h.biHeight = 3;
  h.biPlanes = 1;
  h.biBitCount = static_cast<WORD>(bits);
  h.biCompression = BI_RGB;
  h.biClrUsed = colours;
  int stride = ((5 * bits + 31) / 32) * 4;
  h.biSizeImage = static_cast<DWORD>(stride * 3);
  std::string out(reinterpret_cast<const char*>(&h), sizeof h);
  if (bits == 8)
    for (DWORD i = 0; i < (colours ? colours : 256); ++i) {
      RGBQUAD q{static_cast<BYTE>(i * 7), static_cast<BYTE>(i * 3), static_cast<BYTE>(255 - i), 0};
      out.append(reinterpret_cast<const char*>(&q), sizeof q);
    }
  for (int y = 0; y < 3; ++y) {
    std::string row(static_cast<size_t>(stride), '\0');
    for (int x = 0; x < 5; ++x) {
      if (bits == 8) row[x] = static_cast<char>((y * 5 + x) % (colours ? colours : 256));
      if (bits == 24) {
        row[x * 3] = static_cast<char>(x * 50);
        row[x * 3 + 1] = static_cast<char>(y * 80);
        row[x * 3 + 2] = static_cast<char>(200 - x * 10);
      }
    }
    out += row;
  }
  return out;
}

std::string withHeader(std::string dib, void (*change)(BITMAPINFOHEADER&)) {
  BITMAPINFOHEADER h;
  std::memcpy(&h, dib.data(), sizeof h);
  change(h);
  std::memcpy(dib.data(), &h, sizeof h);
  return dib;
}

TEST(ClipboardPictures, ADibTravelsAsABmpFileAndBackByteForByte) {
  for (int bits : {8, 24}) {
    std::string dib = sampleDib(bits, bits == 8 ? 16 : 0);
    std::string file = bmpFileOfDib(dib);
    ASSERT_EQ(file.size(), 14 + dib.size());
    EXPECT_EQ(file.substr(0, 2), "BM");
    uint32_t size, bitsAt;
    std::memcpy(&size, file.data() + 2, 4);
    std::memcpy(&bitsAt, file.data() + 10, 4);
    EXPECT_EQ(size, file.size());
    EXPECT_EQ(bitsAt, 14u + 40u + (bits == 8 ? 16u * 4u : 0u));
    EXPECT_EQ(dibOfBmpFile(file), dib);
  }
}

TEST(ClipboardPictures, APngCarriesEveryPixelOfTheDib) {
  std::string dib = sampleDib(24);
  std::string png = pngOfDib(dib);
  ASSERT_EQ(png.substr(1, 3), "PNG");
  // Our PNG read back is a 24-bit bottom-up DIB: the same picture.
  EXPECT_EQ(dibOfPng(png), dib);
  std::string fromPalette = dibOfPng(pngOfDib(sampleDib(8, 16)));
  ASSERT_EQ(fromPalette.size(), dib.size());
  // Pixel 1 of the top row (the last stored) has index 11: blue 77, green
  // 33, red 244; both DIBs are bottom-up.
  const unsigned char* topRow = reinterpret_cast<const unsigned char*>(fromPalette.data()) + 40 + 2 * 16;
  EXPECT_EQ(topRow[3], 77);
  EXPECT_EQ(topRow[4], 33);
  EXPECT_EQ(topRow[5], 244);
}

TEST(ClipboardPictures, BytesThatLieAboutTheirSizesAreRefused) {
  std::string good = sampleDib(8, 16);
  struct Case {
    const char* what;
    std::string dib;
  } cases[] = {
      {"more colours than 8 bits index", withHeader(good, [](BITMAPINFOHEADER& h) { h.biClrUsed = 100000; })},
      {"more rows than the bytes hold", withHeader(good, [](BITMAPINFOHEADER& h) { h.biHeight = 3000; })},
      {"wider than the bytes hold", withHeader(good, [](BITMAPINFOHEADER& h) { h.biWidth = 30000; })},
      {"a header larger than the bytes", withHeader(good, [](BITMAPINFOHEADER& h) { h.biSize = 1 << 20; })},
      {"a header smaller than a header", withHeader(good, [](BITMAPINFOHEADER& h) { h.biSize = 12; })},
      {"no depth", withHeader(good, [](BITMAPINFOHEADER& h) { h.biBitCount = 0; })},
      {"rows cut short", good.substr(0, good.size() - 1)},
      {"only part of a header", good.substr(0, 20)},
  };
  EXPECT_EQ(packedDibLength(good), good.size());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(packedDibLength(c.dib), 0u);
    EXPECT_TRUE(pngOfDib(c.dib).empty());
    EXPECT_EQ(bitmapOfDib(c.dib), nullptr);
    std::string file = "BM" + std::string(12, '\0') + c.dib;
    uint32_t bitsAt = 14 + 40 + 16 * 4;
    std::memcpy(file.data() + 10, &bitsAt, 4);
    EXPECT_TRUE(dibOfBmpFile(file).empty());
  }
  // A file header that puts the rows elsewhere than after the colours.
  std::string file = bmpFileOfDib(good);
  file[10] = 0x7F;
  EXPECT_TRUE(dibOfBmpFile(file).empty());
  EXPECT_TRUE(dibOfPng("\x89PNG\r\n\x1a\n garbage").empty());
}

TEST(ClipboardPictures, ABitmapAndItsDibAreOnePicture) {
  std::string dib = sampleDib(24);
  HBITMAP bitmap = bitmapOfDib(dib);
  ASSERT_NE(bitmap, nullptr);
  EXPECT_EQ(dibOfBitmap(bitmap), dib);
  DeleteObject(bitmap);
}

}  // namespace
}  // namespace qoplat
