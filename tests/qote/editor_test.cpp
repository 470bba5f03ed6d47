// The editor's own operations without its window: finding text (never
// inside a Korean character), undoing looks and paragraph formats, and
// plain-text positions.
#include <gtest/gtest.h>

#include "outside/qote/editor.h"
#include "tests/qote/rich_text_support.h"

namespace {

TEST(Editor, FindsTextOnCharacterBoundariesAndWrapsRound) {
  qote::Editor e;
  e.load("{\\rtf1 \\u44032\\'3f\\u45208\\'3f Abc\\par abc \\u44032\\'3f}");  // "가나 Abc" / "abc 가"
  ASSERT_EQ(e.doc().plainText(), "가나 Abc\r\nabc 가");
  // "나" is B3AA; the bytes "B0A1 B3AA" of "가나" hold "A1B3" across the
  // characters, which is no "character" of the text.
  EXPECT_FALSE(e.find("\xA1\xB3", true));
  EXPECT_TRUE(e.find("abc", true));
  EXPECT_EQ(e.selectionStart(), (qote::Position{1, 0}));
  EXPECT_TRUE(e.find("abc", false));  // on from there, round to the first line
  EXPECT_EQ(e.selectionStart(), (qote::Position{0, 5}));
  EXPECT_TRUE(e.find("가", true));
  EXPECT_EQ(e.selectionStart(), (qote::Position{1, 4}));
  EXPECT_EQ(e.selectedText(), "가");
}

TEST(Editor, LooksAndFormatsAreUndoneStepByStep) {
  qote::Editor e;
  e.load("{\\rtf1 one two\\par three}");
  e.setCaret({0, 4});
  e.setCaret({0, 7}, true);
  ASSERT_TRUE(e.setStyleBit(qote::kStyleBold, true));
  ASSERT_TRUE(e.setAlign(qote::Align::kCenter));
  ASSERT_TRUE(e.setLeftIndent(720));
  EXPECT_EQ(qotest::styleAt(e.doc(), "two")->bits, qote::kStyleBold);
  EXPECT_EQ(e.doc().paragraphs[0].format.leftIndent, 720);
  ASSERT_TRUE(e.undo());
  EXPECT_EQ(e.doc().paragraphs[0].format.leftIndent, 0);
  EXPECT_EQ(e.doc().paragraphs[0].format.align, qote::Align::kCenter);
  ASSERT_TRUE(e.undo());
  EXPECT_EQ(e.doc().paragraphs[0].format.align, qote::Align::kLeft);
  ASSERT_TRUE(e.undo());
  EXPECT_EQ(qotest::styleAt(e.doc(), "two")->bits, 0);
  EXPECT_EQ(e.doc().plainText(), "one two\r\nthree");
  EXPECT_FALSE(e.undo());
}

TEST(Editor, PlainTextPositionsCountParagraphEndsAsTwo) {
  qote::Editor e;
  e.load("{\\rtf1 ab\\par \\u44032\\'3f c}");
  struct Case {
    qote::Position at;
    size_t abs;
  } cases[] = {{{0, 0}, 0}, {{0, 2}, 2}, {{1, 0}, 4}, {{1, 2}, 6}, {{1, 4}, 8}};
  for (const Case& c : cases) {
    EXPECT_EQ(e.absoluteOf(c.at), c.abs);
    EXPECT_EQ(e.positionOfAbsolute(c.abs), c.at);
  }
  // Past the end is the end; inside a Korean character its start.
  EXPECT_EQ(e.positionOfAbsolute(99), (qote::Position{1, 4}));
  EXPECT_EQ(e.positionOfAbsolute(5), (qote::Position{1, 0}));
}

}  // namespace
