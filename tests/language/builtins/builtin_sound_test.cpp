// The sound and video built-ins from procedure source: sounds played and
// stopped (always true), and the picture size of AVI files only.
#include <gtest/gtest.h>

#include <string>

#include "platform/testkit/media_files.h"
#include "platform/testkit/message_boxes.h"
#include "platform/testkit/temp_folder.h"
#include "tests/language/builtin_fixtures.h"

namespace {

class SoundBuiltins : public BuiltinRun {
 protected:
  qoplat::testkit::TempFolder dir;
  qoplat::testkit::MessageBoxRecorder boxes;
  // Gives the path as a quoted literal of procedure source, with its slashes doubled, ready to be
  // put between the brackets of a call.
  std::string at(const std::string& name) const {
    std::string out = "\"";
    for (char c : dir / name) out += c == '/' ? std::string("//") : std::string(1, c);
    return out + "\"";
  }
};

TEST_F(SoundBuiltins, PictureSizesOfAviFilesOnly) {
  // The two sizes differ, so a mix-up of width and height would show.
  ASSERT_TRUE(qoplat::testkit::writeTestVideo(dir / "clip.avi", 3, 64, 48));
  // The bytes are the same under another ending, so the 0 expected for the mpg file comes from its
  // name and not from its content.
  dir.write("clip.mpg", dir.read("clip.avi"));
  const struct {
    std::string source;
    int32_t expected;
  } cases[] = {
      {"videoGetCx(" + at("clip.avi") + ")", 64},
      {"videoGetCy(" + at("clip.avi") + ")", 48},
      {"videoGetCx(" + at("clip.mpg") + ")", 0},
      {"videoGetCy(" + at("none.avi") + ")", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(intOf(c.source), c.expected) << c.source;
}

TEST_F(SoundBuiltins, SoundsPlayAndStopAlwaysTrue) {
  dir.write("tone.wav", qoplat::testkit::toneWaveBytes(200));
  EXPECT_EQ(intOf("soundPlay(" + at("tone.wav") + ")"), 1);
  EXPECT_EQ(intOf("soundQuit()"), 1);
  EXPECT_EQ(intOf("soundPlay(\"\")"), 1) << "stops instead";
  // song.mp3 was not written to the folder, so this is the failing case; the last check makes sure
  // it raised no message box either.
  EXPECT_EQ(intOf("soundPlay(" + at("song.mp3") + ")"), 1) << "true even when nothing plays";
  EXPECT_TRUE(boxes.shown().empty());
}

}  // namespace
