// RTF as the editor writes and reads it: our own files read back as they
// were written, files in the forms other writers use read for their text,
// styles and paragraphs, and damaged files read as far as they go.
#include <gtest/gtest.h>

#include <string>

#include "outside/qote/rtf.h"
#include "tests/qote/rich_text_support.h"

namespace {

using qote::Align;
using qote::RichDocument;
using qotest::seen;
using qotest::styleAt;
using qotest::styleOf;

// Exercises writeRtf and readRtf on strings in memory. The sample document is written, read and
// written again, so a loss on either side shows as a difference; the remaining tests mostly feed
// hand-made RTF to the reader and check its text, styles or formats. Documents are compared
// through seen, which resolves font and style indexes, so the tables may be ordered differently as
// long as each byte looks the same.
RichDocument sampleDocument() {
  RichDocument doc;
  doc.paragraphs.clear();
  auto add = [&](qote::ParaFormat format) {
    doc.paragraphs.emplace_back();
    doc.paragraphs.back().format = format;
  };
  // Appends to the last paragraph, so add must have run first. One style entry goes in per byte:
  // "제목 Title" is ten bytes and gets ten entries.
  auto put = [&](const std::string& text, uint16_t style) {
    qote::Paragraph& para = doc.paragraphs.back();
    para.text += text;
    para.style.insert(para.style.end(), text.size(), style);
  };
  qote::ParaFormat title;
  title.align = Align::kCenter;
  title.spaceAfter = 240;
  add(title);
  put("제목 Title", styleOf(doc, "바탕", 32, qote::kStyleBold, 0x0000FF));

  qote::ParaFormat list;
  list.leftIndent = 720;
  // A hanging indent, in twips: the first line starts at 720 - 360 = 360, the following ones at
  // 720.
  list.firstIndent = -360;
  list.tabs = {1440, 2880};
  add(list);
  uint16_t plain = styleOf(doc, "굴림", 20, 0);
  put("이름\t", plain);
  put("홍길동", styleOf(doc, "굴림", 20, qote::kStyleItalic | qote::kStyleUnderline, qote::kAutoColor, 0x00FFFF));
  put("\t끝", plain);

  qote::ParaFormat right;
  right.align = Align::kRight;
  right.rightIndent = 360;
  right.lineSpacing = 360;
  add(right);
  put(std::string("Line one") + qote::kLineBreakChar + "둘째 줄 {brace} \\back", styleOf(doc, "Courier New", 18, qote::kStyleStrike));

  // A paragraph with neither text nor styles must also survive the round trip.
  add(qote::ParaFormat());

  qote::ParaFormat justified;
  justified.align = Align::kJustify;
  justified.spaceBefore = 120;
  add(justified);
  // The length 11 is given because the data holds a zero byte, at which a plain literal would end.
  // The bytes are no complete PNG, so they must pass through undecoded.
  doc.pictures.push_back({qote::Picture::Kind::kPng, std::string("\x89PNG\r\n\x1a\n\0\x01\xff", 11), 1500, 750});
  // A copy, so that setting the picture leaves the plain style alone. The picture is tied to the
  // text by this style's index 0 into pictures, carried by the one placeholder character.
  qote::CharStyle pictureStyle = doc.styles[plain];
  pictureStyle.picture = 0;
  put(std::string(1, qote::kPictureChar), doc.styleIndex(pictureStyle));
  put(" 뒤", plain);
  return doc;
}

TEST(Rtf, OurOwnFileReadsBackAsWritten) {
  RichDocument doc = sampleDocument();
  std::string rtf = qote::writeRtf(doc);
  RichDocument back;
  ASSERT_TRUE(qote::readRtf(rtf, back));
  EXPECT_EQ(seen(back), seen(doc));
  // seen leaves pictures out, so they are compared separately.
  ASSERT_EQ(back.pictures.size(), 1u);
  EXPECT_EQ(back.pictures[0], doc.pictures[0]);
  // Written twice it is the same file.
  EXPECT_EQ(qote::writeRtf(back), rtf);
}

TEST(Rtf, KoreanIsWrittenAsUnicode) {
  RichDocument doc;
  doc.append("한", 0);
  std::string rtf = qote::writeRtf(doc);
  EXPECT_NE(rtf.find("\\ansicpg949"), std::string::npos);
  EXPECT_NE(rtf.find("\\uc1"), std::string::npos);
  // U+D55C, then one replacement for a reader without Unicode.
  EXPECT_NE(rtf.find("\\u-10916\\'3f"), std::string::npos) << rtf;
}

struct TextCase {
  const char* name;
  const char* rtf;
  const char* text;
};

class RtfText : public testing::TestWithParam<TextCase> {};

// The reader must report success for the damaged cases too, such as a file cut off inside a group.
TEST_P(RtfText, ReadsTheText) {
  RichDocument doc;
  ASSERT_TRUE(qote::readRtf(GetParam().rtf, doc));
  EXPECT_EQ(doc.plainText(), GetParam().text);
}

const TextCase kTextCases[] = {
    {"CodePageBytes", "{\\rtf1\\ansi\\ansicpg949{\\fonttbl{\\f0\\fcharset129 Gulim;}}\\f0 \\'c7\\'d1\\'b1\\'db}", "한글"},
    {"KoreanFontInWesternFile", "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}{\\f1\\fcharset129 Batang;}}\\f1 \\'c7\\'d1}", "한"},
    {"UnicodeWithFallback", "{\\rtf1\\ansi\\uc1 \\u54620?\\u44544?}", "한글"},
    {"UnicodeWithoutFallback", "{\\rtf1\\ansi\\uc0 \\u54620\\u44544 x}", "한글x"},
    {"NegativeUnicode", "{\\rtf1\\uc2 \\u-10916\\'c7\\'d1}", "한"},
    {"WesternQuotes", "{\\rtf1\\ansi \\ldblquote a\\rdblquote  \\'93b\\'94}", "“a” “b”"},
    {"UnknownDestinationsSkipped", "{\\rtf1 a{\\*\\unknown hidden}b{\\info{\\title t}}c{\\stylesheet{\\s0 Normal;}}d}", "abcd"},
    {"ParagraphsLinesTabs", "{\\rtf1 one\\par two\\line three\\tab four\\par}", "one\r\ntwo\r\nthree\tfour"},
    {"FieldResultOnly", "{\\rtf1 {\\field{\\*\\fldinst HYPERLINK \"x\"}{\\fldrslt link}}}", "link"},
    {"EscapedSymbols", "{\\rtf1 \\{a\\}\\\\b\\~c}", "{a}\\b c"},
    {"TruncatedFile", "{\\rtf1 abc{\\b de", "abcde"},
    {"TextAfterTheEnd", "{\\rtf1 a}trailing", "a"},
    {"LoneLeadByte", "{\\rtf1\\ansicpg949 \\'c7}", "?"},
    {"BinaryPictureData", "{\\rtf1 a{\\pict\\pngblip\\bin3 {}x}b}", "ab"},
    {"UnicodeGroupOfOldWriters", "{\\rtf1 {\\upr{ansi}{\\*\\ud{\\u54620?}}}}", "한"},
};

// The name becomes part of the gtest test name, so it must be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Cases, RtfText, testing::ValuesIn(kTextCases),
                         [](const testing::TestParamInfo<TextCase>& info) { return std::string(info.param.name); });

