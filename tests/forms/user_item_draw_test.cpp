// Form objects painted without a live control into memory canvases and
// printed pages: each kind in run, design and print modes, with the pixels
// that tell the looks apart.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "controls/chart_library.h"
#include "controls/rich_text_library.h"
#include "core/value_arrays.h"
#include "forms/user_item.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/text.h"
#include "platform/print/printer_types.h"
#include "platform/window/system_metrics.h"
#include "platform/testkit/temp_folder.h"
#include "platform/text/cp949.h"
#include "services/app_info.h"
#include "tests/support/memory_canvas.h"
#include "tests/support/pdf_text.h"

namespace {

using qotest::MemoryCanvas;

constexpr COLORREF kPaperWhite = 0xFFFFFF;
constexpr COLORREF kPenBlack = 0x000000;
constexpr COLORREF kEdgeGrey = 0x808080;
constexpr COLORREF kFaceLight = 0xC0C0C0;
constexpr COLORREF kItemFill = RGB(255, 240, 200);
constexpr COLORREF kItemInk = RGB(0, 0, 160);
constexpr COLORREF kChartBar = RGB(52, 101, 164);
constexpr char kPainterRichText[] = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs24 Memo {\\b bold}\\par}";

std::string painterPng(const std::string& name) { return std::string(QO_TEST_BINARY_DIR) + "/" + name + ".png"; }

cUserItem paintedItem(uint16_t kind, const char* name, uint16_t border = BORDER_NONE) {
  cUserItem item;
  item.kind = kind;
  item.name = name;
  item.caption = name;
  item.borderStyle = border;
  item.fillColor = kItemFill;
  item.textColor = kItemInk;
  item.borderColor = kPenBlack;
  return item;
}

void fillWith(HDC dc, RECT r, COLORREF colour) {
  HBRUSH brush = CreateSolidBrush(colour);
  FillRect(dc, &r, brush);
  DeleteObject(brush);
}

// A picture of what the canvas holds.
cImage pictureOfCanvas(const MemoryCanvas& c, int w, int h) {
  HBITMAP bitmap = CreateBitmap(w, h, 1, 32, nullptr);
  HDC copy = CreateCompatibleDC(c.dc());
  HGDIOBJ old = SelectObject(copy, bitmap);
  BitBlt(copy, 0, 0, w, h, c.dc(), 0, 0, SRCCOPY);
  SelectObject(copy, old);
  DeleteDC(copy);
  cImage image(bitmap, nullptr);
  DeleteObject(bitmap);
  return image;
}

// A picture of w x h in one colour but for its top-left pixel.
cImage paintedPicture(int w, int h, COLORREF ground, COLORREF corner) {
  MemoryCanvas c(w, h);
  fillWith(c.dc(), c.all(), ground);
  SetPixel(c.dc(), 0, 0, corner);
  return pictureOfCanvas(c, w, h);
}

int pixelsOtherThan(const MemoryCanvas& c, COLORREF colour, RECT r) {
  int n = 0;
  for (int y = r.top; y < r.bottom; ++y)
    for (int x = r.left; x < r.right; ++x) n += c.pixel(x, y) != colour;
  return n;
}


// The sheet to look at: every kind side by side in run mode, the same in
// design mode below and in print mode at the bottom.
TEST(ItemPainters, EveryKindSideBySide) {
  struct Cell {
    uint16_t kind;
    const char* name;
    uint16_t border;
  };
  const Cell cells[] = {
      {ITEM_FIELD, "field", BORDER_SUNKEN}, {ITEM_BOX, "box", BORDER_RAISED},      {ITEM_LABEL, "label", BORDER_NONE},
      {ITEM_BUTTON, "button", BORDER_RAISED}, {ITEM_CHECKBOX, "check", BORDER_NONE}, {ITEM_RADIO, "radio", BORDER_NONE},
      {ITEM_COMBOBOX, "combo", BORDER_NONE}, {ITEM_LISTBOX, "list", BORDER_SINGLE}, {ITEM_UPDOWN, "spin", BORDER_NONE},
      {ITEM_MEDIA, "media", BORDER_ETCHED},   {ITEM_CALENDAR, "calendar", BORDER_SINGLE}, {ITEM_CHART, "chart", BORDER_SINGLE},
  };
  MemoryCanvas sheet(6 * 130, 6 * 130);
  for (int mode : {ITEMDRAW_RUN, ITEMDRAW_DESIGN, ITEMDRAW_PRINT})
    for (size_t i = 0; i < std::size(cells); ++i) {
      cUserItem item = paintedItem(cells[i].kind, cells[i].name, cells[i].border);
      item.drawMode = mode;
      const int x = static_cast<int>(i % 6) * 130 + 5;
      const int y = static_cast<int>(i / 6) * 130 + 5 + mode * 260;
      const bool tall = item.kind == ITEM_CALENDAR || item.kind == ITEM_CHART || item.kind == ITEM_LISTBOX;
      const RECT r{x, y, x + 120, y + (tall ? 115 : 24)};
      item.draw(sheet.dc(), r, item.kind == ITEM_COMBOBOX ? "Seoul" : "text");
      EXPECT_GT(pixelsOtherThan(sheet, kPaperWhite, RECT{r.left, r.top, r.right + 1, r.bottom + 1}), 20) << cells[i].name;
    }
  cUserItem line = paintedItem(ITEM_LINE, "line");
  line.lineWidth = 3;
  line.DrawLine(sheet.dc(), 5, 250, 500, 250);
  EXPECT_TRUE(sheet.writePng(painterPng("item_painters_sheet")));
}

