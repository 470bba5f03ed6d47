/*
 * Checks that font choices written to a file by one FontChoiceMemory come back from another opened
 * on the same file, and that they are dropped once the settings text or a watched path differs.
 * The fixture's tests remember a choice, in some cases alter the file or what is watched, then
 * recall through a new object, which has only the file to go by. The last test goes through
 * chooseFace instead and reads the text left in the user's cache folder.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/gdi/font_choice_memory.h"
#include "platform/gdi/fonts.h"
#include "platform/testkit/temp_folder.h"

using qoplat::gdi::FaceChoice;
using qoplat::gdi::FontChoiceMemory;

namespace {

// A memory over files of a temporary folder: two watched configuration
// files, a watched folder and a watched path that does not exist yet.
class FontChoiceMemoryTest : public ::testing::Test {
 public:
  void SetUp() override {
    folder.write("conf/a.conf", "<fontconfig/>");
    folder.write("conf/b.conf", "<fontconfig></fontconfig>");
    folder.write("fonts/one.ttf", "font");
    watched = {folder / "conf/a.conf", folder / "conf/b.conf", folder / "fonts", folder / "user-fonts"};
  }
  // The file lies beside the watched folders and not in one of them, so writing it does not change
  // what is watched.
  std::string file() const { return folder / "choices"; }
  static FaceChoice choice(const std::string& file, int index, bool bold, bool italic) {
    FaceChoice c;
    c.file = file;
    c.index = index;
    c.bold = bold;
    c.italic = italic;
    return c;
  }
  // Moves a path's modification time a second back, as an edit made
  // within the same second would not show otherwise.
  static void ageBySecond(const std::string& path) {
    struct stat st;
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    timespec times[2] = {st.st_atim, st.st_mtim};
    times[1].tv_sec -= 1;
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
  }

  // Public because the lambdas of a later test reach it through a FontChoiceMemoryTest reference,
  // which C++ denies to a derived test class if the member is protected.
  qoplat::testkit::TempFolder folder;
  std::vector<std::string> watched;
};

TEST_F(FontChoiceMemoryTest, ANewProcessRecallsTheChoicesOfAnEarlierOne) {
  {
    FontChoiceMemory earlier(file(), "fontconfig 21401 HOME=/home/a");
    FaceChoice none;
    EXPECT_FALSE(earlier.recall("Baekmuk Gulim|=", &none));
    earlier.remember("Baekmuk Gulim|=", choice("/fonts/gulim.ttf", 0, false, false), watched);
    earlier.remember("NanumGothic|bi", choice("/fonts/NanumGothicBold.ttc", 2, true, false), watched);
    earlier.remember("Missing Family|=", FaceChoice{}, watched);
  }
  FontChoiceMemory later(file(), "fontconfig 21401 HOME=/home/a");
  FaceChoice c;
  ASSERT_TRUE(later.recall("Baekmuk Gulim|=", &c));
  EXPECT_EQ(c.file, "/fonts/gulim.ttf");
  EXPECT_EQ(c.index, 0);
  EXPECT_FALSE(c.bold);
  ASSERT_TRUE(later.recall("NanumGothic|bi", &c));
  EXPECT_EQ(c.file, "/fonts/NanumGothicBold.ttc");
  EXPECT_EQ(c.index, 2);
  EXPECT_TRUE(c.bold);
  EXPECT_FALSE(c.italic);
  // A family that is not installed is remembered as not installed.
  c = choice("stale", 1, true, true);
  ASSERT_TRUE(later.recall("Missing Family|=", &c));
  EXPECT_EQ(c.file, "");
  // Keys match whole: "NanumGothic|" is only the beginning of the stored "NanumGothic|bi", so
  // nothing is found.
  EXPECT_FALSE(later.recall("NanumGothic|", &c));
}

TEST_F(FontChoiceMemoryTest, AnythingTheChoicesWereMadeFromChangedForgetsThemAll) {
  struct Case {
    const char* what;
    std::string settings;
    std::function<void(FontChoiceMemoryTest&)> change;
  } cases[] = {
      {"nothing changed", "fontconfig 1", [](FontChoiceMemoryTest&) {}},
      {"a configuration file edited", "fontconfig 1",
       [](FontChoiceMemoryTest& t) { t.folder.write("conf/a.conf", "<fontconfig><dir>/x</dir></fontconfig>"); }},
      {"an edit of the same length", "fontconfig 1",
       [](FontChoiceMemoryTest& t) {
         t.folder.write("conf/b.conf", "<fontconfig></fontconfig>");
         ageBySecond(t.folder / "conf/b.conf");
       }},
      {"a configuration file removed", "fontconfig 1",
       [](FontChoiceMemoryTest& t) { std::remove((t.folder / "conf/a.conf").c_str()); }},
      {"a font added to a folder", "fontconfig 1",
       [](FontChoiceMemoryTest& t) {
         t.folder.write("fonts/two.ttf", "font");
         ageBySecond(t.folder / "fonts");
       }},
      {"the user's font folder made", "fontconfig 1",
       [](FontChoiceMemoryTest& t) { t.folder.write("user-fonts/mine.ttf", "font"); }},
      {"other settings", "fontconfig 2", [](FontChoiceMemoryTest&) {}},
  };
  for (const Case& c : cases) {
    std::remove(file().c_str());
    // Run again for each case to restore the files the case before edited or removed. What a case
    // added stays: two.ttf and user-fonts are still there in later rows, so the row that makes
    // user-fonts has to come before any other that needs it missing.
    SetUp();
    FontChoiceMemory(file(), "fontconfig 1").remember("Baekmuk Dotum|=", choice("/f/dotum.ttf", 0, false, false), watched);
    c.change(*this);
    FaceChoice recalled;
    bool kept = FontChoiceMemory(file(), c.settings).recall("Baekmuk Dotum|=", &recalled);
    // The row's label decides the expected result: only the first row may keep its choice, so
    // rewording that label alone makes the check fail.
    EXPECT_EQ(kept, std::string(c.what) == "nothing changed") << c.what;
  }
}

TEST_F(FontChoiceMemoryTest, AForgottenMemoryIsWrittenAnewWithTheNewChoiceOnly) {
  FontChoiceMemory(file(), "s").remember("Old|", choice("/f/old.ttf", 0, false, false), watched);
  folder.write("conf/a.conf", "<fontconfig><!-- changed --></fontconfig>");
  {
    FontChoiceMemory now(file(), "s");
    FaceChoice c;
    EXPECT_FALSE(now.recall("Old|", &c));
    now.remember("New|", choice("/f/new.ttf", 0, false, false), watched);
  }
  FontChoiceMemory later(file(), "s");
  FaceChoice c;
  // The watched paths have not changed since the new choice was remembered, so an old entry left
  // in the file would be recalled here.
  EXPECT_FALSE(later.recall("Old|", &c));
  ASSERT_TRUE(later.recall("New|", &c));
  EXPECT_EQ(c.file, "/f/new.ttf");
}

TEST_F(FontChoiceMemoryTest, AFileNotWrittenByTheMemoryIsIgnoredAndReplaced) {
  // The last three carry the settings "s" the memory is opened with, so the settings are not what
  // rules them out: one has a foreign first line, one a choice without the three numbers after its
  // file, one a watch line with a lone dash.
  const char* damaged[] = {"", "qo font choices 1\n", "something else\nsettings\ts\n",
                           "qo font choices 1\nsettings\ts\nchoice\tX|\t/f/x.ttf\n",
                           "qo font choices 1\nsettings\ts\nwatch\t-\n"};
  for (const char* text : damaged) {
    std::ofstream(file(), std::ios::binary | std::ios::trunc) << text;
    FontChoiceMemory memory(file(), "s");
    FaceChoice c;
    EXPECT_FALSE(memory.recall("X|", &c)) << text;
    memory.remember("Y|", choice("/f/y.ttf", 0, false, false), watched);
    // The first memory is still alive, so the choice must have reached the file within remember
    // and not at its destruction.
    FontChoiceMemory again(file(), "s");
    EXPECT_TRUE(again.recall("Y|", &c)) << text;
  }
}

TEST_F(FontChoiceMemoryTest, NamesThatCannotStandInTheFileAreNotRemembered) {
  FontChoiceMemory memory(file(), "s");
  // Tabs part the fields of a line and a newline ends it, so such a key or file name would not
  // read back as it was: this key would end at "Tab".
  memory.remember("Tab\tFamily|", choice("/f/a.ttf", 0, false, false), watched);
  memory.remember("Plain|", choice("/f/line\nbreak.ttf", 0, false, false), watched);
  FaceChoice c;
  FontChoiceMemory again(file(), "s");
  EXPECT_FALSE(again.recall("Tab\tFamily|", &c));
  EXPECT_FALSE(again.recall("Plain|", &c));
}

TEST(FontChoices, TheFontsChosenAreRememberedForTheNextStart) {
  // The first fonts of this process: the file is made in the user's cache
  // folder as it is now.
  qoplat::testkit::TempFolder home;
  home.holdUserFolders();
  qoplat::gdi::FaceChoice gulim = qoplat::gdi::chooseFace("굴림", false, false);
  qoplat::gdi::FaceChoice bold = qoplat::gdi::chooseFace("Arial", true, false);
  ASSERT_FALSE(gulim.file.empty());
  ASSERT_FALSE(bold.file.empty());
  const std::string& file = qoplat::gdi::fontChoiceFile();
  ASSERT_EQ(file, home / "cache/qo/font-choices");
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_NE(text.str().find("choice\tBaekmuk Gulim|=\t" + gulim.file + "\t0\t0\t0\n"), std::string::npos) << text.str();
  // An installed family asked for by a name it does not have is looked up,
  // not installed, and the fallback family stands in.
  EXPECT_NE(text.str().find("choice\tArial|b=\t\t0\t0\t0\n"), std::string::npos) << text.str();
  // The Arial request leaves two lines: the empty one above and this one for the family that stood
  // in, with the file chooseFace returned. The search stops at the tab after the file, leaving the
  // index and flags open.
  EXPECT_NE(text.str().find("choice\tNanumGothic|b\t" + bold.file + "\t"), std::string::npos) << text.str();
  // Every configuration file fontconfig read is watched.
  EXPECT_NE(text.str().find("/fonts.conf\n"), std::string::npos);
  // The choices of a later run are the same.
  EXPECT_EQ(qoplat::gdi::chooseFace("굴림", false, false).file, gulim.file);
}

}  // namespace