TEST(Rtf, ReadsCharacterStyles) {
  RichDocument doc;
  // One space after a control word only ends it, so the doubled spaces leave one in the text.
  // styleAt takes the first match, so short needles such as "u" and "s" must not occur earlier.
  ASSERT_TRUE(qote::readRtf(
      "{\\rtf1{\\fonttbl{\\f0 Arial;}{\\f1\\fcharset129 \\'b1\\'bc\\'b8\\'b2;}}{\\colortbl;\\red255\\green0\\blue0;"
      "\\red0\\green128\\blue0;}\\b bold\\b0  \\i it\\i0  \\ul u\\ulnone  \\strike s\\strike0  \\cf1 red\\cf0  "
      "\\highlight2 green\\highlight0  \\fs40 big\\plain  {\\f1 kor} back}",
      doc));
  ASSERT_TRUE(styleAt(doc, "bold") && styleAt(doc, "big") && styleAt(doc, "back"));
  EXPECT_EQ(styleAt(doc, "bold")->bits, qote::kStyleBold);
  EXPECT_EQ(styleAt(doc, "it")->bits, qote::kStyleItalic);
  EXPECT_EQ(styleAt(doc, "u")->bits, qote::kStyleUnderline);
  EXPECT_EQ(styleAt(doc, "s")->bits, qote::kStyleStrike);
  // Red sits in the low byte, so \red255 reads as 0x0000FF. The empty first entry of the colour
  // table is index 0, which makes red \cf1.
  EXPECT_EQ(styleAt(doc, "red")->color, 0x0000FFu);
  EXPECT_EQ(styleAt(doc, "green")->background, 0x008000u);
  EXPECT_EQ(styleAt(doc, "big")->halfPoints, 40);
  // \plain returns to RTF's default of 24 half-points, which is 12 points.
  EXPECT_EQ(styleAt(doc, "back")->halfPoints, 24);
  EXPECT_EQ(doc.fonts[styleAt(doc, "kor")->font].face, "굴림");
  EXPECT_EQ(doc.fonts[styleAt(doc, "back")->font].face, "Arial");
}