TEST(ItemPainters, ABoxShowsFillBorderOrDesignFocus) {
  struct Case {
    uint32_t flags;
    uint16_t border;
    int mode;
    bool filled;
    COLORREF edge;  // top-left corner pixel
  };
  const Case cases[] = {
      {0, BORDER_SINGLE, ITEMDRAW_RUN, true, kPenBlack},
      {0, BORDER_NONE, ITEMDRAW_RUN, true, kItemFill},
      {ITEMF_TRANSPARENT, BORDER_NONE, ITEMDRAW_RUN, false, kPaperWhite},  // nothing at all
      {ITEMF_TRANSPARENT, BORDER_SINGLE, ITEMDRAW_RUN, false, kPaperWhite},  // a transparent box shows no border
      {ITEMF_TRANSPARENT, BORDER_NONE, ITEMDRAW_DESIGN, false, kPenBlack},  // the dotted focus frame
      {0, BORDER_SUNKEN, ITEMDRAW_PRINT, true, kEdgeGrey},
  };
  for (const Case& c : cases) {
    MemoryCanvas canvas(60, 40);
    cUserItem box = paintedItem(ITEM_BOX, "Box1", c.border);
    box.flagBits = c.flags;
    box.drawMode = c.mode;
    box.draw(canvas.dc(), RECT{10, 10, 50, 30}, nullptr);
    SCOPED_TRACE(testing::Message() << "flags " << c.flags << " border " << c.border << " mode " << c.mode);
    EXPECT_EQ(canvas.pixel(30, 20) == kItemFill, c.filled);
    EXPECT_EQ(canvas.pixel(10, 10), c.edge);
    // Nothing outside the rectangle and its border's last column.
    EXPECT_EQ(pixelsOtherThan(canvas, kPaperWhite, RECT{0, 0, 60, 9}), 0);
    EXPECT_EQ(pixelsOtherThan(canvas, kPaperWhite, RECT{52, 0, 60, 40}), 0);
    if (c.border == BORDER_SINGLE && !c.flags) {
      EXPECT_EQ(canvas.pixel(50, 30), kPenBlack);  // right and bottom edges drawn inside
      EXPECT_EQ(canvas.pixel(51, 31), kPaperWhite);
    }
  }
}

// A label's text sits one unit in even without a border, in its colour,
// aligned as its layout bits say.
TEST(ItemPainters, LabelTextIsInsetAndAligned) {
  auto inkColumns = [](const MemoryCanvas& canvas, const RECT& r) {
    int first = -1, last = -1;
    for (int x = r.left; x < r.right; ++x)
      for (int y = r.top; y < r.bottom; ++y)
        if (canvas.pixel(x, y) == kItemInk) {
          if (first < 0) first = x;
          last = x;
          break;
        }
    return std::pair<int, int>(first, last);
  };
  const RECT r{0, 0, 200, 30};
  struct Case {
    uint16_t layout;
    int firstFrom, firstTo;  // where the text's first inked column may be
  };
  for (const Case& c : {Case{0, 1, 4}, Case{2, 60, 120}, Case{1, 130, 199}}) {
    MemoryCanvas canvas(200, 30);
    cUserItem label = paintedItem(ITEM_LABEL, "Label1");
    label.fillColor = kPaperWhite;
    label.textLayout = c.layout;
    label.draw(canvas.dc(), r, "Name:");
    const auto [first, last] = inkColumns(canvas, r);
    SCOPED_TRACE(c.layout);
    EXPECT_GE(first, c.firstFrom);
    EXPECT_LE(first, c.firstTo);
    EXPECT_LT(last, 199);  // the inset keeps the right column clear
    EXPECT_EQ(canvas.count(kItemInk, RECT{0, 0, 200, 1}), 0);
    if (c.layout == 1) {
      EXPECT_GT(last, 185);
    }
  }
  // No text: fill and border only.
  MemoryCanvas empty(60, 20);
  cUserItem label = paintedItem(ITEM_LABEL, "Label2", BORDER_SINGLE);
  label.draw(empty.dc(), RECT{0, 0, 59, 19}, "");
  EXPECT_EQ(empty.count(kItemInk, empty.all()), 0);
  EXPECT_EQ(empty.pixel(30, 10), kItemFill);
}

