/*
 * Checks what cImage holds after being filled from packed bitmaps in memory, BMP and PNG files,
 * and GDI bitmaps. Tests that need files use the ImageFiles fixture, which makes a temporary
 * folder before the test body and removes it afterwards. The usual path is to build known pixels
 * by hand, store them in one format, load them through cImage, then compare header fields, raw
 * bytes or colours read back with packedPixel. Refused input is tested too, including that a
 * failed set or load leaves the earlier picture in place.
 */
#include <gtest/gtest.h>
#include <png.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/image.h"
#include "packed_dib.h"
#include "platform/gdi/gdi.h"
#include "platform/testkit/temp_folder.h"

namespace {

// A packed bitmap of width x height at the depth, rows zero, with the
// colour table its depth needs.
std::vector<unsigned char> packed(int width, int height, int bpp, unsigned colours = 0) {
  // With no count given, depth 8 asks for 1 << 8 = 256 entries while the count passed on stays 0;
  // with a count of 3 both numbers are 3. Depths above 8 get no table.
  unsigned table = bpp <= 8 ? (colours ? colours : 1u << bpp) : 0;
  return packedDib(width, height, bpp, table, colours);
}

class ImageFiles : public testing::Test {
 protected:
  // A fatal failure here makes gtest skip the test body, so no test goes on to write to "/" plus a
  // file name.
  void SetUp() override {
    folder = qoplat::testkit::makeTemporaryFolder("qo_image_");
    ASSERT_FALSE(folder.empty());
  }
  void TearDown() override { std::filesystem::remove_all(folder); }
  // Binary mode keeps bytes equal to a newline from being translated on platforms that do so. The
  // stream closes when the method returns, so the file is complete before a test loads it.
  void write(const std::string& name, const std::vector<unsigned char>& bytes) {
    std::ofstream out(folder + "/" + name, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  std::string folder;
};

TEST(Image, CopiesShareOnePicture) {
  cImage a;
  EXPECT_TRUE(a.isEmpty());
  EXPECT_EQ(a.dib(), nullptr);
  EXPECT_EQ(a.dataSize(), 0);
  std::vector<unsigned char> bytes = packed(3, 2, 24);
  ASSERT_TRUE(a.setCopy(bytes.data(), static_cast<int32_t>(bytes.size())));
  cImage b(a), c;
  c = b;
  EXPECT_EQ(b.dib(), a.dib());
  EXPECT_EQ(c.dib(), a.dib());
  // Clearing one sharer must not take the picture from the others, so c is still read after this.
  a.clear();
  EXPECT_TRUE(a.isEmpty());
  EXPECT_EQ(c.width(), 3);
  EXPECT_EQ(c.height(), 2);
  // Three pixels of 3 bytes make 9, padded to 12 because rows end on 4-byte limits; two such rows
  // follow the 40-byte header.
  EXPECT_EQ(c.dataSize(), 40 + 2 * 12);
}

TEST(Image, OnlyWholePackedBitmapsAreTaken) {
  // The refused cases break one rule apiece: 4 bits can index 16 colours at most, so 17 is too
  // many, and 20 bytes cannot hold the 40-byte header. A negative height is valid and means
  // top-down rows.
  struct Case {
    const char* name;
    std::vector<unsigned char> bytes;
    bool taken;
  } cases[] = {
      {"24 bits", packed(2, 2, 24), true},
      {"top-down", packed(2, -2, 24), true},
      {"8 bits with 256 colours", packed(5, 1, 8), true},
      {"8 bits with 3 colours", packed(5, 1, 8, 3), true},
      {"4 bits with 17 colours", packed(5, 1, 4, 17), false},
      {"no width", packed(0, 1, 24), false},
      {"no height", packed(1, 0, 24), false},
      {"depth 7", packed(1, 1, 7), false},
      {"short header", std::vector<unsigned char>(20, 0), false},
  };
  for (const Case& c : cases) {
    cImage image;
    EXPECT_EQ(image.setCopy(c.bytes.data(), static_cast<int32_t>(c.bytes.size())) != 0, c.taken) << c.name;
  }
  // Rows cut short.
  std::vector<unsigned char> cut = packed(4, 4, 32);
  cImage image;
  ASSERT_TRUE(image.setCopy(cut.data(), static_cast<int32_t>(cut.size())));
  // The full size is 40 + 4 * 16 = 104 bytes. The buffer stays whole and only the stated size
  // drops to 103, which is enough for a refusal.
  EXPECT_FALSE(image.setCopy(cut.data(), static_cast<int32_t>(cut.size()) - 1));
  // A refused set keeps the old picture.
  EXPECT_EQ(image.width(), 4);
}

TEST_F(ImageFiles, BmpFilesLoadFromTheDefaultFolder) {
  std::vector<unsigned char> dib = packed(2, 1, 24);
  // Marks the first byte of the rows, so that rows taken from the wrong offset fail the comparison
  // below.
  dib[40] = 7;
  // Ten unused bytes between the header and the rows.
  std::vector<unsigned char> file(14, 0);
  file[0] = 'B';
  file[1] = 'M';
  // The offset of the rows in the file, 64, is little-endian and fits in its lowest byte.
  file[10] = 14 + 40 + 10;
  file.insert(file.end(), dib.begin(), dib.begin() + 40);
  file.insert(file.end(), 10, 0xEE);
  file.insert(file.end(), dib.begin() + 40, dib.end());
  // The stored name and the requested one differ in case, so the load has to match names without
  // regard to it.
  write("Pic.BMP", file);
  cImage image("pic.bmp", folder.c_str());
  ASSERT_FALSE(image.isEmpty());
  ASSERT_EQ(image.dataSize(), static_cast<int32_t>(dib.size()));
  // The file header and the gap are gone: 72 bytes of file become a picture of 40 + 8 = 48 bytes.
  EXPECT_EQ(0, std::memcmp(image.dib(), dib.data(), dib.size()));

  write("bad.bmp", {'B', 'M', 0, 0});
  EXPECT_FALSE(image.loadFile("bad.bmp", folder.c_str()));
  EXPECT_FALSE(image.loadFile("missing.bmp", folder.c_str()));
  EXPECT_EQ(image.width(), 2);
  // These are the same bytes that loaded as a BMP above, so it is the extension that gets the file
  // refused.
  write("x.gif", file);
  EXPECT_TRUE(cImage("x.gif", folder.c_str()).isEmpty());
}

TEST_F(ImageFiles, PngFilesBecome32BitPicturesOverBlack) {
  png_image png;
  std::memset(&png, 0, sizeof png);
  // libpng checks the version before it accepts the structure, and the rest must be zero, hence
  // the memset.
  png.version = PNG_IMAGE_VERSION;
  png.width = 3;
  png.height = 1;
  png.format = PNG_FORMAT_RGBA;
  const unsigned char pixels[12] = {255, 0, 0, 255, 0, 0, 0, 0, 200, 100, 50, 128};  // red, transparent, half
  std::string name = folder + "/p.png";
  ASSERT_TRUE(png_image_write_to_file(&png, name.c_str(), 0, pixels, 0, nullptr));
  cImage image(name.c_str(), nullptr);
  ASSERT_FALSE(image.isEmpty());
  EXPECT_EQ(image.width(), 3);
  const unsigned char* dib = static_cast<const unsigned char*>(image.dib());
  EXPECT_EQ(dib[14], 32);
  EXPECT_EQ(image.bits(), dib + 40);  // no colour table
  EXPECT_EQ(packedPixel(dib, 0, 0), 0xFF0000u);
  EXPECT_EQ(packedPixel(dib, 1, 0), 0u);
  // Each channel is scaled by alpha over black: 200 * 128 / 255 gives 100 (0x64), 100 gives 50
  // (0x32) and 50 gives 25 (0x19).
  EXPECT_EQ(packedPixel(dib, 2, 0), 0x643219u);
}

// The colour of the pixel at (x, y), y counted from the top, as 0xRRGGBB.
uint32_t pixelAt(const cImage& image, int x, int y) { return packedPixel(image.dib(), x, y); }

// A colour unlike its neighbours for every pixel, so that a row out of
// place or a shifted one shows.
uint32_t patternColour(int x, int y) {
  // The masks keep each channel inside its byte. Since 53 is odd, green differs in all 64 rows
  // used below, and blue differs in the five columns. Pixel (1, 2) has red 37 + 22 = 59, green 106
  // and blue 10, giving 0x3B6A0A.
  return static_cast<uint32_t>((x * 37 + y * 11) & 0xFF) << 16 | static_cast<uint32_t>((y * 53) & 0xFF) << 8 |
         static_cast<uint32_t>((x * 7 + 3) & 0xFF);
}

// Pictures of one, two, three and many rows, as PNG files and as BMP files
// kept bottom-up and top-down, all read as the same pixels.
TEST_F(ImageFiles, PicturesOfEveryRowCountReadPixelForPixel) {
  constexpr int kWidth = 5;  // rows of 15 bytes, padded to 16 in a bitmap
  for (int rows : {1, 2, 3, 64}) {
    SCOPED_TRACE(rows);
    std::vector<unsigned char> rgb;
    for (int y = 0; y < rows; ++y)
      for (int x = 0; x < kWidth; ++x) {
        uint32_t c = patternColour(x, y);
        rgb.insert(rgb.end(), {static_cast<unsigned char>(c >> 16), static_cast<unsigned char>(c >> 8),
                               static_cast<unsigned char>(c)});
      }
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    png.width = kWidth;
    png.height = static_cast<png_uint_32>(rows);
    png.format = PNG_FORMAT_RGB;
    std::string pngName = folder + "/rows" + std::to_string(rows) + ".png";
    ASSERT_TRUE(png_image_write_to_file(&png, pngName.c_str(), 0, rgb.data(), 0, nullptr));

    std::vector<std::string> names{pngName};
    for (bool topDown : {false, true}) {
      std::vector<unsigned char> dib = packed(kWidth, topDown ? -rows : rows, 24);
      for (int y = 0; y < rows; ++y)
        for (int x = 0; x < kWidth; ++x) {
          uint32_t c = patternColour(x, y);
          // Bottom-up files hold the top row last: with 3 rows, row 0 starts at 40 + 2 * 16 = 72.
          // Top-down files keep y as it is.
          unsigned char* p = dib.data() + 40 + static_cast<size_t>(topDown ? y : rows - 1 - y) * 16 + 3 * x;
          p[0] = static_cast<unsigned char>(c);
          p[1] = static_cast<unsigned char>(c >> 8);
          p[2] = static_cast<unsigned char>(c >> 16);
        }
      // The rows start at 54, the 14 bytes of this header plus the 40 of the bitmap header.
      std::vector<unsigned char> file{'B', 'M', 0, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0};
      file.insert(file.end(), dib.begin(), dib.end());
      std::string name = "rows" + std::to_string(rows) + (topDown ? "down" : "up") + ".bmp";
      write(name, file);
      names.push_back(folder + "/" + name);
    }
    for (const std::string& name : names) {
      SCOPED_TRACE(name);
      cImage image(name.c_str(), nullptr);
      ASSERT_FALSE(image.isEmpty());
      ASSERT_EQ(image.width(), kWidth);
      // The height reads as positive for the top-down file too, although its header holds -rows.
      ASSERT_EQ(image.height(), rows);
      for (int y = 0; y < rows; ++y)
        for (int x = 0; x < kWidth; ++x) ASSERT_EQ(pixelAt(image, x, y), patternColour(x, y)) << x << "," << y;
    }
  }
}

TEST(Image, ABitmapBecomesAPictureOfItsOwnDepth) {
  // CreateBitmap takes its rows top first, the reverse of the order expected in the picture.
  const uint32_t pixels[4] = {0x00102030, 0x00405060, 0x00708090, 0x00A0B0C0};
  HBITMAP bitmap = CreateBitmap(2, 2, 1, 32, pixels);
  ASSERT_TRUE(bitmap);
  cImage image(bitmap, nullptr);
  ASSERT_EQ(image.height(), 2);
  const unsigned char* dib = static_cast<const unsigned char*>(image.dib());
  EXPECT_EQ(dib[14], 32);
  EXPECT_EQ(image.dataSize(), 40 + 16);
  // A 32-bit picture has no colour table: its rows follow the header,
  // bottom-up (the second row of the bitmap comes first).
  const unsigned char* rows = dib + 40;
  EXPECT_EQ(image.bits(), rows);
  // 0x00708090 is stored little-endian, so its bytes read 90 80 70 00: blue, green, red and an
  // unused byte.
  EXPECT_EQ(std::vector<unsigned char>(rows, rows + 8),
            (std::vector<unsigned char>{0x90, 0x80, 0x70, 0, 0xC0, 0xB0, 0xA0, 0}));
  EXPECT_EQ(std::vector<unsigned char>(rows + 8, rows + 16),
            (std::vector<unsigned char>{0x30, 0x20, 0x10, 0, 0x60, 0x50, 0x40, 0}));
  DeleteObject(bitmap);
  // The casts select the bitmap constructor; two bare null pointers would also fit the one taking
  // a file name and folder.
  EXPECT_TRUE(cImage(HBITMAP(nullptr), HPALETTE(nullptr)).isEmpty());
}

}  // namespace