TEST(Rtf, ReadsParagraphFormats) {
  RichDocument doc;
  ASSERT_TRUE(qote::readRtf(
      "{\\rtf1\\pard\\qc\\li720\\ri360\\fi-360\\sb120\\sa240\\sl-300\\tx1440\\tx2880 centered\\par\\pard\\qr right\\par "
      "\\pard last}",
      doc));
  ASSERT_EQ(doc.paragraphs.size(), 3u);
  qote::ParaFormat first;
  first.align = Align::kCenter;
  first.leftIndent = 720;
  first.rightIndent = 360;
  first.firstIndent = -360;
  first.spaceBefore = 120;
  first.spaceAfter = 240;
  first.lineSpacing = -300;
  first.tabs = {1440, 2880};
  EXPECT_EQ(doc.paragraphs[0].format, first);
  EXPECT_EQ(doc.paragraphs[1].format.align, Align::kRight);
  // \pard clears the format carried over from the paragraph before, here the right alignment.
  EXPECT_EQ(doc.paragraphs[2].format, qote::ParaFormat());
}

TEST(Rtf, NoRtfIsRefusedAndPlainTextReadsAsLines) {
  RichDocument doc;
  EXPECT_FALSE(qote::readRtf("plain words", doc));
  qote::readPlainText("첫 줄\r\n둘째\nthree\rfour", doc);
  // CR LF, LF and a lone CR each end one line, so three breaks give four paragraphs.
  ASSERT_EQ(doc.paragraphs.size(), 4u);
  EXPECT_EQ(doc.plainText(), "첫 줄\r\n둘째\r\nthree\r\nfour");
}

TEST(Rtf, HostileNestingAndNumbersStayBounded) {
  // A reader that recursed for each brace could run out of stack here, and the 20-digit size does
  // not fit in 64 bits. Only the first letter is checked, since the text kept beyond the deep
  // nesting is left open.
  std::string deep = "{\\rtf1 a" + std::string(200000, '{') + "b\\fs99999999999999999999 c" + std::string(100, '}');
  RichDocument doc;
  ASSERT_TRUE(qote::readRtf(deep, doc));
  EXPECT_EQ(doc.plainText().substr(0, 1), "a");
  std::string tabs = "{\\rtf1\\pard";
  for (int i = 1; i < 5000; ++i) tabs += "\\tx" + std::to_string(i * 10);
  ASSERT_TRUE(qote::readRtf(tabs + " x}", doc));
  // The loop asks for 4999 tab stops; at most 64 may be kept.
  EXPECT_LE(doc.paragraphs[0].format.tabs.size(), 64u);
}

}  // namespace