// Lines: the style as the pen's, the width as parallel lines.
TEST(ItemPainters, LineStylesAndWidths) {
  MemoryCanvas canvas(220, 120);
  struct Case {
    uint16_t style, width;
    int y;
  };
  const Case cases[] = {{PS_SOLID, 1, 10}, {PS_SOLID, 4, 30}, {PS_DASH, 1, 60}, {PS_DOT, 2, 90}};
  for (const Case& c : cases) {
    cUserItem line = paintedItem(ITEM_LINE, "Line1");
    line.borderColor = kItemInk;
    line.lineStyle = c.style;
    line.lineWidth = c.width;
    line.DrawLine(canvas.dc(), 10, c.y, 210, c.y);
  }
  // Rows covered by each line at a solid column.
  auto rowsAt = [&](int x, int from, int to) {
    int n = 0;
    for (int y = from; y < to; ++y) n += canvas.pixel(x, y) == kItemInk;
    return n;
  };
  EXPECT_EQ(rowsAt(12, 0, 25), 1);
  EXPECT_EQ(rowsAt(12, 25, 50), 4);
  EXPECT_EQ(rowsAt(12, 85, 110), 2);
  // Solid lines have no gaps; dashed and dotted ones do.
  EXPECT_EQ(canvas.count(kItemInk, RECT{10, 10, 210, 11}), 200);
  const int dashed = canvas.count(kItemInk, RECT{10, 60, 210, 61});
  const int dotted = canvas.count(kItemInk, RECT{10, 90, 210, 91});
  EXPECT_GT(dashed, 80);
  EXPECT_LT(dashed, 190);
  EXPECT_GT(dotted, 40);
  EXPECT_LT(dotted, 170);
  // Width 0 is drawn as one line.
  cUserItem thin = paintedItem(ITEM_LINE, "Line2");
  thin.DrawLine(canvas.dc(), 10, 110, 210, 110);
  EXPECT_EQ(canvas.count(kPenBlack, RECT{10, 110, 210, 111}), 200);
  EXPECT_TRUE(canvas.writePng(painterPng("item_lines")));
}

TEST(ItemPainters, BackgroundTilesItsPictureOrFills) {
  cUserItem root = paintedItem(ITEM_BACKGROUND, "Panel");
  MemoryCanvas plain(50, 40);
  root.DrawComplex(plain.dc(), RECT{5, 5, 45, 35});
  EXPECT_EQ(plain.count(kItemFill, plain.all()), 40 * 30);

  // 10 x 8 tiles with a red corner: corners at every step from the top-left,
  // the last ones cut at the edge.
  root.picture = paintedPicture(10, 8, RGB(0, 0, 255), RGB(255, 0, 0));
  MemoryCanvas tiled(50, 40);
  root.DrawComplex(tiled.dc(), RECT{3, 2, 38, 27});
  int corners = 0;
  for (int y = 2; y < 27; y += 8)
    for (int x = 3; x < 38; x += 10) {
      EXPECT_EQ(tiled.pixel(x, y), RGB(255, 0, 0)) << x << "," << y;
      ++corners;
    }
  EXPECT_EQ(corners, 4 * 4);
  EXPECT_EQ(tiled.count(RGB(255, 0, 0), tiled.all()), 16);
  EXPECT_EQ(tiled.count(RGB(0, 0, 255), tiled.all()), 35 * 25 - 16);
  EXPECT_TRUE(tiled.writePng(painterPng("item_background_tiles")));

  // A picture larger than the box: one tile, clipped.
  root.picture = paintedPicture(80, 60, RGB(0, 128, 0), RGB(255, 0, 0));
  MemoryCanvas one(100, 80);
  root.DrawComplex(one.dc(), RECT{10, 10, 40, 30});
  EXPECT_EQ(one.count(RGB(0, 128, 0), one.all()), 30 * 20 - 1);
  EXPECT_EQ(one.pixel(10, 10), RGB(255, 0, 0));
  EXPECT_EQ(one.pixel(40, 20), kPaperWhite);
}

// The check box square never shows the state: the painter has no value.
TEST(ItemPainters, CheckBoxSquareAndCaption) {
  for (int enabled : {1, 0}) {
    MemoryCanvas canvas(120, 24);
    cUserItem check = paintedItem(ITEM_CHECKBOX, "Married");
    check.valueText = "1";
    check.intValue = 1;
    if (!enabled) check.disable();
    check.draw(canvas.dc(), RECT{0, 0, 119, 20}, nullptr);
    SCOPED_TRACE(enabled);
    EXPECT_EQ(canvas.pixel(0, 0), kEdgeGrey);
    EXPECT_EQ(canvas.pixel(1, 1), kPenBlack);
    EXPECT_EQ(canvas.pixel(12, 12), kPaperWhite);  // highlight
    EXPECT_EQ(canvas.pixel(11, 5), kFaceLight);
    // The inside stays the window colour.
    const COLORREF window = GetSysColor(COLOR_WINDOW);
    EXPECT_EQ(canvas.count(window, RECT{2, 2, 11, 11}), 81);
    EXPECT_EQ(canvas.pixel(15, 5), kPaperWhite);  // between the square and the caption: not filled
    EXPECT_GT(canvas.count(kItemFill, RECT{18, 0, 119, 20}), 500);
    if (enabled) {
      EXPECT_GT(canvas.count(kItemInk, RECT{19, 0, 119, 20}), 20);
    } else {
      EXPECT_EQ(canvas.count(kItemInk, canvas.all()), 0);
      EXPECT_GT(canvas.count(kEdgeGrey, RECT{19, 0, 119, 20}), 20);
      EXPECT_GT(canvas.count(kPaperWhite, RECT{19, 0, 119, 20}), 20);
    }
    EXPECT_TRUE(canvas.writePng(painterPng(enabled ? "item_check" : "item_check_disabled")));
  }
}

