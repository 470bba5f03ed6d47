#include <dirent.h>
#include <gtest/gtest.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/gdi/font_file_reading.h"
#include "platform/gdi/fonts.h"
#include "platform/testkit/temp_folder.h"
#include "tests/platform/text_canvas.h"

namespace {

using qoplat::gdi::openFaceByReading;

// What FreeType makes of one character at 12 pixels, hinted for one-bit
// drawing as the screen draws it: the advance, the place and the ink.
struct MonoGlyph {
  long advance = -1;
  int left = 0, top = 0;
  unsigned width = 0, rows = 0;
  std::vector<unsigned char> ink;
  bool operator==(const MonoGlyph&) const = default;
};

MonoGlyph monoGlyph(FT_Face face, unsigned long code) {
  MonoGlyph g;
  FT_Set_Pixel_Sizes(face, 0, 12);
  if (FT_Load_Char(face, code, FT_LOAD_TARGET_MONO) || FT_Render_Glyph(face->glyph, FT_RENDER_MODE_MONO)) return g;
  const FT_Bitmap& b = face->glyph->bitmap;
  g.advance = face->glyph->advance.x;
  g.left = face->glyph->bitmap_left;
  g.top = face->glyph->bitmap_top;
  g.width = b.width;
  g.rows = b.rows;
  for (unsigned y = 0; y < b.rows; ++y)
    g.ink.insert(g.ink.end(), b.buffer + static_cast<ptrdiff_t>(y) * b.pitch,
                 b.buffer + static_cast<ptrdiff_t>(y) * b.pitch + (b.width + 7) / 8);
  return g;
}

std::string processMaps() {
  std::ifstream in("/proc/self/maps");
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

int openDescriptors() {
  int n = 0;
  if (DIR* d = opendir("/proc/self/fd")) {
    while (readdir(d)) ++n;
    closedir(d);
  }
  return n;
}

struct FreeTypeLibrary {
  FT_Library library = nullptr;
  FreeTypeLibrary() { FT_Init_FreeType(&library); }
  ~FreeTypeLibrary() { FT_Done_FreeType(library); }
};

}  // namespace

TEST(FontFileReading, AFaceReadAsAskedDrawsTheGlyphsOfTheMappedFile) {
  qoplat::gdi::FaceChoice gulim = qoplat::gdi::chooseFace("굴림", false, false);
  if (gulim.file.empty()) GTEST_SKIP() << "no Korean face installed";
  FreeTypeLibrary ft;
  FT_Face mapped = nullptr;
  ASSERT_EQ(FT_New_Face(ft.library, gulim.file.c_str(), gulim.index, &mapped), 0);
  FT_Face read = openFaceByReading(ft.library, gulim.file, gulim.index);
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->num_glyphs, mapped->num_glyphs);
  EXPECT_EQ(read->units_per_EM, mapped->units_per_EM);
  for (unsigned long code : {0x41ul, 0x67ul, 0x7Eul, 0xAC00ul, 0xC8FCul, 0xC18Cul, 0xB85Dul, 0xD7A3ul, 0x3131ul}) {
    MonoGlyph fromMapped = monoGlyph(mapped, code), fromRead = monoGlyph(read, code);
    EXPECT_GT(fromRead.advance, 0) << std::hex << code;
    EXPECT_TRUE(fromRead == fromMapped) << std::hex << code;
  }
  FT_Done_Face(read);
  FT_Done_Face(mapped);
}

TEST(FontFileReading, AFileThatIsNoFontOpensNoFaceAndKeepsNothingOpen) {
  FreeTypeLibrary ft;
  qoplat::testkit::TempFolder folder;
  folder.write("not-a-font.ttf", "This is a text, not a font.\n");
  int before = openDescriptors();
  EXPECT_EQ(openFaceByReading(ft.library, folder / "not-a-font.ttf", 0), nullptr);
  EXPECT_EQ(openFaceByReading(ft.library, folder / "missing.ttf", 0), nullptr);
  EXPECT_EQ(openFaceByReading(ft.library, folder.path(), 0), nullptr);
  EXPECT_EQ(openDescriptors(), before);
}

TEST(FontFileReading, KoreanTextOnTheScreenLeavesItsFontFileUnmapped) {
  qoplat::gdi::FaceChoice gulim = qoplat::gdi::chooseFace("굴림", false, false);
  if (gulim.file.empty()) GTEST_SKIP() << "no Korean face installed";
  qotest::TextCanvas canvas(200, 20);
  const char text[] = "주소록 가나다 Abc";
  ASSERT_TRUE(TextOutA(canvas.dc, 2, 2, text, static_cast<int>(sizeof text - 1)));
  EXPECT_GT(canvas.inked(RECT{0, 0, 200, 20}), 50);
  EXPECT_EQ(processMaps().find(gulim.file), std::string::npos);
}
