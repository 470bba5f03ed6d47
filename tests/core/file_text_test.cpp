/*
 * Checks how cFileText cuts a file into lines, wherever its read blocks fall, and what it does
 * with control bytes. linesOf() writes the content to a temporary folder, reads it to the end and
 * returns the lines. The rewind test drives a reader by hand instead.
 */
#include "core/file_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/error_state.h"
#include "platform/testkit/message_boxes.h"
#include "platform/testkit/temp_folder.h"

namespace {

using qoplat::testkit::TempFolder;

// Asks once more after the end, since getLine() has to keep failing there.
std::vector<std::string> linesOf(const std::string& content, char allowed = 0, TempFolder* keep = nullptr) {
  TempFolder own;
  TempFolder& dir = keep ? *keep : own;
  dir.write("t.txt", content);
  cFileText reader;
  EXPECT_TRUE(reader.openRead((dir / "t.txt").c_str()));
  std::vector<std::string> lines;
  cString line;
  while (reader.getLine(line, allowed)) lines.push_back(line.isBlank() ? std::string() : std::string(line));
  EXPECT_FALSE(reader.getLine(line, allowed));
  return lines;
}

using Lines = std::vector<std::string>;

TEST(TextReader, LineEnds) {
  EXPECT_EQ(linesOf("a\r\nb\rc\nd"), (Lines{"a", "b", "c", "d"}));
  EXPECT_EQ(linesOf("a\n\nb\n"), (Lines{"a", "b"}));  // LF LF is one line end
  EXPECT_EQ(linesOf("a\r\n\r\nb"), (Lines{"a", "", "b"}));
  EXPECT_EQ(linesOf(""), (Lines{}));
  EXPECT_EQ(linesOf("한글 줄\r\n"), (Lines{"한글 줄"}));
}

TEST(TextReader, ACrLfSplitAcrossBlocksIsOneLineEnd) {
  // One byte short of a block, so the CR ends the first block and the LF starts the second.
  std::string first(cFileText::kBlockSize - 1, 'x');
  EXPECT_EQ(linesOf(first + "\r\nnext\r\n"), (Lines{first, "next"}));
  std::string longLine(cFileText::kBlockSize * 2 + 17, 'y');
  EXPECT_EQ(linesOf(longLine + "\nz"), (Lines{longLine, "z"}));
}

TEST(TextReader, ControlBytesBecomeBlanksAndAreReportedOnce) {
  qoplat::testkit::MessageBoxRecorder boxes;
  TempFolder dir;
  // The literal is split because \x07b would be read as a single escape. Three control bytes, 07,
  // 01 and the tab, turn into blanks but raise one box.
  EXPECT_EQ(linesOf(std::string("a\x07" "b\n\x01\tc", 7), 0, &dir), (Lines{"a b", "  c"}));
  ASSERT_EQ(boxes.shown().size(), 1u);
  EXPECT_EQ(boxes.shown()[0].text.rfind("문자로 인식할 수 없는 Code가 포함되어 있습니다.", 0), 0u);
  boxes.clear();
  EXPECT_EQ(linesOf("a\tb\n", '\t'), (Lines{"a\tb"}));
  EXPECT_TRUE(boxes.shown().empty());
}

TEST(TextReader, RewindStartsAgain) {
  TempFolder dir;
  dir.write("t.txt", "one\ntwo\n");
  cFileText reader;
  ASSERT_TRUE(reader.openRead((dir / "t.txt").c_str()));
  cString line;
  ASSERT_TRUE(reader.getLine(line, 0));
  ASSERT_TRUE(reader.getLine(line, 0));
  EXPECT_FALSE(reader.getLine(line, 0));
  reader.rewind();
  ASSERT_TRUE(reader.getLine(line, 0));
  EXPECT_STREQ(line, "one");
}

}  // namespace