TEST(ItemPainters, RadioIsDrawnUncheckedWithItsCaption) {
  MemoryCanvas canvas(120, 24);
  cUserItem radio = paintedItem(ITEM_RADIO, "Yes");
  radio.intValue = 1;
  radio.draw(canvas.dc(), RECT{0, 0, 119, 20}, nullptr);
  // The ring's middle holds no dot.
  EXPECT_EQ(canvas.count(kPenBlack, RECT{4, 4, 8, 8}), 0);
  EXPECT_GT(canvas.count(kEdgeGrey, RECT{0, 0, 13, 13}) + canvas.count(kPenBlack, RECT{0, 0, 13, 13}), 10);
  EXPECT_GT(canvas.count(kItemInk, RECT{18, 0, 119, 20}), 20);
  // Transparent while designing: a focus frame around the whole.
  MemoryCanvas design(120, 24);
  radio.flagBits = ITEMF_TRANSPARENT;
  radio.drawMode = ITEMDRAW_DESIGN;
  radio.draw(design.dc(), RECT{0, 0, 119, 20}, nullptr);
  EXPECT_EQ(design.count(kItemFill, design.all()), 0);
  EXPECT_GT(design.count(kPenBlack, RECT{30, 19, 119, 20}), 20);
}

// A combo box is always sunken, with the drop button at its right.
TEST(ItemPainters, ComboBoxIsSunkenWhateverItsStyle) {
  for (uint16_t border : {BORDER_NONE, BORDER_RAISED, BORDER_SINGLE}) {
    MemoryCanvas canvas(140, 26);
    cUserItem combo = paintedItem(ITEM_COMBOBOX, "City", border);
    combo.draw(canvas.dc(), RECT{0, 0, 139, 22}, "Seoul");
    SCOPED_TRACE(border);
    EXPECT_EQ(canvas.pixel(0, 0), kEdgeGrey);
    EXPECT_EQ(canvas.pixel(139, 22), kPaperWhite);
    EXPECT_EQ(canvas.pixel(1, 1), kPenBlack);
    // The button: light face with a dark arrow in its middle.
    const int bw = 2;  // inside the sunken frame
    const RECT button{139 - bw - 15, bw, 139 - bw, 22 - bw};
    EXPECT_GT(canvas.count(kFaceLight, button), 100);
    EXPECT_GT(canvas.count(kPenBlack, RECT{button.left + 3, button.top + 3, button.right - 3, button.bottom - 3}), 3);
    // The text stays left of the button.
    EXPECT_GT(canvas.count(kItemInk, RECT{0, 0, 139 - 16, 22}), 20);
    EXPECT_EQ(canvas.count(kItemInk, RECT{139 - 16, 0, 140, 26}), 0);
    if (border == BORDER_NONE) {
      EXPECT_TRUE(canvas.writePng(painterPng("item_combo")));
    }
  }
}

TEST(ItemPainters, SpinButtonsFollowTheStyleBits) {
  struct Case {
    uint32_t flags;
    bool split;  // two buttons, split in the middle
  };
  for (const Case& c : {Case{0, true}, Case{ITEMF_STYLE1, true}, Case{ITEMF_STYLE2, false},
                        Case{ITEMF_STYLE3, false}, Case{ITEMF_STYLE2 | ITEMF_STYLE3, false}}) {
    MemoryCanvas canvas(40, 40);
    cUserItem spin = paintedItem(ITEM_UPDOWN, "Spin1");
    spin.flagBits = c.flags;
    spin.draw(canvas.dc(), RECT{0, 0, 30, 30}, nullptr);
    SCOPED_TRACE(c.flags);
    const bool across = c.flags & ITEMF_STYLE1;
    // A button's dark outer edge at the split line.
    const int darkAtSplit = across ? canvas.count(kPenBlack, RECT{14, 5, 15, 25}) : canvas.count(kPenBlack, RECT{5, 14, 25, 15});
    EXPECT_EQ(darkAtSplit > 15, c.split);
    EXPECT_EQ(canvas.pixel(0, 0), kPaperWhite);  // highlight, top-left
    EXPECT_EQ(canvas.pixel(29, 29), kPenBlack);
  }
  // Only the first button when both single-button bits are set: the same
  // as the first button alone.
  MemoryCanvas both(40, 40), first(40, 40);
  cUserItem spin = paintedItem(ITEM_UPDOWN, "Spin2");
  spin.flagBits = ITEMF_STYLE2 | ITEMF_STYLE3;
  spin.draw(both.dc(), RECT{0, 0, 30, 30}, nullptr);
  spin.flagBits = ITEMF_STYLE2;
  spin.draw(first.dc(), RECT{0, 0, 30, 30}, nullptr);
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 30; ++x) ASSERT_EQ(both.pixel(x, y), first.pixel(x, y)) << x << "," << y;
}

