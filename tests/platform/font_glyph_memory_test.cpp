#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/gdi/font_choice_memory.h"
#include "platform/gdi/fonts.h"
#include "platform/testkit/temp_folder.h"

using qoplat::gdi::Glyph;

namespace {

constexpr const char* kSystemGulim = "/usr/share/fonts/truetype/baekmuk/gulim.ttf";

// Latin letters, a blank, and Hangul syllables.
const unsigned int kDrawn[] = {'A', 'g', ' ', 0xAC00, 0xD55C, 0xAE00};

std::string glyphDump(unsigned int cp, const Glyph& g) {
  std::string out = std::to_string(cp) + " " + std::to_string(g.advance) + " " + std::to_string(g.left) + " " +
                    std::to_string(g.top) + " " + std::to_string(g.width) + "x" + std::to_string(g.rows) + " ";
  for (unsigned char p : g.pixels) out.push_back(p ? '#' : '.');
  return out + "\n";
}

// What a new process of the program draws: the characters in 12-pixel
// Gulim, each glyph as a line of text, after which it keeps what it drew
// as a window going up does. Run in a child process: the fonts' memory is
// read once a process.
std::string drawnInNewProcess(const qoplat::testkit::TempFolder& folder) {
  std::string out = folder / "drawn.txt";
  std::remove(out.c_str());
  pid_t child = fork();
  if (child == 0) {
    LOGFONTA lf{};
    lf.lfHeight = -12;
    std::strcpy(lf.lfFaceName, "굴림");
    std::unique_ptr<qoplat::gdi::FontInstance> font = qoplat::gdi::makeFont(lf, 12);
    std::string text;
    for (unsigned int cp : kDrawn) text += glyphDump(cp, font->glyph(cp));
    qoplat::gdi::keepGlyphsDrawnSoFar();
    FILE* f = std::fopen(out.c_str(), "wb");
    bool written = f && std::fwrite(text.data(), 1, text.size(), f) == text.size();
    if (f) std::fclose(f);
    _exit(written ? 0 : 1);
  }
  int status = 0;
  if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return "";
  return folder.read("drawn.txt");
}

// Turns the first byte of pixels kept for the character in every font's
// line into its opposite: a process that draws from the memory shows it.
std::string withGlyphInverted(std::string kept, unsigned int cp) {
  std::string lead = std::to_string(cp) + ":";
  for (size_t at = 0; (at = kept.find(lead, at)) != std::string::npos; at += lead.size()) {
    if (at > 0 && kept[at - 1] != ' ' && kept[at - 1] != '\t') continue;
    size_t pixels = at;
    for (int field = 0; field < 6; ++field) pixels = kept.find(':', pixels) + 1;
    for (size_t i = pixels; i < pixels + 2; ++i) {
      int value = kept[i] >= 'a' ? kept[i] - 'a' + 10 : kept[i] - '0';
      kept[i] = "0123456789abcdef"[15 - value];
    }
  }
  return kept;
}

// The line of the dump for a character.
std::string dumpLine(const std::string& dump, unsigned int cp) {
  std::string lead = std::to_string(cp) + " ";
  for (size_t at = 0; at < dump.size();) {
    size_t end = dump.find('\n', at);
    if (dump.compare(at, lead.size(), lead) == 0) return dump.substr(at, end - at);
    at = end == std::string::npos ? dump.size() : end + 1;
  }
  return "";
}

class FontGlyphMemoryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (access(kSystemGulim, R_OK) != 0) GTEST_SKIP() << "Baekmuk Gulim is not installed";
    home.holdUserFolders();
  }
  void TearDown() override { unsetenv("FONTCONFIG_FILE"); }
  std::string kept() const { return home.read("cache/qo/font-glyphs"); }
  void keep(const std::string& text) const { home.write("cache/qo/font-glyphs", text); }

  qoplat::testkit::TempFolder home;
};

// A start draws the glyphs an earlier one kept without drawing them again,
// and they are the glyphs FreeType draws.
TEST_F(FontGlyphMemoryTest, ANewProcessDrawsTheGlyphsAnEarlierOneKept) {
  std::string drawn = drawnInNewProcess(home);
  ASSERT_NE(drawn, "");
  std::string file = kept();
  EXPECT_EQ(file.rfind("qo font glyphs 1\nglyphs\t", 0), 0u) << file;
  EXPECT_NE(file.find("/gulim.ttf#0@"), std::string::npos) << file;
  EXPECT_EQ(drawnInNewProcess(home), drawn);
  // Drawn from the memory: a glyph changed there is drawn changed.
  keep(withGlyphInverted(file, 'A'));
  std::string changed = drawnInNewProcess(home);
  EXPECT_NE(dumpLine(changed, 'A'), dumpLine(drawn, 'A'));
  EXPECT_EQ(dumpLine(changed, 0xAC00), dumpLine(drawn, 0xAC00));
  EXPECT_EQ(dumpLine(changed, ' '), dumpLine(drawn, ' '));
}

