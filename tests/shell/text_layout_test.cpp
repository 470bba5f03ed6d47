/*
 * Checks how text is broken into lines, measured and drawn, using a real font on an in-memory
 * canvas. Expected widths and line heights are measured from the same device context at run time,
 * so no pixel width of a character is written down. The break tests compare the lines as strings,
 * while the drawing tests look at the returned position and at the rows that received ink. Since
 * widths depend on the selected font, the fixture keeps it selected in the canvas throughout a
 * test.
 */
#include "shell/text_layout.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/gdi/text.h"
#include "shell/text_draw.h"
#include "tests/shell/pixel_map.h"

namespace {

// A canvas with the 9-point UI face selected.
class TextLayout : public testing::Test {
 protected:
  TextLayout() : canvas(200, 120, RGB(255, 255, 255)) {
    LOGFONTA lf{};
    // A negative height asks for the character height without internal leading. 12 pixels are 9
    // points at 96 dpi: 9 * 96 / 72 = 12.
    lf.lfHeight = -12;
    lf.lfWeight = FW_NORMAL;
    lf.lfCharSet = HANGUL_CHARSET;
    std::strcpy(lf.lfFaceName, "굴림");
    font = CreateFontIndirectA(&lf);
    old = SelectObject(canvas.dc, font);
  }
  ~TextLayout() override {
    // The old font goes back first, because a font must not be deleted while it is selected into a
    // device context.
    SelectObject(canvas.dc, old);
    DeleteObject(font);
  }
  int width(const char* text) {
    SIZE size{};
    GetTextExtentPoint32A(canvas.dc, text, static_cast<int>(std::strlen(text)), &size);
    return size.cx;
  }
  std::vector<std::string> lines(const char* text, int w) {
    std::vector<std::string> out;
    // A line is a start pointer and a length within the caller's text, with no terminator at its
    // end, so each string is built from both.
    for (const cTextLine& line : layoutTextLines(canvas.dc, text, w)) out.emplace_back(line.start, line.length);
    return out;
  }