// A list box shows its name, never list content; a button its face.
TEST(ItemPainters, ListBoxNameAndButtonFace) {
  MemoryCanvas canvas(200, 120);
  cUserItem list = paintedItem(ITEM_LISTBOX, "Cities", BORDER_NONE);
  list.draw(canvas.dc(), RECT{0, 0, 99, 99}, "ignored");
  EXPECT_GT(canvas.count(kItemInk, RECT{0, 0, 99, 20}), 20);
  EXPECT_EQ(canvas.count(kItemInk, RECT{0, 30, 99, 99}), 0);
  EXPECT_EQ(canvas.pixel(0, 0), kItemFill);  // no frame in run mode
  list.drawMode = ITEMDRAW_DESIGN;
  MemoryCanvas designed(200, 120);
  list.borderStyle = BORDER_HIDDEN;
  list.draw(designed.dc(), RECT{0, 0, 99, 99}, nullptr);
  EXPECT_EQ(designed.pixel(0, 0), kItemFill);  // a hidden frame draws nothing even then

  cUserItem button = paintedItem(ITEM_BUTTON, "Find", BORDER_RAISED);
  button.fillColor = kFaceLight;
  button.draw(canvas.dc(), RECT{110, 0, 190, 30}, nullptr);
  EXPECT_GT(canvas.count(kFaceLight, RECT{112, 2, 188, 28}), 500);
  EXPECT_GT(canvas.count(kItemInk, RECT{112, 2, 188, 28}), 15);
  button.disable();
  button.draw(canvas.dc(), RECT{110, 40, 190, 70}, nullptr);
  EXPECT_EQ(canvas.count(kItemInk, RECT{112, 42, 188, 68}), 0);
}

// Calendars and charts draw through their libraries; a chart without a
// visible border always gets a focus frame.
TEST(ItemPainters, CalendarAndChartDrawThroughTheirLibraries) {
  MemoryCanvas canvas(520, 240);
  cUserItem calendar = paintedItem(ITEM_CALENDAR, "Cal1", BORDER_SINGLE);
  calendar.draw(canvas.dc(), RECT{0, 0, 250, 230}, nullptr);
  EXPECT_EQ(canvas.pixel(0, 0), kPenBlack);
  EXPECT_GT(pixelsOtherThan(canvas, kPaperWhite, RECT{2, 2, 249, 229}), 3000);

  cUserItem chart = paintedItem(ITEM_CHART, "Ages");
  cChart* made = new cChart(cData());
  cArrayInt values;
  for (int32_t v : {10, 40, 25}) values.append(v);
  made->setData(&values);
  chart.ownControl(made);
  chart.draw(canvas.dc(), RECT{260, 0, 510, 230}, nullptr);
  EXPECT_GT(canvas.count(kChartBar, RECT{261, 1, 510, 230}), 500);
  EXPECT_NE(canvas.pixel(260, 0), kPaperWhite);  // the focus frame's dots
  EXPECT_TRUE(canvas.writePng(painterPng("item_calendar_chart")));

  // While designing: the sample picture, not the data.
  MemoryCanvas designed(260, 240);
  chart.drawMode = ITEMDRAW_DESIGN;
  chart.draw(designed.dc(), RECT{0, 0, 250, 230}, nullptr);
  EXPECT_GT(designed.count(kChartBar, designed.all()), 200);
  // No chart attached: frame only.
  MemoryCanvas bare(260, 240);
  cUserItem lone = paintedItem(ITEM_CHART, "None", BORDER_SINGLE);
  lone.draw(bare.dc(), RECT{0, 0, 250, 230}, nullptr);
  EXPECT_EQ(pixelsOtherThan(bare, kPaperWhite, RECT{1, 1, 250, 230}), 0);
  EXPECT_EQ(bare.pixel(0, 0), kPenBlack);
}

// Zoom 100 with centring: a smaller picture sits in the middle of its box,
// a larger one shows its own middle.
TEST(ItemPainters, CentredPictureSitsInTheMiddleOrShowsItsMiddle) {
  MemoryCanvas canvas(100, 60);
  cUserItem box = paintedItem(ITEM_IMAGEBOX, "Photo");
  box.pictureZoom = 100;
  box.textLayout = 2;
  box.picture = paintedPicture(20, 10, RGB(0, 128, 0), RGB(0, 128, 0));
  box.DrawImage(canvas.dc(), RECT{0, 0, 59, 29}, 0);
  // Box 60 x 30: the picture at (20, 10) to (40, 20).
  EXPECT_EQ(canvas.count(RGB(0, 128, 0), canvas.all()), 200);
  EXPECT_EQ(canvas.count(RGB(0, 128, 0), RECT{20, 10, 40, 20}), 200);
  EXPECT_EQ(canvas.pixel(5, 5), kItemFill);

  // A 40 x 40 picture, its quarters coloured, in a 20 x 20 box: the middle.
  MemoryCanvas quarters(40, 40);
  const COLORREF colours[4] = {RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255), RGB(255, 255, 0)};
  for (int q = 0; q < 4; ++q)
    fillWith(quarters.dc(), RECT{(q % 2) * 20, (q / 2) * 20, (q % 2) * 20 + 20, (q / 2) * 20 + 20}, colours[q]);
  box.picture = pictureOfCanvas(quarters, 40, 40);
  MemoryCanvas middle(40, 40);
  box.DrawImage(middle.dc(), RECT{0, 0, 19, 19}, 0);
  EXPECT_EQ(middle.count(RGB(255, 0, 0), RECT{0, 0, 10, 10}), 100);
  EXPECT_EQ(middle.count(RGB(0, 255, 0), RECT{10, 0, 20, 10}), 100);
  EXPECT_EQ(middle.count(RGB(0, 0, 255), RECT{0, 10, 10, 20}), 100);
  EXPECT_EQ(middle.count(RGB(255, 255, 0), RECT{10, 10, 20, 20}), 100);
  EXPECT_EQ(middle.pixel(25, 25), kPaperWhite);
}

