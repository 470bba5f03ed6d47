// Our RTF files read by another word-processing program (pandoc), and its
// RTF files read by us: the text, the Korean characters and the styles
// pass both ways.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "outside/qote/rtf.h"
#include "platform/text/cp949.h"
#include "tests/support/pdf_text.h"
#include "tests/qote/rich_text_support.h"

namespace {

using qote::RichDocument;
using qotest::styleAt;

// Exchanges files with pandoc in a temporary directory: one test looks for the paragraphs of a
// written document in pandoc's HTML, the other reads the RTF pandoc makes from Markdown. The
// directory carries the process id, so runs side by side do not share files. Korean literals here
// are code page 949 bytes while pandoc works in UTF-8, so they are converted wherever they meet
// its input or output.
class OtherPrograms : public testing::Test {
 protected:
  void SetUp() override {
    if (qotest::commandOutput("command -v pandoc").empty()) GTEST_SKIP() << "pandoc is not installed";
    dir_ = std::filesystem::temp_directory_path() / ("qote_pandoc_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override {
    // gtest calls TearDown after a skipped SetUp too, with dir_ still empty; the error_code form
    // reports a failure here instead of throwing.
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }
  std::string path(const char* name) const { return (dir_ / name).string(); }
  static void write(const std::string& file, const std::string& bytes) {
    // The temporary stream closes at the end of the statement, so the bytes are in the file before
    // pandoc starts.
    std::ofstream(file, std::ios::binary) << bytes;
  }
  std::filesystem::path dir_;
};

TEST_F(OtherPrograms, PandocReadsOurTextAndStyles) {
  RichDocument doc;
  doc.paragraphs.clear();
  doc.paragraphs.emplace_back();
  auto put = [&](const std::string& text, uint16_t style) {
    doc.paragraphs.back().text += text;
    // Styles are kept per byte, not per character: "굵은 글자" is nine bytes and gets nine entries.
    doc.paragraphs.back().style.insert(doc.paragraphs.back().style.end(), text.size(), style);
  };
  uint16_t plain = qotest::styleOf(doc, "굴림", 20, 0);
  put("보통 글자 ", plain);
  put("굵은 글자", qotest::styleOf(doc, "굴림", 20, qote::kStyleBold));
  put(" 그리고 ", plain);
  put("기울인 글자", qotest::styleOf(doc, "굴림", 20, qote::kStyleItalic));
  doc.paragraphs.emplace_back();
  put("둘째 문단 {괄호}", plain);
  write(path("ours.rtf"), qote::writeRtf(doc));

  // Without --wrap=none pandoc may break a long paragraph over lines, and the search for it as one
  // string would fail.
  std::string html = qotest::commandOutput("pandoc --wrap=none -f rtf -t html " + path("ours.rtf"));
  EXPECT_NE(html.find(qoplat::cp949ToUtf8("<p>보통 글자 <strong>굵은 글자</strong> 그리고 <em>기울인 글자</em></p>")),
            std::string::npos)
      << html;
  EXPECT_NE(html.find(qoplat::cp949ToUtf8("<p>둘째 문단 {괄호}</p>")), std::string::npos) << html;
}

TEST_F(OtherPrograms, WeReadPandocsRtf) {
  write(path("in.md"), qoplat::cp949ToUtf8("# 제목\n\n한글 **굵게** *기울임* 보통\n\n둘째 문단\n"));
  // The -s option makes a whole file with its RTF header and font table; a bare fragment would
  // lack the opening that readRtf requires.
  std::string rtf = qotest::commandOutput("pandoc -s -f markdown -t rtf " + path("in.md"));
  RichDocument doc;
  ASSERT_TRUE(qote::readRtf(rtf, doc)) << rtf;
  EXPECT_EQ(doc.plainText(), "제목\r\n한글 굵게 기울임 보통\r\n둘째 문단");
  ASSERT_TRUE(styleAt(doc, "제목") && styleAt(doc, "굵게") && styleAt(doc, "기울임") && styleAt(doc, "보통"));
  EXPECT_EQ(styleAt(doc, "제목")->bits, qote::kStyleBold);
  EXPECT_EQ(styleAt(doc, "제목")->halfPoints, 36);
  EXPECT_EQ(styleAt(doc, "굵게")->bits, qote::kStyleBold);
  EXPECT_EQ(styleAt(doc, "기울임")->bits, qote::kStyleItalic);
  EXPECT_EQ(styleAt(doc, "보통")->bits, 0);
  EXPECT_EQ(doc.fonts[styleAt(doc, "보통")->font].face, "Helvetica");
  EXPECT_EQ(doc.paragraphs[1].format.spaceAfter, 180);
}

}  // namespace
