// Rich text and charts on report pages: long-text fields of every stored
// kind (rich text, plain text, a linked file) and rich-text objects drawn
// through the rich-text painter, and charts drawn from their stored block
// or from the chart their design object holds, each band instance with a
// chart of its own. The page is written as a PNG.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "controls/chart_library.h"
#include "core/error_state.h"
#include "core/value_arrays.h"
#include "core/value_type.h"
#include "forms/report_header.h"
#include "forms/report_page_paint.h"
#include "forms/report_pages.h"
#include "forms/user_item.h"
#include "platform/testkit/temp_folder.h"
#include "services/app_info.h"
#include "storage/records/table_records.h"
#include "storage/tables/blob_values.h"
#include "storage/tables/field.h"
#include "storage/tables/field_values.h"
#include "storage/tables/table.h"
#include "storage/tables/table_name.h"
#include "tests/forms/form_table_fixture.h"
#include "tests/support/error_text.h"
#include "tests/support/memory_canvas.h"

namespace {

constexpr COLORREF kBarColour = RGB(200, 30, 30);
constexpr COLORREF kRedText = RGB(255, 0, 0);
constexpr COLORREF kBlueText = RGB(0, 0, 255);

void putLE(std::string& out, uint32_t v, int size) {
  for (int i = 0; i < size; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

void putChartText(std::string& out, const std::string& text) {
  putLE(out, static_cast<uint32_t>(text.size()), 2);
  out += text;
}

// The chart library's stored block of a bar chart of one series in one
// colour, without legend or frame.
std::string barChartBlock(const std::vector<int32_t>& values) {
  std::string b = "QOCH";
  putLE(b, 1, 2);  // version
  putLE(b, 0, 2);  // bar
  putLE(b, 0, 4);  // no legend, grid, labels or frame
  for (COLORREF c : {RGB(255, 255, 255), RGB(255, 255, 255), RGB(0, 0, 0), RGB(96, 96, 96)}) putLE(b, c, 4);
  putLE(b, 1, 2);
  putLE(b, kBarColour, 4);
  for (const char* title : {"", "", ""}) putChartText(b, title);
  putLE(b, static_cast<uint32_t>(values.size()), 4);
  for (int32_t v : values) putLE(b, static_cast<uint32_t>(v), 4);
  putLE(b, 0, 2);  // labels
  putLE(b, 0, 2);  // legends
  return b;
}

std::string rtf(const char* colour, const char* words) {
  return std::string("{\\rtf1\\ansi{\\colortbl;") + colour + "}\\cf1\\b\\fs40 " + words + "\\par}";
}

class ReportPageObjects : public testing::Test {
 protected:
  void SetUp() override {
    qoErrorClear();
    qoApp()->setTempDir((folder.path() + "/").c_str());
    layout.kind = REPORTKIND_BANDED;
    layout.lastBand = REPORTBAND_LAST_BANDED;
    for (int b = 0; b <= REPORTBAND_LAST_BANDED; ++b) layout.setBand(b, newEmptyReportBand(b == REPORTBAND_DATA));
    for (int s = 0; s < SUBBAND_COUNT; ++s) layout.subBand(s)->rect.bottom = 0;
    layout.setBandName();
  }
  void TearDown() override { qoErrorClear(); }

  // A table of one long-text field, one record per stored blob (kind, bytes).
  void makeNotes(const std::vector<std::pair<uint16_t, std::string>>& blobs) {
    cFldList list;
    formtest::addTableField(list, "MEMO", TYPE_TEXT);
    ASSERT_TRUE(formtest::createOpenTable(list, folder / "notes.yb", table)) << message();
    std::vector<char> buffer(static_cast<size_t>(table.recSize()));
    for (const auto& [kind, bytes] : blobs) {
      table.records().recNew(buffer.data());
      int32_t offset = table.blobs().blobNew(kind, bytes.data(), static_cast<int32_t>(bytes.size()));
      ASSERT_GT(offset, 0) << message();
      ASSERT_TRUE(table.values().fldSetValueNoTrigger(buffer.data(), 0, &offset));
      uint32_t flags = 0;
      ASSERT_TRUE(table.records().recAppend(buffer.data(), 1, 0, nullptr, &flags)) << message();
    }
  }

  cUserItem* detailObject(uint16_t kind, RECT r) {
    cUserItem* item = new cUserItem;
    item->kind = kind;
    item->rect = r;
    layout.subBand(SUBBAND_DETAIL)->appendChild(item);
    return item;
  }

  // The detail rows of the given height laid out on a page of 400 and the
  // first page composed.
  cUserItem* firstPage(int detailHeight) {
    layout.subBand(SUBBAND_DETAIL)->rect.bottom = detailHeight;
    pages.layout(layout, &table, 400);
    return pages.composePage(layout, &table, 0, 0, 0, 400);
  }

  qoplat::testkit::TempFolder folder;
  cReportHeader layout;
  cTable table;
  cReportPages pages{(folder / "objects.RF").c_str(), nullptr};
};

// Each record's long text on its row: stored rich text in its colour, a
// plain text and a linked file's rich text, all through the rich-text
// painter; a rich-text object beside them shows its stored text.
TEST_F(ReportPageObjects, LongTextsAndRichTextObjectsAreDrawnAsRichText) {
  {
    std::ofstream linked(folder / "linked.rtf", std::ios::binary);
    linked << rtf("\\red0\\green0\\blue255;", "Linked blue");
  }
  makeNotes({{5, rtf("\\red255\\green0\\blue0;", "Stored red")}, {0, "그냥 글자"}, {2, "linked.rtf"}});
  cUserItem* memo = detailObject(ITEM_FIELD, {0, 0, 220, 38});
  memo->source = "MEMO";
  cUserItem* word = detailObject(ITEM_WORD, {230, 0, 400, 38});
  word->contentState = CONTENT_RICHTEXT;
  const std::string fixed = rtf("\\red0\\green0\\blue255;", "Fixed");
  word->richText.copyIn(fixed.data(), static_cast<int>(fixed.size()));
  cUserItem* page = firstPage(40);
  ASSERT_NE(page, nullptr);
  ASSERT_EQ(page->childCount(), 3);
  for (int row = 0; row < 3; ++row) {
    const cUserItem& field = *page->child(row)->child(0);
    EXPECT_EQ(field.contentState, CONTENT_RICHTEXT) << row;
    EXPECT_GT(field.richText.size(), 0) << row;
  }

  qotest::MemoryCanvas canvas(420, 130);
  EXPECT_EQ(paintReportPage(canvas.dc(), *page, &table, ITEMDRAW_PRINT), 6);
  EXPECT_TRUE(canvas.writePng(std::string(QO_TEST_BINARY_DIR) + "/report_page_rich_text.png"));
  EXPECT_GT(canvas.count(kRedText, {0, 0, 220, 38}), 100) << "the stored rich text in its colour";
  EXPECT_GT(canvas.count(RGB(0, 0, 0), {0, 40, 220, 78}), 50) << "the plain text";
  EXPECT_GT(canvas.count(kBlueText, {0, 80, 220, 118}), 100) << "the linked file's text";
  for (int row = 0; row < 3; ++row) {
    EXPECT_GT(canvas.count(kBlueText, {230, 40 * row, 400, 40 * row + 38}), 50) << "the rich-text object, row " << row;
  }
}

// A chart object drawn from its stored block on every row; one whose
// design object holds a chart fed with other values draws those, and every
// band instance keeps a chart of its own.
TEST_F(ReportPageObjects, ChartsAreDrawnFromTheirBlockOrTheChartTheirObjectHolds) {
  makeNotes({{0, "a"}, {0, "b"}});
  cUserItem* stored = detailObject(ITEM_CHART, {0, 0, 180, 118});
  const std::string block = barChartBlock({10, 40, 25});
  stored->propertyBlock.copyIn(block.data(), static_cast<int>(block.size()));
  stored->setBorder(BORDER_SINGLE);
  cUserItem* fed = detailObject(ITEM_CHART, {200, 0, 380, 118});
  fed->propertyBlock.copyIn(block.data(), static_cast<int>(block.size()));
  fed->setBorder(BORDER_SINGLE);
  ASSERT_EQ(fed->initChart(), 1) << "the chart library is there";
  cArrayInt none;
  static_cast<cChart*>(fed->control())->setData(&none);
  cUserItem* page = firstPage(120);
  ASSERT_NE(page, nullptr);
  ASSERT_EQ(page->childCount(), 2);
  const cUserItem& first = *page->child(0)->child(0);
  const cUserItem& second = *page->child(1)->child(0);
  ASSERT_NE(first.control(), nullptr);
  ASSERT_NE(second.control(), nullptr);
  EXPECT_NE(first.control(), second.control()) << "a chart of its own on every row";
  EXPECT_NE(page->child(0)->child(1)->control(), fed->control());

  qotest::MemoryCanvas canvas(400, 250);
  EXPECT_EQ(paintReportPage(canvas.dc(), *page, &table, ITEMDRAW_PRINT), 4);
  EXPECT_TRUE(canvas.writePng(std::string(QO_TEST_BINARY_DIR) + "/report_page_charts.png"));
  EXPECT_GT(canvas.count(kBarColour, {0, 0, 180, 118}), 500) << "the stored values' bars";
  EXPECT_GT(canvas.count(kBarColour, {0, 120, 180, 238}), 500) << "and again on the second row";
  EXPECT_EQ(canvas.count(kBarColour, {200, 0, 380, 238}), 0) << "the held chart has no values";
}

// Only what a report shows is drawn: a box, a label and a variable box
// are, the input objects a form would offer (button, check box, radio,
// combo, list, calendar, spin buttons) are not. A label shows its caption,
// or with the view's shown texts the text the view gave it.
TEST_F(ReportPageObjects, InputObjectsAreNotDrawnAndLabelsShowTheirShownText) {
  makeNotes({{0, "a"}});
  constexpr COLORREF kFill = RGB(0, 160, 0);
  struct Case {
    uint16_t kind;
    bool drawn;
  };
  const Case cases[] = {{ITEM_BOX, true},       {ITEM_LABEL, true},    {ITEM_VAR, true},
                        {ITEM_BUTTON, false},   {ITEM_CHECKBOX, false}, {ITEM_RADIO, false},
                        {ITEM_COMBOBOX, false}, {ITEM_LISTBOX, false}, {ITEM_CALENDAR, false},
                        {ITEM_UPDOWN, false},   {ITEM_COMBOOLD, false}};
  const int n = static_cast<int>(std::size(cases));
  constexpr int kCell = 90;
  for (int i = 0; i < n; ++i) {
    cUserItem* item = detailObject(cases[i].kind, {kCell * i, 0, kCell * i + 86, 36});
    item->setColorBFT(0, kFill, 0);
    item->caption = "Cap";
  }
  cUserItem* page = firstPage(40);
  ASSERT_NE(page, nullptr);
  ASSERT_EQ(page->childCount(), 1);
  cUserItem* label = page->child(0)->child(1);
  ASSERT_EQ(label->kind, ITEM_LABEL);
  label->valueText = "Shown words";
  label->setColorBFT(0, RGB(255, 255, 255), 0);
  label->borderStyle = 0;

  int textRight[2] = {0, 0};
  for (bool shownTexts : {false, true}) {
    SCOPED_TRACE(shownTexts ? "shown texts" : "captions");
    qotest::MemoryCanvas canvas(kCell * n, 40);
    ReportPaintOptions options;
    options.drawMode = ITEMDRAW_PRINT;
    options.shownTexts = shownTexts;
    EXPECT_EQ(paintReportPage(canvas.dc(), *page, &table, options), 3);
    if (shownTexts) {
      EXPECT_TRUE(canvas.writePng(std::string(QO_TEST_BINARY_DIR) + "/report_page_input_objects.png"));
    }
    for (int i = 0; i < n; ++i) {
      if (cases[i].kind == ITEM_LABEL) continue;
      const RECT box{kCell * i + 4, 4, kCell * i + 32, 32};
      if (cases[i].drawn) {
        EXPECT_GT(canvas.count(kFill, box), 500) << "kind " << cases[i].kind;
      } else {
        EXPECT_EQ(canvas.count(RGB(255, 255, 255), box), 28 * 28) << "kind " << cases[i].kind;
      }
    }
    // The label's text is black on white: how far it reaches tells the
    // caption from the shown text.
    for (int x = kCell; x < 2 * kCell; ++x)
      for (int y = 0; y < 36; ++y)
        if (canvas.pixel(x, y) == RGB(0, 0, 0)) textRight[shownTexts] = std::max(textRight[shownTexts], x);
  }
  EXPECT_GT(textRight[0], kCell) << "the caption is drawn";
  EXPECT_GT(textRight[1], textRight[0] + 10) << "the shown text is longer";
}

// A variable box sets its text 2 units in from its border and 1 down; a
// label 1 in (and no less than its border) on both sides: the same text in
// the same box lands that much further right and down in the variable box.
TEST_F(ReportPageObjects, AVariableBoxSetsItsTextTwoInAndOneDown) {
  makeNotes({{0, "a"}});
  struct Case {
    uint8_t border;
    int right;
    int down;
  };
  for (const Case& c : {Case{BORDER_NONE, 1, 0}, Case{BORDER_SINGLE, 2, 1}}) {
    SCOPED_TRACE(static_cast<int>(c.border));
    for (uint16_t kind : {ITEM_LABEL, ITEM_VAR}) {
      cUserItem* item = detailObject(kind, {kind == ITEM_LABEL ? 0 : 100, 0, kind == ITEM_LABEL ? 90 : 190, 36});
      item->caption = "Wg";
      item->valueText = "Wg";
      item->borderStyle = c.border;
      item->setColorBFT(RGB(255, 255, 255), RGB(255, 255, 255), 0);
    }
    cUserItem* page = firstPage(40);
    ASSERT_NE(page, nullptr);
    page->child(0)->child(1)->valueText = "Wg";  // the variable box's value, cleared by the filling
    qotest::MemoryCanvas canvas(200, 40);
    EXPECT_EQ(paintReportPage(canvas.dc(), *page, &table, ITEMDRAW_PRINT), 2);
    auto firstInk = [&](int left) {
      POINT ink{1000, 1000};
      for (int y = 0; y < 36; ++y)
        for (int x = left; x < left + 90; ++x)
          if (canvas.pixel(x, y) == RGB(0, 0, 0)) {
            ink.x = std::min<LONG>(ink.x, x - left);
            ink.y = std::min<LONG>(ink.y, y);
          }
      return ink;
    };
    const POINT label = firstInk(0), box = firstInk(100);
    ASSERT_LT(label.x, 1000) << "the label's text is drawn";
    EXPECT_EQ(box.x - label.x, c.right);
    EXPECT_EQ(box.y - label.y, c.down);
    while (layout.subBand(SUBBAND_DETAIL)->childCount() > 0) layout.subBand(SUBBAND_DETAIL)->removeChild(0);
  }
}

}  // namespace