// The value picture wins over the designed one; a designer sees the file
// name of a picture that is not there; a transparent masked picture shows
// the background where its mask is black.
TEST(ItemPainters, PictureSourcesAndMask) {
  cUserItem box = paintedItem(ITEM_IMAGEBOX, "Photo", BORDER_SINGLE);
  box.pictureZoom = 100;
  box.picture = paintedPicture(10, 10, RGB(0, 0, 255), RGB(0, 0, 255));
  box.valueImage = paintedPicture(10, 10, RGB(0, 128, 0), RGB(0, 128, 0));
  MemoryCanvas value(40, 40);
  box.DrawImage(value.dc(), RECT{0, 0, 30, 30}, 0);
  EXPECT_EQ(value.count(RGB(0, 128, 0), value.all()), 100);
  EXPECT_EQ(value.count(RGB(0, 0, 255), value.all()), 0);
  EXPECT_EQ(value.pixel(0, 0), kPenBlack);   // the border
  EXPECT_EQ(value.pixel(1, 1), RGB(0, 128, 0));  // the picture inside it

  cUserItem missing = paintedItem(ITEM_IMAGEBOX, "Logo");
  missing.contentState = CONTENT_FILE;
  missing.source = "logo.bmp";
  MemoryCanvas run(120, 40), design(120, 40);
  missing.DrawImage(run.dc(), RECT{0, 0, 110, 30}, 0);
  EXPECT_EQ(run.count(kItemInk, run.all()), 0);
  missing.drawMode = ITEMDRAW_DESIGN;
  missing.DrawImage(design.dc(), RECT{0, 0, 110, 30}, 0);
  EXPECT_GT(design.count(kItemInk, design.all()), 20);

  // Mask: white left half (the picture shows), black right half.
  cUserItem masked = paintedItem(ITEM_IMAGEBOX, "Stamp");
  masked.pictureZoom = 100;
  masked.flagBits = ITEMF_TRANSPARENT | ITEMF_IMAGE_MASKED;
  masked.picture = paintedPicture(20, 10, RGB(255, 0, 0), RGB(255, 0, 0));
  MemoryCanvas halves(20, 10);
  fillWith(halves.dc(), RECT{10, 0, 20, 10}, kPenBlack);
  masked.pictureMask = pictureOfCanvas(halves, 20, 10);
  MemoryCanvas ground(40, 20);
  fillWith(ground.dc(), ground.all(), RGB(0, 128, 0));
  masked.DrawImage(ground.dc(), RECT{0, 0, 30, 15}, 0);
  EXPECT_EQ(ground.count(RGB(255, 0, 0), RECT{0, 0, 10, 10}), 100);
  EXPECT_EQ(ground.count(RGB(0, 128, 0), RECT{10, 0, 20, 10}), 100);
  EXPECT_EQ(ground.count(RGB(0, 128, 0), RECT{20, 0, 40, 20}), 20 * 20);
}

// The tallest run of black in any column of the rectangle: bars are tall,
// letters are not.
int tallestBar(const MemoryCanvas& canvas, const RECT& r) {
  int tallest = 0;
  for (int x = r.left; x < r.right; ++x) {
    int run = 0;
    for (int y = r.top; y < r.bottom; ++y) {
      run = canvas.pixel(x, y) == kPenBlack ? run + 1 : 0;
      tallest = std::max(tallest, run);
    }
  }
  return tallest;
}

cUserItem barcodeItem(const char* value, uint16_t border) {
  cUserItem code = paintedItem(ITEM_BARCODE, "Code", border);
  code.valueText = value;
  code.source = "SERIAL";
  code.propertyText[1] = "EAN-13;0;2;0;0";
  return code;
}

TEST(ItemPainters, BarcodeBarsOnWhiteWhateverTheFill) {
  MemoryCanvas canvas(240, 60);
  cUserItem code = barcodeItem("590123412345", BORDER_NONE);
  code.draw(canvas.dc(), RECT{0, 0, 10, 10}, nullptr);  // draw() leaves barcodes to their own painter
  code.drawBarcode(canvas.dc(), RECT{0, 0, 200, 50});
  EXPECT_EQ(canvas.count(kItemFill, canvas.all()), 0);
  EXPECT_GT(tallestBar(canvas, RECT{0, 0, 200, 50}), 30);
  // No border: no margins, the first bar at the left edge.
  EXPECT_EQ(canvas.pixel(0, 25), kPenBlack);
  EXPECT_EQ(pixelsOtherThan(canvas, kPaperWhite, RECT{201, 0, 240, 60}), 0);

  // With a border the bars keep the margins.
  MemoryCanvas framed(240, 60);
  cUserItem boxed = barcodeItem("590123412345", BORDER_SINGLE);
  boxed.drawBarcode(framed.dc(), RECT{0, 0, 200, 50});
  EXPECT_EQ(framed.pixel(0, 25), kPenBlack);  // the border
  EXPECT_EQ(framed.count(kPenBlack, RECT{2, 10, 9, 40}), 0);
  EXPECT_GT(tallestBar(framed, RECT{9, 0, 200, 50}), 30);
  EXPECT_TRUE(framed.writePng(painterPng("item_barcode")));

  // No value: the white ground and the border only.
  MemoryCanvas empty(240, 60);
  fillWith(empty.dc(), empty.all(), kItemFill);
  cUserItem none = barcodeItem("", BORDER_SINGLE);
  none.drawBarcode(empty.dc(), RECT{0, 0, 200, 50});
  EXPECT_EQ(empty.count(kPaperWhite, RECT{1, 1, 200, 50}), 199 * 49);
  EXPECT_EQ(empty.count(kPenBlack, empty.all()), 2 * 201 + 2 * 49);

  // A designer sees the name and the source, no bars.
  MemoryCanvas designed(240, 60);
  cUserItem design = barcodeItem("590123412345", BORDER_NONE);
  design.drawMode = ITEMDRAW_DESIGN;
  design.drawBarcode(designed.dc(), RECT{0, 0, 200, 50});
  EXPECT_GT(designed.count(kPenBlack, RECT{1, 1, 200, 20}), 20);
  EXPECT_LT(tallestBar(designed, RECT{1, 1, 200, 50}), 15);
}