  qotest::PixelCanvas canvas;
  HFONT font;
  HGDIOBJ old;
};

using Lines = std::vector<std::string>;

TEST_F(TextLayout, BreaksBetweenWordsAndSkipsTheBlanksAtAWidthBreak) {
  int room = width("one two");
  EXPECT_EQ(lines("one two three", room), (Lines{"one two", "three"}));
  // All three blanks at the break vanish: they neither end the first line nor begin the second.
  EXPECT_EQ(lines("one two   three", room), (Lines{"one two", "three"}));
  // A text that fits stays one line.
  EXPECT_EQ(lines("one two", room), (Lines{"one two"}));
}

TEST_F(TextLayout, KoreanTextBreaksBetweenAnyTwoCharacters) {
  int two = width("가나");
  EXPECT_EQ(lines("가나다라마", two), (Lines{"가나", "다라", "마"}));
  // Five spare pixels are too few for another character, so the breaks stay where they were.
  EXPECT_EQ(lines("가나다라마", two + 5), (Lines{"가나", "다라", "마"}));
}

TEST_F(TextLayout, CarriageReturnsEndLines) {
  // Wide enough that none of these texts breaks by width, so each break comes from a carriage
  // return.
  const int wide = 190;
  EXPECT_EQ(lines("ab\r\ncd", wide), (Lines{"ab", "cd"}));
  // A line feed belongs to the carriage return before it, but a second carriage return ends a line
  // of its own, which gives the empty line in the middle.
  EXPECT_EQ(lines("ab\r\rcd", wide), (Lines{"ab", "", "cd"}));
  EXPECT_EQ(lines("ab\rcd", wide), (Lines{"ab", "cd"}));
}

TEST_F(TextLayout, AWordWiderThanTheRoomShowsWhatFitsAndNeverLessThanOneCharacter) {
  int three = width("abc");
  EXPECT_EQ(lines("abcdefgh", three), (Lines{"abc", "def", "gh"}));
  // One pixel holds no character, yet each line still takes one. Otherwise the layout would make
  // no progress.
  EXPECT_EQ(lines("abc", 1), (Lines{"a", "b", "c"}));
  EXPECT_EQ(lines("한글", 1), (Lines{"한", "글"}));
}

TEST_F(TextLayout, LinesNeverEndInHalfADoubleByteCharacter) {
  const char* text = "a가b나cd다라마e";
  // Runs from one pixel, where each character is alone on its line, to one pixel more than the
  // whole text needs, where there is no break.
  for (int w = 1; w < width(text) + 2; ++w) {
    const char* at = text;
    for (const cTextLine& line : layoutTextLines(canvas.dc, text, w)) {
      // Each line starts where a character starts: walk there from the last.
      while (at < line.start) at += charBytes(at);
      // The walk goes in whole characters. If a line began on the second byte of one, at would
      // step past line.start and the two would differ.
      ASSERT_EQ(at, line.start) << "width " << w;
      const char* end = line.start;
      while (end < line.start + line.length) end += charBytes(end);
      ASSERT_EQ(end, line.start + line.length) << "width " << w;
    }
  }
  // A lead byte with nothing after it is one byte of its own.
  EXPECT_EQ(lines("ab\xB0", 190), (Lines{"ab\xB0"}));
}

TEST_F(TextLayout, MeasuresTheWidestLineAndTheBlock) {
  int lineHeight = textLineHeight(canvas.dc);
  uint64_t empty = qoDrawTextGetSize(canvas.dc, "", 0, 0, 100, 100, 0);
  EXPECT_EQ(drawnTextWidth(empty), 0);
  // An empty text still takes the height of one line, though its width is 0. Without a device
  // context the whole result is 0.
  EXPECT_EQ(drawnTextHeight(empty), lineHeight);
  EXPECT_EQ(qoDrawTextGetSize(nullptr, "x", 0, 0, 100, 100, 0), 0u);
  uint64_t block = qoDrawTextGetSize(canvas.dc, "ab\r\nabcd\r\nabc", 0, 0, 190, 100, 0);
  // The middle line is the widest, so neither the first nor the last line can be what gives the
  // width.
  EXPECT_EQ(drawnTextWidth(block), width("abcd"));
  EXPECT_EQ(drawnTextHeight(block), 3 * lineHeight);
}

TEST_F(TextLayout, DrawsEachLineInItsOwnBandAndPlacesTheBlock) {
  int lineHeight = textLineHeight(canvas.dc);
  SetBkMode(canvas.dc, TRANSPARENT);
  int two = width("가나");
  // The right edge leaves room for just two characters, so the five make three lines. The result
  // packs the left position into the low word and the top into the high word.
  DWORD first = qoDrawText(canvas.dc, "가나다라마", 10, 5, 10 + two, 115, 0);
  EXPECT_EQ(LOWORD(first), 10);
  EXPECT_EQ(HIWORD(first), 5);
  std::vector<int> rows = canvas.inkedRows(RGB(255, 255, 255));
  ASSERT_FALSE(rows.empty());
  EXPECT_GE(rows.front(), 5);
  EXPECT_LT(rows.back(), 5 + 3 * lineHeight);
  // Every line has ink: three bands.
  for (int band = 0; band < 3; ++band) {
    bool inked = false;
    // Band n covers rows 5 + n * lineHeight up to, but not including, the start of the next band,
    // so a row counts for one line only.
    for (int y : rows) inked |= y >= 5 + band * lineHeight && y < 5 + (band + 1) * lineHeight;
    EXPECT_TRUE(inked) << "line " << band;
  }
}

TEST_F(TextLayout, PlacesSingleLinesAndBlocksByTheFlags) {
  int lineHeight = textLineHeight(canvas.dc);
  // The area is 100 by 60 from the origin, so right means 100 - w and bottom 60 - lineHeight. The
  // last two cases leave out DT_SINGLELINE: here vertical placement works for a block too, whereas
  // the DrawText of Windows needs that flag for it.
  int w = width("ab");
  struct Case {
    UINT flags;
    int x, y;
  } cases[] = {
      {DT_SINGLELINE, 0, 0},
      {DT_SINGLELINE | DT_RIGHT, 100 - w, 0},
      {DT_SINGLELINE | DT_CENTER, (100 - w) / 2, 0},
      {DT_SINGLELINE | DT_BOTTOM, 0, 60 - lineHeight},
      {DT_SINGLELINE | DT_VCENTER, 0, (60 - lineHeight) / 2},
      {DT_BOTTOM | DT_RIGHT, 100 - w, 60 - lineHeight},
      {DT_VCENTER | DT_CENTER, (100 - w) / 2, (60 - lineHeight) / 2},
  };
  for (const Case& c : cases) {
    DWORD at = qoDrawText(canvas.dc, "ab", 0, 0, 100, 60, c.flags);
    EXPECT_EQ(static_cast<int>(LOWORD(at)), c.x) << std::hex << c.flags;
    EXPECT_EQ(static_cast<int>(HIWORD(at)), c.y) << std::hex << c.flags;
  }
  EXPECT_EQ(qoDrawText(nullptr, "ab", 0, 0, 100, 60, 0), 0u);
}

TEST_F(TextLayout, ClipsOnlyALineThatPassesTheBottom) {
  int lineHeight = textLineHeight(canvas.dc);
  SetBkMode(canvas.dc, TRANSPARENT);
  // One and a half lines of room: the second line is cut at the bottom.
  int bottom = 20 + lineHeight + lineHeight / 2;
  qoDrawText(canvas.dc, "가\r\n가", 0, 20, 100, bottom, 0);
  // bottom is exclusive: the last inked row must be above it, although the second line would reach
  // half a line further.
  EXPECT_LT(canvas.inkedRows(RGB(255, 255, 255)).back(), bottom);
  // Without clipping it is drawn whole.
  qotest::PixelCanvas free(200, 120, RGB(255, 255, 255));
  // A new device context has its own selection, so the font must be selected here too. It is taken
  // out again at the end, before the fixture deletes it.
  HGDIOBJ oldFont = SelectObject(free.dc, font);
  SetBkMode(free.dc, TRANSPARENT);
  qoDrawText(free.dc, "가\r\n가", 0, 20, 100, bottom, DT_NOCLIP);
  EXPECT_GE(free.inkedRows(RGB(255, 255, 255)).back(), bottom);
  SelectObject(free.dc, oldFont);
}

}  // namespace
