/*
 * Checks openFaceByReading, which gives FreeType a face whose file is read in parts instead of
 * mapped. Its glyphs are compared with those of FT_New_Face, and its stream's read callback is
 * called directly and compared with the file's bytes. Entries under /proc show the reads made, the
 * descriptors left open and the files mapped; these belong to the whole process, so a test has to
 * release its faces before the next one runs.
 */
#include <dirent.h>
#include <gtest/gtest.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "platform/gdi/font_file_reading.h"
#include "platform/gdi/fonts.h"
#include "platform/testkit/temp_folder.h"
#include "tests/platform/text_canvas.h"
#include "tests/support/process_io.h"

namespace {

using qoplat::gdi::openFaceByReading;

// What FreeType makes of one character at 12 pixels, hinted for one-bit
// drawing as the screen draws it: the advance, the place and the ink.
struct MonoGlyph {
  // Stays -1 when the glyph cannot be loaded or drawn. Two such glyphs compare equal, so a caller
  // must also check for an advance above 0.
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
  // Keeps the bytes that hold pixels and drops the padding at the end of a row: 11 pixels take (11
  // + 7) / 8 = 2 bytes, whatever the pitch. The cast keeps the product signed, since FreeType
  // allows a negative pitch.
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

// The count includes the "." and ".." entries and the descriptor opendir itself holds, so it only
// serves for comparing with another count.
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
  // The mapping must end here: KoreanTextOnTheScreenLeavesItsFontFileUnmapped looks for this same
  // file in the maps of the process.
  FT_Done_Face(mapped);
}

TEST(FontFileReading, EachPartAskedForIsTheFilesBytesWhereverItLies) {
  qoplat::gdi::FaceChoice gulim = qoplat::gdi::chooseFace("굴림", false, false);
  if (gulim.file.empty()) GTEST_SKIP() << "no Korean face installed";
  std::ifstream in(gulim.file, std::ios::binary);
  std::vector<unsigned char> whole((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Keeps the fixed offsets below inside the file, and end - 9000 from wrapping around below zero.
  ASSERT_GT(whole.size(), 20000u);
  FreeTypeLibrary ft;
  FT_Face read = openFaceByReading(ft.library, gulim.file, gulim.index);
  ASSERT_NE(read, nullptr);
  FT_Stream stream = read->stream;
  const unsigned long end = whole.size();
  // Small reads within a 4 KB part, across two, back in one read before,
  // large ones, and those that reach the end of the file or start beyond it.
  struct Ask {
    unsigned long offset, count;
  } asks[] = {{0, 2},         {4094, 4},      {4096, 2},     {12, 16},          {8190, 2048},  {100, 5000},
              {20000, 2},     {4094, 2},      {end - 3, 2},  {end - 1, 4},      {end - 1, 1},  {end, 2},
              {end + 10, 2},  {end - 9000, 9000}, {end - 100, 200}, {0, 2}};
  for (const Ask& ask : asks) {
    // The extra byte holds a mark that a read longer than asked would overwrite.
    std::vector<unsigned char> got(ask.count + 1, 0xEE);
    unsigned long n = stream->read(stream, ask.offset, got.data(), ask.count);
    // An ask is cut at the end of the file: 4 bytes from end - 1 give min(4, 1) = 1. The offset is
    // compared first, as end - offset would wrap for end + 10.
    unsigned long expected = ask.offset >= end ? 0 : std::min(ask.count, end - ask.offset);
    ASSERT_EQ(n, expected) << ask.offset << "+" << ask.count;
    EXPECT_TRUE(std::equal(got.begin(), got.begin() + static_cast<long>(n), whole.begin() + static_cast<long>(ask.offset)))
        << ask.offset << "+" << ask.count;
    EXPECT_EQ(got[ask.count], 0xEE) << ask.offset << "+" << ask.count;
  }
  FT_Done_Face(read);
}

TEST(FontFileReading, NumbersReadAFewBytesAtATimeComeFromOneReadOfTheirPart) {
  qoplat::gdi::FaceChoice gulim = qoplat::gdi::chooseFace("굴림", false, false);
  if (gulim.file.empty()) GTEST_SKIP() << "no Korean face installed";
  FreeTypeLibrary ft;
  FT_Face read = openFaceByReading(ft.library, gulim.file, gulim.index);
  ASSERT_NE(read, nullptr);
  FT_Stream stream = read->stream;
  // A part of the file no glyph has asked for yet, as a table's entries
  // are read one after another.
  const unsigned long from = stream->size / 2 / 4096 * 4096;
  unsigned char word[2];
  long long before = qotest::processIoCount("syscr");
  ASSERT_GE(before, 0);
  for (unsigned long at = from; at < from + 400; at += 2) ASSERT_EQ(stream->read(stream, at, word, 2), 2u);
  // The 200 reads of two bytes may cost two read calls at most, and whatever taking the count
  // itself spends has to fit within that.
  EXPECT_LE(qotest::processIoCount("syscr") - before, 2);
  FT_Done_Face(read);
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
  // Shows that the text was drawn, so the check of the maps is not met by a face that was never
  // used.
  EXPECT_GT(canvas.inked(RECT{0, 0, 200, 20}), 50);
  EXPECT_EQ(processMaps().find(gulim.file), std::string::npos);
}