// Printing, the rectangle is scaled to the printer's pixels and drawn one
// unit a pixel, whatever mapping the page has; the mapping comes back.
TEST(ItemPainters, PrintedBarcodeIsScaledToThePrintersPixels) {
  MemoryCanvas canvas(480, 140);
  SetMapMode(canvas.dc(), MM_ANISOTROPIC);
  SetWindowExtEx(canvas.dc(), 1, 1, nullptr);
  SetViewportExtEx(canvas.dc(), 2, 2, nullptr);
  cUserItem code = barcodeItem("590123412345", BORDER_NONE);
  code.drawMode = ITEMDRAW_PRINT;
  code.printScaleX = 2;
  code.printScaleY = 2;
  code.drawBarcode(canvas.dc(), RECT{10, 10, 210, 60});
  EXPECT_EQ(GetMapMode(canvas.dc()), MM_ANISOTROPIC);
  SIZE window{}, viewport{};
  GetWindowExtEx(canvas.dc(), &window);
  GetViewportExtEx(canvas.dc(), &viewport);
  EXPECT_EQ(window.cx, 1);
  EXPECT_EQ(viewport.cx, 2);
  // Rectangle (20, 20) to (420, 120) in pixels: bars that tall, none beyond.
  SetMapMode(canvas.dc(), MM_TEXT);
  EXPECT_GT(tallestBar(canvas, RECT{20, 20, 420, 120}), 90);
  EXPECT_EQ(canvas.pixel(20, 60), kPenBlack);
  EXPECT_EQ(pixelsOtherThan(canvas, kPaperWhite, RECT{0, 0, 480, 20}), 0);
  EXPECT_EQ(pixelsOtherThan(canvas, kPaperWhite, RECT{420, 0, 480, 140}), 0);
  EXPECT_TRUE(canvas.writePng(painterPng("item_barcode_printed")));

  // A copy placed further on the page by the viewport's origin: the bars
  // follow it.
  MemoryCanvas moved(480, 140);
  SetMapMode(moved.dc(), MM_ANISOTROPIC);
  SetWindowExtEx(moved.dc(), 1, 1, nullptr);
  SetViewportExtEx(moved.dc(), 2, 2, nullptr);
  SetViewportOrgEx(moved.dc(), 30, 0, nullptr);
  code.drawBarcode(moved.dc(), RECT{10, 10, 210, 60});
  POINT origin{};
  GetViewportOrgEx(moved.dc(), &origin);
  EXPECT_EQ(origin.x, 30);
  SetMapMode(moved.dc(), MM_TEXT);
  SetViewportOrgEx(moved.dc(), 0, 0, nullptr);
  EXPECT_EQ(pixelsOtherThan(moved, kPaperWhite, RECT{0, 0, 50, 140}), 0);
  EXPECT_EQ(moved.pixel(50, 60), kPenBlack);
  EXPECT_GT(tallestBar(moved, RECT{50, 20, 450, 120}), 90);
}

// Stored rich text is shown in the text box; a designer of a linked text
// sees the file's name.
TEST(ItemPainters, RichTextBoxShowsItsStoredText) {
  ASSERT_EQ(LoadWordLibrary(), 1);
  MemoryCanvas canvas(240, 80);
  cUserItem memo = paintedItem(ITEM_WORD, "Memo", BORDER_SINGLE);
  memo.contentState = CONTENT_RICHTEXT;
  memo.richText.copyIn(kPainterRichText, static_cast<int>(std::strlen(kPainterRichText)));
  memo.drawWord(canvas.dc(), RECT{0, 0, 200, 60});
  EXPECT_EQ(canvas.pixel(0, 0), kPenBlack);
  EXPECT_GT(pixelsOtherThan(canvas, kItemFill, RECT{2, 2, 199, 59}), 60);
  EXPECT_TRUE(canvas.writePng(painterPng("item_rich_text")));

  cUserItem linked = paintedItem(ITEM_WORD, "Letter");
  linked.contentState = CONTENT_FILE;
  linked.source = "letter.rtf";
  MemoryCanvas run(240, 80), design(240, 80);
  linked.drawWord(run.dc(), RECT{0, 0, 200, 60});
  EXPECT_EQ(run.count(kItemInk, run.all()), 0);
  EXPECT_EQ(run.count(kItemFill, RECT{0, 0, 200, 60}), 200 * 60);
  linked.drawMode = ITEMDRAW_DESIGN;
  linked.drawWord(design.dc(), RECT{0, 0, 200, 60});
  EXPECT_GT(design.count(kItemInk, design.all()), 20);
}