// A file of glyphs that is not whole or not ours is drawn past: the glyphs
// are FreeType's, and the file is made again.
TEST_F(FontGlyphMemoryTest, ADamagedFileIsIgnoredAndMadeAgain) {
  std::string drawn = drawnInNewProcess(home);
  ASSERT_NE(drawn, "");
  std::string good = kept();
  size_t line = good.find("\nglyphs\t") + 1;
  size_t glyphs = good.find('\t', good.find('\t', line) + 1) + 1;
  std::string key = good.substr(line, glyphs - line);
  const std::string cases[] = {
      "",
      "qo font glyphs 1\n",
      std::string("\x00\xff\x13garbage\n", 11),
      "qo font glyphs 1\nglyphs\tkey only\n",
      good.substr(0, good.size() / 2),                                    // cut short in a glyph's pixels
      key + "65:7:0:9:3000:3000:00\n",                                     // a glyph larger than any
      key + "65:7:0:9:2:2:zz\n",                                           // pixels that are no number
      key + "65:7:0:9:8:2:ff\n",                                           // fewer pixels than its size
      key + "-1:7:0:9:1:1:80\n",                                           // no character
      key + "65:99999999999999999999:0:9:1:1:80\n",                        // a number beyond any
      "qo font glyphs 1\nglyphs\t" + good.substr(glyphs) + "\n",           // a line of another shape
  };
  for (const std::string& damaged : cases) {
    std::string file = damaged.rfind("qo font", 0) == 0 || damaged.empty() || damaged[0] == '\0'
                           ? damaged
                           : "qo font glyphs 1\n" + damaged;
    keep(file);
    EXPECT_EQ(drawnInNewProcess(home), drawn) << file;
    std::string again = kept();
    EXPECT_EQ(again.rfind("qo font glyphs 1\nglyphs\t", 0), 0u) << file;
    EXPECT_NE(again.find("/gulim.ttf#0@"), std::string::npos) << file;
  }
}

// A font file replaced since the glyphs were kept is drawn anew: its
// glyphs may have changed, and the next start keeps the new ones.
TEST_F(FontGlyphMemoryTest, AChangedFontFileIsDrawnAnew) {
  // fontconfig sees only a copy of the face, in a folder of the test's.
  std::filesystem::create_directories(home / "fonts");
  std::string copy = home / "fonts/gulim.ttf";
  std::filesystem::copy_file(kSystemGulim, copy);
  home.write("fonts.conf", "<?xml version=\"1.0\"?>\n<fontconfig><dir>" + (home / "fonts") + "</dir><cachedir>" +
                               (home / "fontconfig-cache") + "</cachedir></fontconfig>\n");
  setenv("FONTCONFIG_FILE", (home / "fonts.conf").c_str(), 1);
  std::string drawn = drawnInNewProcess(home);
  std::string file = kept();
  ASSERT_NE(drawn, "");
  ASSERT_NE(file.find(copy + "#0@"), std::string::npos) << file;
  keep(withGlyphInverted(file, 'A'));
  std::string changed = drawnInNewProcess(home);
  EXPECT_NE(dumpLine(changed, 'A'), dumpLine(drawn, 'A'));
  // The file is written again: its time and identity change.
  std::filesystem::copy_file(kSystemGulim, copy + ".new");
  std::filesystem::rename(copy + ".new", copy);
  EXPECT_EQ(drawnInNewProcess(home), drawn);
  EXPECT_NE(kept().find(copy + "#0@" + qoplat::gdi::pathState(copy)), std::string::npos) << kept();
  EXPECT_EQ(drawnInNewProcess(home), drawn);
}

// The text of glyphs reads back as they were; a text glyphsText did not
// make reads as nothing.
TEST(FontGlyphText, GlyphsReadBackAsTheyWereWritten) {
  Glyph a{7, 1, 9, 5, 3, {1, 0, 1, 1, 1, 0, 0, 1, 1, 1, 0, 1, 1, 0, 1}};
  Glyph blank{4, 0, 0, 0, 0, {}};
  Glyph wide{12, -1, 10, 11, 1, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0}};
  std::string text = qoplat::gdi::glyphsText({{'A', &a}, {' ', &blank}, {0xAC00, &wide}});
  std::vector<std::pair<unsigned int, Glyph>> back;
  ASSERT_TRUE(qoplat::gdi::readGlyphs(text, &back)) << text;
  ASSERT_EQ(back.size(), 3u);
  const std::pair<unsigned int, const Glyph*> expected[] = {{'A', &a}, {' ', &blank}, {0xAC00, &wide}};
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(back[i].first, expected[i].first);
    EXPECT_EQ(glyphDump(back[i].first, back[i].second), glyphDump(expected[i].first, *expected[i].second));
  }
  for (const char* bad : {"", "65:7:1:9:5:3", "65:7:1:9:5:3:b", "65:7:1:9:5:3:b9dX", "65:7:1:9:5:3:b9da x"})
    EXPECT_FALSE(qoplat::gdi::readGlyphs(bad, &back)) << bad;
}

}  // namespace
