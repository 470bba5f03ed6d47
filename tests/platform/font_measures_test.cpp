/*
 * Checks that font measurements kept by one FontMeasureMemory come back in a later one on the same
 * file, and that fonts from makeFont agree with their own glyphs. FontMeasures turns itself into a
 * row of numbers with text() and back with read(); the memory stores such rows under a key, as
 * tab-separated records below a fixed heading. The earlier tests use these two classes directly,
 * while the last goes through makeFont and then reads the file left in the cache folder.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "platform/gdi/font_choice_memory.h"
#include "platform/gdi/fonts.h"
#include "platform/testkit/temp_folder.h"

using qoplat::gdi::FontMeasureMemory;
using qoplat::gdi::FontMeasures;

namespace {

FontMeasures sampleMeasures() {
  FontMeasures m;
  m.em = 13;
  m.ascent = 11;
  m.descent = 3;
  m.averageWidth = 7;
  m.maxWidth = 13;
  m.fixed = true;
  m.underline = 2;
  // The widths repeat 0 to 8, so a shifted or lost entry shows: entry 127 must come back as 127 %
  // 9 = 1.
  for (unsigned i = 0; i < FontMeasures::kWidths; ++i) m.widths[i] = static_cast<int>(i % 9);
  return m;
}

// Binary mode keeps line ends as stored, so the result can be compared byte for byte.
std::string fileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(FontMeasureMemory, ANewProcessRecallsTheMeasurementsOfAnEarlierOne) {
  qoplat::testkit::TempFolder folder;
  std::string file = folder / "font-measures";
  {
    FontMeasureMemory earlier(file);
    std::string none;
    EXPECT_FALSE(earlier.recall("gulim 12", &none));
    earlier.remember("gulim 12", sampleMeasures().text());
    earlier.remember("gulim 16b", "1 2 3");
  }
  FontMeasureMemory later(file);
  std::string text;
  ASSERT_TRUE(later.recall("gulim 12", &text));
  FontMeasures m;
  ASSERT_TRUE(m.read(text));
  EXPECT_EQ(m.text(), sampleMeasures().text());
  EXPECT_EQ(m.em, 13);
  EXPECT_TRUE(m.fixed);
  EXPECT_EQ(m.widths[127], 127 % 9);
  ASSERT_TRUE(later.recall("gulim 16b", &text));
  EXPECT_EQ(text, "1 2 3");
  EXPECT_FALSE(later.recall("gulim 13", &text));
}

TEST(FontMeasureMemory, AFileNotWrittenByTheMemoryIsIgnoredAndReplaced) {
  qoplat::testkit::TempFolder folder;
  // The first text lacks the heading, the second has a record without a value, and the third has a
  // record of another kind.
  for (const char* foreign : {"something else\nmeasures\tk\t1\n", "qo font measures 1\nmeasures\tk\n",
                              "qo font measures 1\nchoice\tk\t1\n"}) {
    folder.write("font-measures", foreign);
    FontMeasureMemory memory(folder / "font-measures");
    std::string text;
    EXPECT_FALSE(memory.recall("k", &text)) << foreign;
    memory.remember("mine", "4 5");
    // The whole file is compared, so no foreign line may survive. The memory is still alive here,
    // so remember must have written before it returned.
    EXPECT_EQ(fileText(folder / "font-measures"), "qo font measures 1\nmeasures\tmine\t4 5\n");
  }
}

TEST(FontMeasureMemory, KeysThatCannotStandInTheFileAreNotRemembered) {
  qoplat::testkit::TempFolder folder;
  std::string file = folder / "font-measures";
  FontMeasureMemory memory(file);
  memory.remember("tab\tkey", "1");
  memory.remember("line\nkey", "1");
  // Here the value is at fault: its line break would split the record in two.
  memory.remember("plain", "line\nbreak");
  FontMeasureMemory again(file);
  std::string text;
  EXPECT_FALSE(again.recall("tab\tkey", &text));
  EXPECT_FALSE(again.recall("line\nkey", &text));
  EXPECT_FALSE(again.recall("plain", &text));
}

TEST(FontMeasureMemory, OnlyWholeMeasurementsAreRead) {
  std::string whole = sampleMeasures().text();
  FontMeasures m;
  ASSERT_TRUE(m.read(whole));
  // In order: nothing, two characters cut off, a number too many, a trailing letter, an em of 0
  // instead of 13, and a 2 where the fixed flag was written as 1.
  for (const std::string& damaged :
       {std::string(), whole.substr(0, whole.size() - 2), whole + " 5", whole + "x", "0" + whole.substr(2),
        "13 11 3 7 13 2" + whole.substr(std::string("13 11 3 7 13 1").size())}) {
    FontMeasures read;
    EXPECT_FALSE(read.read(damaged)) << damaged;
  }
}

// The measurements a later process recalls are those its glyphs have: the
// cell, the widths every layout asks for and the metrics.
TEST(FontMeasures, AFontMadeFromRememberedMeasuresLaysTextOutAsItsGlyphsDraw) {
  qoplat::testkit::TempFolder home;
  // This has to precede makeFont, because the cache file is looked for under home at the end.
  home.holdUserFolders();
  struct Case {
    const char* face;
    int height;
    int weight;
    bool italic;
    int pixels;
  } cases[] = {{"굴림", -12, FW_NORMAL, false, 12}, {"굴림", -16, FW_BOLD, false, 16},
               {"돋움", 20, FW_NORMAL, true, 20},   {"Arial", -13, FW_NORMAL, false, 13}};
  for (const Case& c : cases) {
    LOGFONTA lf{};
    // A negative height asks for the em size, the positive 20 for the height of the whole cell.
    lf.lfHeight = c.height;
    lf.lfWeight = c.weight;
    lf.lfItalic = c.italic;
    std::strcpy(lf.lfFaceName, c.face);
    std::unique_ptr<qoplat::gdi::FontInstance> measured = qoplat::gdi::makeFont(lf, c.pixels);
    std::unique_ptr<qoplat::gdi::FontInstance> recalled = qoplat::gdi::makeFont(lf, c.pixels);
    const TEXTMETRICA& a = measured->metrics();
    const TEXTMETRICA& b = recalled->metrics();
    EXPECT_EQ(std::memcmp(&a, &b, sizeof a), 0) << c.face << " " << c.height;
    EXPECT_EQ(recalled->emPixels(), measured->emPixels());
    EXPECT_EQ(recalled->underlinePosition(), measured->underlinePosition());
    EXPECT_EQ(b.tmAveCharWidth, recalled->glyph('x').advance);
    // The maximum has to cover both a Hangul syllable, U+AC00, and W, whichever advances further.
    EXPECT_EQ(b.tmMaxCharWidth, std::max(recalled->glyph(0xAC00).advance, recalled->glyph('W').advance));
    for (unsigned cp = 0; cp < FontMeasures::kWidths; ++cp)
      EXPECT_EQ(recalled->advance(cp), recalled->glyph(cp).advance) << c.face << " " << c.height << " U+" << cp;
  }
  // They are kept in the user's cache folder, a line for each font.
  std::string kept = fileText(home / "cache/qo/font-measures");
  // A backward search limited to position 0 can match just the start of the text, so this tests
  // the heading.
  EXPECT_EQ(kept.rfind("qo font measures 1\n", 0), 0u) << kept;
  EXPECT_NE(kept.find("/gulim.ttf#0@"), std::string::npos) << kept;
  EXPECT_NE(kept.find("/dotum.ttf#0@"), std::string::npos) << kept;
}

}  // namespace