// Every kind on a printed page through the printer's context, form units
// mapped to the printer's 600 dots an inch: the texts stay text.
TEST(ItemPainters, PrintedPageCarriesTheObjectsTexts) {
  if (!qotest::popplerInstalled()) GTEST_SKIP() << "poppler-utils is not installed";
  ASSERT_EQ(LoadWordLibrary(), 1);
  qoplat::testkit::TempFolder folder;
  const std::string output = folder / "objects.pdf";
  HDC dc = CreateDCA(nullptr, "PDF", output.c_str(), nullptr);
  ASSERT_TRUE(dc);
  DOCINFOA doc{sizeof(DOCINFOA), "objects", output.c_str(), nullptr, 0};
  ASSERT_GT(StartDocA(dc, &doc), 0);
  StartPage(dc);
  const int dpi = GetDeviceCaps(dc, LOGPIXELSY);
  // Where the printable area starts on the sheet, in form units.
  const int marginX = GetDeviceCaps(dc, PHYSICALOFFSETX) * 96 / dpi;
  const int marginY = GetDeviceCaps(dc, PHYSICALOFFSETY) * 96 / dpi;
  SetMapMode(dc, MM_ANISOTROPIC);
  SetWindowExtEx(dc, 96, 96, nullptr);
  SetViewportExtEx(dc, dpi, dpi, nullptr);
  struct Placed {
    uint16_t kind;
    const char* name;
    RECT at;
    const char* text;
  };
  const Placed placed[] = {
      {ITEM_LABEL, "Label1", {40, 40, 140, 62}, "이름:"},
      {ITEM_FIELD, "Name", {150, 40, 330, 62}, "Kim Minsu"},
      {ITEM_CHECKBOX, "Married", {40, 80, 200, 100}, nullptr},
      {ITEM_RADIO, "Single", {220, 80, 380, 100}, nullptr},
      {ITEM_COMBOBOX, "City", {40, 120, 200, 142}, "Seoul"},
      {ITEM_BUTTON, "Find", {220, 120, 320, 148}, nullptr},
      {ITEM_LISTBOX, "Cities", {40, 160, 200, 260}, nullptr},
  };
  std::vector<cUserItem> items;
  for (const Placed& p : placed) {
    cUserItem item = paintedItem(p.kind, p.name, p.kind == ITEM_FIELD ? BORDER_SUNKEN : BORDER_NONE);
    item.drawMode = ITEMDRAW_PRINT;
    item.draw(dc, p.at, p.text);
  }
  cUserItem code = barcodeItem("590123412345", BORDER_SINGLE);
  code.drawMode = ITEMDRAW_PRINT;
  code.printScaleX = code.printScaleY = dpi / 96.0;
  code.drawBarcode(dc, RECT{220, 160, 420, 220});
  cUserItem memo = paintedItem(ITEM_WORD, "Memo", BORDER_SINGLE);
  memo.drawMode = ITEMDRAW_PRINT;
  memo.richText.copyIn(kPainterRichText, static_cast<int>(std::strlen(kPainterRichText)));
  memo.drawWord(dc, RECT{40, 280, 420, 340});
  cUserItem rule = paintedItem(ITEM_LINE, "Rule");
  rule.lineWidth = 2;
  rule.DrawLine(dc, 40, 360, 420, 360);
  EndPage(dc);
  ASSERT_GT(EndDoc(dc), 0);
  DeleteDC(dc);
  EXPECT_EQ(qotest::pdfInfo(output, "Pages"), "1");
  const std::string text = qotest::pdfText(output);
  for (const char* expected : {"이름:", "Kim Minsu", "Married", "Single", "Seoul", "Find", "Cities", "Memo bold"})
    EXPECT_NE(text.find(qoplat::cp949ToUtf8(expected)), std::string::npos) << expected << "\n" << text;
  qotest::commandOutput("pdftoppm -png -r 60 '" + output + "' '" + std::string(QO_TEST_BINARY_DIR) + "/item_printed_page'");

  // Rendered at 96 dots an inch, page pixels are form units again. The
  // combo's drop button prints its arrow over the light face, not the
  // black ground of the arrow's masked picture.
  const std::string rendered = folder / "page";
  qotest::commandOutput("pdftoppm -r 96 -singlefile '" + output + "' '" + rendered + "'");
  std::ifstream file(rendered + ".ppm", std::ios::binary);
  const std::string pixels((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  int width = 0, height = 0, depth = 0, consumed = 0;
  ASSERT_EQ(std::sscanf(pixels.c_str(), "P6 %d %d %d%n", &width, &height, &depth, &consumed), 3);
  const size_t start = static_cast<size_t>(consumed) + 1;
  ASSERT_GE(pixels.size(), start + static_cast<size_t>(width) * height * 3);
  auto grey = [&](int x, int y) { return static_cast<unsigned char>(pixels[start + (static_cast<size_t>(y) * width + x) * 3]); };
  int dark = 0, light = 0;
  for (int y = 124; y < 139; ++y)
    for (int x = 185; x < 196; ++x) {
      const int g = grey(x + marginX, y + marginY);
      dark += g < 64;
      light += g > 150 && g < 230;
    }
  EXPECT_GT(light, 100);
  EXPECT_LT(dark, 40);
}

}  // namespace
