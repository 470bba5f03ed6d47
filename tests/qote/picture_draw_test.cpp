// Pictures inside rich text drawn where the text puts them: a bitmap or a
// PNG stretched into its place, the transparent part of a PNG showing the
// white page, and a picture that cannot be read shown as an empty framed
// box, never as stray pixels.
#include "outside/qote/picture_draw.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/gdi/gdi.h"
#include "platform/window/paint.h"

namespace {

const COLORREF kPageWhite = RGB(255, 255, 255);

// A 24-bit bitmap of two pixels side by side, red then blue: its header,
// then one bottom-up row of blue-green-red triples padded to four bytes.
std::string redThenBlueBitmap() {
  std::string bytes(40 + 8, '\0');
  auto put32 = [&](size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>(v >> (8 * i));
  };
  put32(0, 40);  // header size
  put32(4, 2);   // width
  put32(8, 1);   // height
  bytes[12] = 1;   // planes
  bytes[14] = 24;  // bits per pixel
  const unsigned char row[8] = {0, 0, 255, 255, 0, 0, 0, 0};
  bytes.replace(40, 8, reinterpret_cast<const char*>(row), 8);
  return bytes;
}

// A PNG of two RGBA pixels: opaque green (0, 160, 0), then transparent.
const char kGreenThenClearPng[] =
    "\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00\x00\x02\x00\x00\x00\x01\x08\x06"
    "\x00\x00\x00\xf4\x22\x7f\x8a\x00\x00\x00\x0f\x49\x44\x41\x54\x78\x9c\x63\x60\x58\xc0\xf0\x9f\x01\x08\x00"
    "\x09\x64\x01\xa0\xce\xcf\xdb\xb9\x00\x00\x00\x00\x49\x45\x4e\x44\xae\x42\x60\x82";

// A white page of 40 x 20 pixels that a picture is drawn on.
class PictureOnPage : public testing::Test {
 protected:
  void SetUp() override {
    HDC screen = GetDC(nullptr);
    page = CreateCompatibleBitmap(screen, 40, 20);
    dc = CreateCompatibleDC(screen);
    ReleaseDC(nullptr, screen);
    before = SelectObject(dc, page);
    RECT all{0, 0, 40, 20};
    FillRect(dc, &all, HBRUSH(GetStockObject(WHITE_BRUSH)));
  }
  void TearDown() override {
    SelectObject(dc, before);
    DeleteDC(dc);
    DeleteObject(page);
  }
  void draw(qote::Picture::Kind kind, const std::string& bytes, RECT place) {
    qote::Picture picture;
    picture.kind = kind;
    picture.bytes = bytes;
    qote::drawPicture(dc, picture, place);
  }
  COLORREF at(int x, int y) { return GetPixel(dc, x, y); }

  HBITMAP page{};
  HDC dc{};
  HGDIOBJ before{};
};

TEST_F(PictureOnPage, ABitmapIsStretchedIntoItsPlaceAndNothingElseChanges) {
  draw(qote::Picture::Kind::kDib, redThenBlueBitmap(), RECT{10, 5, 30, 15});
  EXPECT_EQ(at(10, 5), RGB(255, 0, 0));
  EXPECT_EQ(at(19, 14), RGB(255, 0, 0));
  EXPECT_EQ(at(20, 5), RGB(0, 0, 255));
  EXPECT_EQ(at(29, 14), RGB(0, 0, 255));
  for (POINT outside : {POINT{9, 5}, POINT{30, 10}, POINT{15, 4}, POINT{25, 15}})
    EXPECT_EQ(at(outside.x, outside.y), kPageWhite) << outside.x << "," << outside.y;
}

TEST_F(PictureOnPage, APngShowsThePageWhereItIsTransparent) {
  draw(qote::Picture::Kind::kPng, std::string(kGreenThenClearPng, sizeof kGreenThenClearPng - 1), RECT{0, 0, 40, 20});
  EXPECT_EQ(at(5, 10), RGB(0, 160, 0));
  EXPECT_EQ(at(19, 19), RGB(0, 160, 0));
  EXPECT_EQ(at(20, 0), kPageWhite);
  EXPECT_EQ(at(35, 10), kPageWhite);
}

// Cut short, of a kind not drawn, or with a header asking for a picture of
// millions of pixels: each is a grey frame around the white page.
TEST_F(PictureOnPage, APictureThatCannotBeReadIsAnEmptyFramedBox) {
  std::string huge = redThenBlueBitmap();
  huge[6] = 0x01;  // 65538 pixels wide
  const std::string png(kGreenThenClearPng, sizeof kGreenThenClearPng - 1);
  struct Damaged {
    const char* what;
    qote::Picture::Kind kind;
    std::string bytes;
  } cases[] = {
      {"bitmap cut in its row", qote::Picture::Kind::kDib, redThenBlueBitmap().substr(0, 44)},
      {"bitmap of 12 bits", qote::Picture::Kind::kDib, [] {
         std::string b = redThenBlueBitmap();
         b[14] = 12;
         return b;
       }()},
      {"bitmap too wide", qote::Picture::Kind::kDib, huge},
      {"png cut in its data", qote::Picture::Kind::kPng, png.substr(0, 40)},
      {"no bytes", qote::Picture::Kind::kPng, std::string()},
  };
  for (const Damaged& c : cases) {
    RECT all{0, 0, 40, 20};
    FillRect(dc, &all, HBRUSH(GetStockObject(WHITE_BRUSH)));
    draw(c.kind, c.bytes, RECT{10, 5, 30, 15});
    EXPECT_EQ(at(10, 5), RGB(128, 128, 128)) << c.what;
    EXPECT_EQ(at(29, 14), RGB(128, 128, 128)) << c.what;
    EXPECT_EQ(at(20, 10), kPageWhite) << c.what;
    EXPECT_EQ(at(9, 5), kPageWhite) << c.what;
  }
}

}  // namespace
