/*
 * Checks cImage as a value: sharing between copies, ownership of adopted blocks, the boundary,
 * palettes, drawing, scaling, lists of images and module resources. Most pictures start in
 * packedImage, which builds the bytes, and pass through imageOf, which copies them into a cImage.
 * Drawing tests show the image on a Canvas, a white memory bitmap, and read single pixels back to
 * learn where and how it was drawn. Sharing is tested by comparing dib() pointers, so equal
 * pointers mean one picture in memory.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "core/image.h"
#include "core/memory.h"
#include "packed_dib.h"
#include "platform/gdi/gdi.h"
#include "platform/system/modules.h"
#include "platform/window/paint.h"

namespace {

// A packed bitmap with the given colour table (none for more than 8 bits),
// rows filled with the byte.
std::vector<unsigned char> packedImage(int width, int height, int bpp, std::vector<uint32_t> colours = {},
                                  unsigned char fill = 0) {
  // The table size and the colour count in the header are the same here, so two colours at 8 bits
  // put the rows at 40 + 2 * 4 = 48.
  unsigned n = static_cast<unsigned>(colours.size());
  return packedDib(width, height, bpp, n, n, colours, fill);
}

// The image starts empty and the result of the set is dropped, so bytes that are refused come back
// as an empty image.
cImage imageOf(const std::vector<unsigned char>& bytes) {
  cImage image;
  image.setCopy(bytes.data(), static_cast<int32_t>(bytes.size()));
  return image;
}

// A memory context on a white 32-bit bitmap of the size, for drawing into.
struct Canvas {
  Canvas(int w, int h) {
    HDC screen = GetDC(nullptr);
    dc = CreateCompatibleDC(screen);
    // The bitmap is made from the screen context because a new memory context holds a 1 x 1
    // monochrome bitmap, and one compatible with that would be monochrome too.
    bitmap = CreateCompatibleBitmap(screen, w, h);
    ReleaseDC(nullptr, screen);
    old = SelectObject(dc, bitmap);
    RECT all{0, 0, w, h};
    // White marks what a test has not drawn on, so pixels outside the picture can be told from
    // those inside.
    FillRect(dc, &all, HBRUSH(GetStockObject(WHITE_BRUSH)));
  }
  // The old bitmap goes back first, because GDI does not delete a bitmap that is still selected
  // into a context.
  ~Canvas() {
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
  }
  // Points must lie inside the canvas: GetPixel returns CLR_INVALID outside it, which this mask
  // would turn into white.
  COLORREF at(int x, int y) const { return GetPixel(dc, x, y) & 0xFFFFFF; }
  HDC dc;
  HBITMAP bitmap;
  HGDIOBJ old;
};

TEST(ImageValue, CopiesShareAHolderThatGoesWithTheLast) {
  // The first image lives on the heap so that it can be destroyed before its copy is read.
  cImage* first = new cImage(imageOf(packedImage(4, 2, 24)));
  cImage second(*first);
  const void* dib = first->dib();
  EXPECT_EQ(second.dib(), dib);
  delete first;
  EXPECT_EQ(second.dib(), dib);
  EXPECT_EQ(second.width(), 4);
  // Assignment from itself or from a sharer changes only the boundary.
  cImage third(second);
  third.setBoundary(1, 0, 2, 2);
  // Both sides share one picture already, so the assignment has to keep it alive while taking the
  // new boundary, whose right edge is 1 + 2 = 3.
  second = third;
  EXPECT_EQ(second.dib(), dib);
  RECT b;
  second.boundary(&b);
  EXPECT_EQ(b.left, 1);
  EXPECT_EQ(b.right, 3);
  second = second;
  EXPECT_EQ(second.dib(), dib);
  second.clear();
  EXPECT_EQ(second.dib(), nullptr);
  // Clearing resets the boundary with the picture, so the earlier right edge of 3 must not remain.
  second.boundary(&b);
  EXPECT_EQ(b.right, 0);
  EXPECT_EQ(third.palette(), third.palette());
}

// A block is adopted as it comes: a packed bitmap with bytes after its
// rows keeps them, and bytes that are no packed bitmap are kept too (to be
// stored again unchanged) with no size, drawing nothing.
TEST(ImageValue, AnAdoptedBlockIsKeptAsItCame) {
  std::vector<unsigned char> bytes = packedImage(3, 3, 8, {0x000000, 0xFFFFFF});
  bytes.insert(bytes.end(), {0xAB, 0xCD, 0xEF});
  // The image takes over this block and frees it, so it comes from qo_malloc and the test does not
  // free it.
  void* block = qo_malloc(static_cast<unsigned>(bytes.size()));
  std::memcpy(block, bytes.data(), bytes.size());
  cImage image(block, static_cast<int32_t>(bytes.size()));
  EXPECT_EQ(image.dib(), block);
  // The stored size counts the three extra bytes: 40 + 8 + 3 * 4 + 3 = 63.
  EXPECT_EQ(image.dataSize(), static_cast<int32_t>(bytes.size()));
  EXPECT_EQ(image.bits(), static_cast<const unsigned char*>(block) + 48);
  EXPECT_EQ(image.width(), 3);
  EXPECT_TRUE(image.isDecodable());

  const unsigned char jpegStart[] = {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x10, 'J', 'F', 'I', 'F'};
  void* other = qo_malloc(sizeof jpegStart);
  std::memcpy(other, jpegStart, sizeof jpegStart);
  // Replacing the picture passes on ownership again; from here the image holds bytes it can store
  // but not decode.
  EXPECT_EQ(image.set(other, sizeof jpegStart), 1);
  EXPECT_EQ(image.dib(), other);
  EXPECT_EQ(image.dataSize(), static_cast<int32_t>(sizeof jpegStart));
  EXPECT_EQ(std::memcmp(image.dib(), jpegStart, sizeof jpegStart), 0);
  EXPECT_FALSE(image.isEmpty());
  EXPECT_FALSE(image.isDecodable());
  EXPECT_EQ(image.width(), 0);
  EXPECT_EQ(image.height(), 0);
  EXPECT_EQ(image.imageSize(), 0);
  EXPECT_EQ(image.bits(), nullptr);
  EXPECT_EQ(image.createBitmap(), nullptr);
  HDC dc = CreateCompatibleDC(nullptr);
  RECT box{0, 0, 50, 50};
  EXPECT_EQ(image.show(dc, &box, 0, 0, 1), 0);
  DeleteDC(dc);
  // With nothing decodable to scale, the call must leave the very same block in place.
  image.scale(10, 10, 1);
  EXPECT_EQ(image.dib(), other);

  // An empty block is freed and refused, the picture kept.
  EXPECT_EQ(image.set(qo_malloc(1), 0), 0);
  EXPECT_EQ(image.set(nullptr, 5), 0);
  EXPECT_EQ(image.dib(), other);
}

TEST(ImageValue, TheBoundaryIsClippedAndAnEmptyOneIsTheWholePicture) {
  cImage image = imageOf(packedImage(20, 10, 24));
  // In a 20 x 10 picture, 15 + 10 = 25 is cut to 20 and 5 + 10 = 15 to 10. A start at x = 25
  // leaves nothing after clipping, which counts as empty just as a zero width does.
  struct Case {
    int x, y, w, h;
    RECT expected;
  } cases[] = {
      {2, 3, 5, 4, {2, 3, 7, 7}},
      {15, 5, 10, 10, {15, 5, 20, 10}},
      {10, 10, 0, 5, {0, 0, 20, 10}},
      {25, 0, 5, 5, {0, 0, 20, 10}},
  };
  for (const Case& c : cases) {
    image.setBoundary(c.x, c.y, c.w, c.h);
    RECT b;
    image.boundary(&b);
    EXPECT_EQ(b.left, c.expected.left);
    EXPECT_EQ(b.top, c.expected.top);
    EXPECT_EQ(b.right, c.expected.right);
    EXPECT_EQ(b.bottom, c.expected.bottom);
  }
}

TEST(ImageValue, PalettesComeFromTheColourTableOrSpreadFor24Bits) {
  cImage three = imageOf(packedImage(2, 2, 8, {0x102030, 0x405060, 0x708090}));
  ASSERT_NE(three.palette(), nullptr);
  PALETTEENTRY e[4] = {};
  // Four entries are asked for and three returned, so the palette is as long as the colour table
  // and not padded to 256.
  EXPECT_EQ(GetPaletteEntries(three.palette(), 0, 4, e), 3u);
  EXPECT_EQ(e[2].peRed, 0x70);
  EXPECT_EQ(e[2].peGreen, 0x80);
  EXPECT_EQ(e[2].peBlue, 0x90);
  cImage spread = imageOf(packedImage(2, 2, 24));
  ASSERT_NE(spread.palette(), nullptr);
  // With a null buffer GetPaletteEntries returns the number of entries in the palette.
  EXPECT_EQ(GetPaletteEntries(spread.palette(), 0, 256, nullptr), 256u);
  PALETTEENTRY one[1];
  // The index holds red in its low three bits, green in the next three and blue in the top two,
  // with steps of 32, 32 and 64 between levels.
  GetPaletteEntries(spread.palette(), 73, 1, one);  // 73 = 1 + 1 * 8 + 1 * 64
  EXPECT_EQ(one[0].peRed, 32);
  EXPECT_EQ(one[0].peGreen, 32);
  EXPECT_EQ(one[0].peBlue, 64);
  EXPECT_EQ(imageOf(packedImage(2, 2, 32)).palette(), nullptr);
}

TEST(ImageValue, ActualSizeDrawsTheTopLeftPartUnscaled) {
  // 8 x 8, 24 bits: the top row red, the rest blue.
  std::vector<unsigned char> bytes = packedImage(8, 8, 24);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) {
      unsigned char* p = &bytes[40 + static_cast<size_t>(y) * 24 + x * 3];
      bool top = y == 7;  // bottom-up: the last row is the top one
      p[0] = top ? 0 : 255;
      p[2] = top ? 255 : 0;
    }
  cImage image = imageOf(bytes);
  Canvas canvas(20, 20);
  // The box is 4 x 4 and its right edge is exclusive: row 2 shows the red top row, row 3 is blue
  // already, and x = 6 stays white.
  RECT small{2, 2, 6, 6};
  EXPECT_EQ(image.show(canvas.dc, &small, 100, 0, 0), 1);
  EXPECT_EQ(canvas.at(2, 2), RGB(255, 0, 0));
  EXPECT_EQ(canvas.at(5, 3), RGB(0, 0, 255));
  EXPECT_EQ(canvas.at(6, 3), RGB(255, 255, 255));
  // Centred in a larger box at actual size.
  RECT large{0, 0, 20, 20};
  Canvas centred(20, 20);
  EXPECT_EQ(image.show(centred.dc, &large, 100, 1, 0), 1);
  // Centring puts the picture at (20 - 8) / 2 = 6, so it covers 6 to 13 in both directions.
  EXPECT_EQ(centred.at(6, 6), RGB(255, 0, 0));
  EXPECT_EQ(centred.at(5, 6), RGB(255, 255, 255));
  EXPECT_EQ(centred.at(13, 13), RGB(0, 0, 255));
  RECT none{0, 0, 0, 5};
  EXPECT_EQ(image.show(canvas.dc, &none, 100, 0, 0), 0);
  EXPECT_EQ(cImage().show(canvas.dc, &large, 100, 0, 0), 0);
}

TEST(ImageValue, WideOneBitPicturesAreDrawnAsGreyWhenFittedSmall) {
  // 2000 x 16 pixels of alternating bits: every 8 x 8 block has 32 set.
  cImage stripes = imageOf(packedImage(2000, 16, 1, {0x000000, 0xFFFFFF}, 0x55));
  Canvas reduced(200, 100);
  RECT box{0, 0, 200, 100};
  ASSERT_EQ(stripes.show(reduced.dc, &box, 0, 1, 0), 1);
  // Fitted: 200 x 1 (200 * 16 / 2000) at row (100 - 1) / 2, grey level
  // 32 * 4 - 1.
  EXPECT_EQ(reduced.at(100, 49), RGB(127, 127, 127));
  // At 300 wide the picture shrinks by about 6.7 instead of 10, and its pixels must stay pure
  // black or white, not averaged. It is 300 * 16 / 2000 = 2 rows high, starting at (100 - 2) / 2 =
  // 49, the row read below.
  Canvas direct(300, 100);
  RECT wide{0, 0, 300, 100};
  ASSERT_EQ(stripes.show(direct.dc, &wide, 0, 1, 0), 1);
  COLORREF c = direct.at(150, 49);
  EXPECT_TRUE(c == RGB(0, 0, 0) || c == RGB(255, 255, 255)) << std::hex << c;
}

TEST(ImageValue, ScalingKeepsTheAspectUnlessStretched) {
  cImage image = imageOf(packedImage(40, 20, 24));
  cImage kept(image), stretched(image);
  // Halving the height with the width, 40 x 20 fits a 10 x 10 box as 10 x 5; the last argument of
  // 1 below fills the box instead.
  kept.scale(10, 10, 0);
  EXPECT_EQ(kept.width(), 10);
  EXPECT_EQ(kept.height(), 5);
  stretched.scale(10, 10, 1);
  EXPECT_EQ(stretched.width(), 10);
  EXPECT_EQ(stretched.height(), 10);
  // Scaling gives the scaled image a picture of its own, so the one it was copied from keeps its
  // size.
  EXPECT_NE(stretched.dib(), image.dib());
  EXPECT_EQ(image.width(), 40);
  HBITMAP bitmap = image.createBitmap();
  ASSERT_TRUE(bitmap);
  BITMAP info{};
  GetObjectA(bitmap, sizeof info, &info);
  EXPECT_EQ(info.bmWidth, 40);
  EXPECT_EQ(info.bmHeight, 20);
  DeleteObject(bitmap);
  EXPECT_EQ(cImage().createBitmap(), HBITMAP());
}

TEST(ImageValue, AListOfImagesSharesItsPictures) {
  cImage a = imageOf(packedImage(2, 2, 24)), b = imageOf(packedImage(3, 3, 24));
  cArrayImage list;
  EXPECT_EQ(list.append(a), 0);
  EXPECT_EQ(list.append(b), 1);
  cImage out;
  list.image(1, out);
  EXPECT_EQ(out.dib(), b.dib());
  // The index is past the end, and out still holds b from the call before, so this shows that it
  // gets emptied.
  list.image(5, out);
  EXPECT_TRUE(out.isEmpty());
  list.replace(0, b);
  // Replacing past the end adds nothing: the copy made next still counts two.
  list.replace(9, a);
  cArrayImage copy(list);
  list.removeAll();
  EXPECT_EQ(list.count(), 0);
  ASSERT_EQ(copy.count(), 2);
  copy.image(0, out);
  EXPECT_EQ(out.dib(), b.dib());
  // Both entries are b by now, so after the removal index 0 must find the second one moved down.
  copy.remove(0);
  copy.image(0, out);
  EXPECT_EQ(out.dib(), b.dib());
}

TEST(ImageValue, ABitmapResourceOfAModule) {
  // GetModuleHandleA finds a module already loaded in the process and adds no reference, so there
  // is nothing to free.
  HMODULE library = GetModuleHandleA("qo.11");
  ASSERT_TRUE(library);
  cImage check(HINSTANCE(library), "CHECK");
  EXPECT_FALSE(check.isEmpty());
  EXPECT_GT(check.width(), 0);
  // This starts as a sharer of the loaded picture, so that the failed load can be seen to leave it
  // in place.
  cImage missing = check;
  EXPECT_EQ(missing.loadResource(HINSTANCE(library), "NO_SUCH_PICTURE"), 0);
  EXPECT_EQ(missing.dib(), check.dib());
}

}  // namespace
