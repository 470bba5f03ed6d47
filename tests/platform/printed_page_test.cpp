// What a printed page shows when texts, fills and pictures overlap, read
// back from the PDF as pixels, and where its texts' letters stand.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "platform/gdi/dc_cairo.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/text.h"
#include "platform/print/printer_types.h"
#include "platform/testkit/temp_folder.h"
#include "tests/support/pdf_text.h"

using qoplat::testkit::TempFolder;
using qotest::commandOutput;
using qotest::popplerInstalled;

namespace {

// The page's printable area begins this many device units into the paper.
constexpr int kPaperOffsetUnits = 100;
// Pages are looked at 60 dots an inch: a tenth of the device's units.
constexpr int kPaperLookDpi = 60;

// A document of one page drawn by `draw`, written to `output`.
template <class Draw>
void printPageOfLayers(const std::string& output, Draw draw) {
  HDC dc = CreateDCA(nullptr, "PDF", output.c_str(), nullptr);
  ASSERT_TRUE(dc);
  DOCINFOA doc{sizeof(DOCINFOA), "page", output.c_str(), nullptr, 0};
  ASSERT_GT(StartDocA(dc, &doc), 0);
  StartPage(dc);
  draw(dc);
  EndPage(dc);
  EndDoc(dc);
  DeleteDC(dc);
}

void printedTextAt(HDC dc, int height, COLORREF color, int x, int y, const char* text) {
  HFONT font = CreateFontA(-height, 0, 0, 0, FW_NORMAL, 0, 0, 0, HANGUL_CHARSET, 0, 0, 0, 0, "굴림");
  HGDIOBJ old = SelectObject(dc, font);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, color);
  TextOutA(dc, x, y, text, static_cast<int>(std::strlen(text)));
  SelectObject(dc, old);
  DeleteObject(font);
}

void paperFill(HDC dc, RECT r, COLORREF color) {
  HBRUSH brush = CreateSolidBrush(color);
  FillRect(dc, &r, brush);
  DeleteObject(brush);
}

// The first page in grey levels (0 black, 255 white).
struct PrintedPixels {
  int width = 0, height = 0;
  std::vector<unsigned char> grey;

  // The darkest and lightest pixel within a rectangle of device units.
  std::pair<int, int> range(RECT r) const {
    int darkest = 255, lightest = 0;
    auto at = [](int units) { return (units + kPaperOffsetUnits) * kPaperLookDpi / 600; };
    for (int y = at(r.top); y < at(r.bottom) && y < height; ++y)
      for (int x = at(r.left); x < at(r.right) && x < width; ++x) {
        darkest = std::min<int>(darkest, grey[static_cast<size_t>(y) * width + x]);
        lightest = std::max<int>(lightest, grey[static_cast<size_t>(y) * width + x]);
      }
    return {darkest, lightest};
  }
};

// The first page as grey levels in `picture`.pgm, and as a PNG to look at
// beside the tests' program.
PrintedPixels printedPixels(const std::string& pdf, const std::string& picture, const std::string& name) {
  const std::string dpi = std::to_string(kPaperLookDpi);
  commandOutput("pdftoppm -gray -r " + dpi + " -f 1 -singlefile '" + pdf + "' '" + picture + "'");
  commandOutput("pdftoppm -png -r " + dpi + " -f 1 -singlefile '" + pdf + "' '" + std::string(QO_TEST_BINARY_DIR) + "/" +
                name + "'");
  std::ifstream in(picture + ".pgm", std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  PrintedPixels p;
  int maxValue = 0, read = 0;
  if (std::sscanf(bytes.c_str(), "P5 %d %d %d%n", &p.width, &p.height, &maxValue, &read) != 3) return p;
  p.grey.assign(bytes.begin() + read + 1, bytes.end());
  if (p.grey.size() < static_cast<size_t>(p.width) * p.height) p.width = p.height = 0;
  return p;
}

// The words pdftotext finds on the first page with their left and right
// ends in points, in reading order.
struct PrintedWord {
  std::string text;
  double left, right;
};

std::vector<PrintedWord> printedWords(const std::string& pdf) {
  std::string boxes = commandOutput("pdftotext -bbox -f 1 -l 1 '" + pdf + "' -");
  std::vector<PrintedWord> words;
  for (size_t at = boxes.find("<word "); at != std::string::npos; at = boxes.find("<word ", at + 1)) {
    PrintedWord w;
    double top = 0, bottom = 0;
    if (std::sscanf(boxes.c_str() + at, "<word xMin=\"%lf\" yMin=\"%lf\" xMax=\"%lf\" yMax=\"%lf\">", &w.left, &top,
                    &w.right, &bottom) != 4)
      continue;
    size_t from = boxes.find('>', at) + 1;
    w.text = boxes.substr(from, boxes.find('<', from) - from);
    words.push_back(w);
  }
  return words;
}

double paperPoints(int units) { return (units + kPaperOffsetUnits) * 72.0 / 600; }

}  // namespace

TEST(PrintedPage, WhatIsDrawnLaterLiesOverWhatIsDrawnBefore) {
  if (!popplerInstalled()) GTEST_SKIP() << "poppler-utils is not installed";
  TempFolder folder;
  const std::string output = folder / "layers.pdf";
  printPageOfLayers(output, [](HDC dc) {
    // White on the blank paper, then a text over it.
    paperFill(dc, RECT{0, 0, 4000, 3000}, RGB(255, 255, 255));
    printedTextAt(dc, 400, RGB(0, 0, 0), 200, 200, "가가가");
    // White over the right part of that text hides it.
    paperFill(dc, RECT{800, 100, 1400, 800}, RGB(255, 255, 255));
    // A white text on a black box shows.
    paperFill(dc, RECT{2000, 200, 3600, 800}, RGB(0, 0, 0));
    printedTextAt(dc, 400, RGB(255, 255, 255), 2100, 250, "가가");
    // A black text under a box drawn after it does not.
    printedTextAt(dc, 400, RGB(0, 0, 0), 200, 1200, "가가");
    paperFill(dc, RECT{100, 1100, 1100, 1800}, RGB(128, 128, 128));
    // Shapes drawn with cairo directly, then white over half of them.
    cairo_t* cr = qoBeginDcCairo(dc);
    ASSERT_TRUE(cr);
    cairo_rectangle(cr, 2000, 1200, 1600, 600);
    cairo_fill(cr);
    qoEndDcCairo(dc, cr);
    paperFill(dc, RECT{2800, 1100, 3700, 1900}, RGB(255, 255, 255));
  });
  PrintedPixels page = printedPixels(output, folder.path() + "/layers", "printed_layers");
  ASSERT_GT(page.width, 0);
  EXPECT_LT(page.range(RECT{200, 200, 780, 700}).first, 100) << "the text left of the white";
  EXPECT_EQ(page.range(RECT{810, 110, 1390, 790}).first, 255) << "the text under the white";
  EXPECT_GT(page.range(RECT{2100, 250, 3500, 700}).second, 200) << "the white text on the box";
  const std::pair<int, int> grey = page.range(RECT{110, 1110, 1090, 1790});
  EXPECT_GT(grey.first, 100) << "the text under the grey box";
  EXPECT_LT(grey.second, 160) << "the text under the grey box";
  EXPECT_LT(page.range(RECT{2010, 1210, 2790, 1790}).second, 50) << "cairo's box";
  EXPECT_EQ(page.range(RECT{2810, 1110, 3690, 1890}).first, 255) << "cairo's box under the white";
}

// Letters follow one another at their outlines' own advances, which grow
// with the size exactly: twice the size, twice the width. The caller's own
// spacing (ExtTextOut's dx) places each letter where it says.
TEST(PrintedPage, LettersStandAtTheirOwnAdvancesOrWhereTheCallerSpacedThem) {
  if (!popplerInstalled()) GTEST_SKIP() << "poppler-utils is not installed";
  TempFolder folder;
  const std::string output = folder / "advances.pdf";
  const std::string letters = "Illustrate billing lists of filled tills";
  printPageOfLayers(output, [&](HDC dc) {
    printedTextAt(dc, 100, RGB(0, 0, 0), 300, 300, letters.c_str());
    printedTextAt(dc, 200, RGB(0, 0, 0), 300, 600, letters.c_str());
    HFONT font = CreateFontA(-100, 0, 0, 0, FW_NORMAL, 0, 0, 0, HANGUL_CHARSET, 0, 0, 0, 0, "굴림");
    HGDIOBJ old = SelectObject(dc, font);
    const INT spacing[] = {250, 250, 250, 250};
    ExtTextOutA(dc, 300, 1200, 0, nullptr, "lWlW", 4, spacing);
    SelectObject(dc, old);
    DeleteObject(font);
  });
  std::vector<PrintedWord> words = printedWords(output);
  ASSERT_EQ(words.size(), 2 * 6 + 4u) << commandOutput("pdftotext -bbox '" + output + "' -");
  // The first word of each line starts where the text was set.
  EXPECT_NEAR(words[0].left, paperPoints(300), 0.01);
  EXPECT_NEAR(words[6].left, paperPoints(300), 0.01);
  for (int w = 0; w < 6; ++w) {
    SCOPED_TRACE(words[w].text);
    EXPECT_EQ(words[w].text, words[w + 6].text);
    EXPECT_NEAR(words[w + 6].left - paperPoints(300), 2 * (words[w].left - paperPoints(300)), 0.02);
    EXPECT_NEAR(words[w + 6].right - paperPoints(300), 2 * (words[w].right - paperPoints(300)), 0.02);
  }
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(words[12 + i].left, paperPoints(300 + 250 * i), 0.01) << words[12 + i].text;
}
