// Layout and painting of a month: the cell rectangles of each display mode,
// check marks, day texts and hidden days read back as pixels, and a month
// in each set of settings written as PNG files to be looked at.
#include <gtest/gtest.h>

#include <string>

#include "core/lunar_calendar.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/surface.h"
#include "plugins/calendar/calendar.h"
#include "plugins/calendar/calendar_state.h"
#include "tests/calendar/calendar_window_fixture.h"
#include "tests/shell/pixel_map.h"

namespace {

using namespace qocal;

// Takes the bitmap behind a device context and writes the whole of it as a PNG. The order of the
// tests matters: the handle must be known and resolve() must succeed before surface is used. If
// either fails the result is false and no file is written.
bool writeCanvas(HDC dc, const std::string& name) {
  qoplat::gdi::DcObj* d = qoplat::gdi::dcOf(dc);
  std::string path = qotest::pngPathOf(name);
  return d && d->resolve() && d->surface->writePng(path.c_str(), d->surface->bounds());
}

// Counts exact matches pixel by pixel. The rectangle is half open, so its right column and bottom
// row are left out, and an empty or inverted one gives 0.
int countColour(HDC dc, const RECT& r, COLORREF colour) {
  int n = 0;
  for (int y = r.top; y < r.bottom; ++y)
    for (int x = r.left; x < r.right; ++x) n += GetPixel(dc, x, y) == colour;
  return n;
}

// The last pixel of each dimension stays outside the cells, so 200 becomes 199. With 199 = 7 * 28
// + 3, the three pixels left over go one each to the first three columns.
TEST(CalendarLayout, FullMonthIn200By200) {
  cCalWnd s(nullptr);
  s.buildMonth(dayNumber(2011, 12, 15));
  s.layout(RECT{0, 0, 200, 200});
  EXPECT_EQ(s.baseWidth, 28);   // W = 199
  EXPECT_EQ(s.baseHeight, 29);  // (199 - 25) / 6, nothing left over
  EXPECT_EQ(s.areaTop, 25);
  const int widths[7] = {29, 29, 29, 28, 28, 28, 28};
  int left = 0;
  // Each left edge must equal the sum of the widths before it, so neither a gap nor an overlap
  // between columns passes.
  for (int col = 0; col < 7; ++col) {
    EXPECT_EQ(s.cells[col].left, left);
    EXPECT_EQ(s.cells[col].width, widths[col]);
    left += widths[col];
  }
  // Index row * 7 is the first cell of a row and row * 7 + 6 the last. The sixth row starts at 25
  // + 145 = 170 and ends at 199.
  for (int row = 0; row < 6; ++row) {
    EXPECT_EQ(s.cells[row * 7].top, 25 + 29 * row);
    EXPECT_EQ(s.cells[row * 7 + 6].height, 29);
  }
}

// In the strip modes the month's days share the length and the other cells of the grid get no
// width. Leftover pixels go one each to the first days, as they do to the columns of the full
// month.
TEST(CalendarLayout, StripsHoldOnlyTheMonthsDays) {
  auto block = qotest::calendarProps([](CalSettings& c) { c.mode = MODE_HORIZONTAL; });
  cCalWnd h(block.data());
  h.buildMonth(dayNumber(2011, 12, 15));  // 31 days from cell 4
  h.layout(RECT{0, 0, 100, 40});
  EXPECT_EQ(h.baseWidth, 3);  // W = 99 = 31 * 3 + 6
  for (int k = 0; k < 31; ++k) EXPECT_EQ(h.cells[h.firstCell + k].width, k < 6 ? 4 : 3) << k;
  // Six days of 4 pixels come first, so the seventh starts at 6 * 4 = 24.
  EXPECT_EQ(h.cells[h.firstCell + 6].left, 24);
  // Cell 0 lies before the first of the month and firstCell + 31 just after its last day, so both
  // sides of the strip are tried.
  EXPECT_EQ(h.cells[0].width, 0);
  EXPECT_EQ(h.cells[h.firstCell + 31].width, 0);
  block = qotest::calendarProps([](CalSettings& c) { c.mode = MODE_VERTICAL; });
  cCalWnd v(block.data());
  v.buildMonth(dayNumber(2011, 2, 15));  // 28 days
  v.layout(RECT{10, 0, 90, 300});
  // The rectangle runs from 10 to 90, and 80 less the last pixel is 79: the width has to come from
  // right minus left, not from right alone.
  EXPECT_EQ(v.baseWidth, 79);
  EXPECT_EQ(v.baseHeight, 10);  // H = 299 = 28 * 10 + 19
  // Nineteen spare pixels make days 0 to 18 one pixel taller, so 18 is the last tall day and 19
  // the first of plain height.
  EXPECT_EQ(v.cells[v.firstCell + 18].height, 11);
  EXPECT_EQ(v.cells[v.firstCell + 19].height, 10);
  // 19 * 11 + 9 * 10 = 299, so the last day ends exactly where the usable height does.
  EXPECT_EQ(v.cells[v.firstCell + 27].top + v.cells[v.firstCell + 27].height, 299);
}

// 28 / 5 and 29 / 5 both give 5 in whole numbers, hence legs of 5 pixels. The probes fit a mark
// with its right angle at the upper right of the cell, one leg running left and one down.
TEST(CalendarPaint, ACheckMarkHasLegsOfAFifthOfTheCell) {
  cCalWnd s(nullptr);
  s.buildMonth(dayNumber(2011, 12, 15));
  s.layout(RECT{0, 0, 200, 200});
  const int cell = 10;  // 7 December: 28 by 29
  // The mark is set straight on the day, without a window or its messages, so this covers layout
  // and painting alone.
  s.days[cell].check = 1;
  qotest::PixelCanvas canvas(200, 200, RGB(192, 192, 192));
  s.paint(canvas.dc, RECT{0, 0, 200, 200});
  const CellRect& c = s.cells[cell];
  // The corner of the mark, 2 pixels in from the cell's right and top. Cell 10 is column 3 of row
  // 1, so left is 87, top is 54 and the corner is (113, 56).
  const int x = c.left + c.width - 2, y = c.top + 2;
  const COLORREF blue = RGB(0, 0, 255);
  EXPECT_EQ(GetPixel(canvas.dc, x - 5, y), blue);
  EXPECT_EQ(GetPixel(canvas.dc, x, y + 5), blue);
  // One step in along the diagonal is still blue, so the mark is more than two thin lines; (x - 4,
  // y + 4) further down is past the slanted side and must not be.
  EXPECT_EQ(GetPixel(canvas.dc, x - 1, y + 1), blue);
  EXPECT_NE(GetPixel(canvas.dc, x - 6, y), blue);
  EXPECT_NE(GetPixel(canvas.dc, x, y + 6), blue);
  EXPECT_NE(GetPixel(canvas.dc, x - 4, y + 4), blue);
}

// The picture comes from calDisplay, which hands back no cells. A second calendar with the same
// block, date and rectangle is laid out just to find where they are, so these three must stay
// equal in both.
TEST(CalendarPaint, DaysOfOtherMonthsAreHiddenWithMonthOnly) {
  auto block = qotest::calendarProps([](CalSettings& c) { c.monthOnly = 1; });
  qotest::PixelCanvas canvas(200, 200);
  calDisplay(canvas.dc, packDate(2011, 12, 15), block.data(), 0, 0, 200, 200);
  cCalWnd s(block.data());
  s.buildMonth(dayNumber(2011, 12, 15));
  s.layout(RECT{0, 0, 200, 200});
  const COLORREF back = RGB(192, 192, 192);
  // Shrinks a cell by 2 pixels at the left and top and 1 at the right and bottom, to keep border
  // lines out of the counts.
  auto inside = [&](int cell) {
    const CellRect& c = s.cells[cell];
    return RECT{c.left + 2, c.top + 2, c.left + c.width - 1, c.top + c.height - 1};
  };
  // Cell 0 is 27 November and cell 4 is 1 December, a Thursday.
  const RECT november = inside(0), december = inside(4);
  // Here the whole inside must be background: 26 by 26, or 676 pixels. One pixel of a day number
  // would fail it.
  EXPECT_EQ(countColour(canvas.dc, november, back),
            (november.right - november.left) * (november.bottom - november.top));
  EXPECT_GT(countColour(canvas.dc, december, RGB(0, 0, 0)), 5);  // the label "1 "
}

// The text is three bytes but two characters. Both must land on the first text line, so the test
// looks for the text's colour there and for its absence below.
TEST(CalendarPaint, ATwoByteAndASingleByteCharacterShareALine) {
  cCalWnd s(nullptr);
  s.buildMonth(dayNumber(2011, 12, 15));
  s.layout(RECT{0, 0, 280, 280});
  const int cell = 12;
  // The literal is split in two because "a" is a hex digit and would otherwise be read as part of
  // the \xA1 escape.
  s.texts[cell].text = "\xB0\xA1" "a";  // a Hangul syllable and "a"
  s.texts[cell].present = true;
  // The counts below need a colour that nothing else in this cell is drawn in.
  s.texts[cell].color = RGB(255, 0, 255);
  s.texts[cell].hasColor = true;
  qotest::PixelCanvas canvas(280, 280, RGB(192, 192, 192));
  s.paint(canvas.dc, RECT{0, 0, 280, 280});
  // Text metrics are those of the font selected at the time, so the text font goes in for the
  // measurement and the former object is put back.
  HGDIOBJ old = SelectObject(canvas.dc, s.textFont);
  TEXTMETRICA tm{};
  GetTextMetricsA(canvas.dc, &tm);
  SelectObject(canvas.dc, old);
  const CellRect& c = s.cells[cell];
  // Text is expected under the day number: 2 pixels, one line height, 2 more pixels.
  const int top = c.top + 2 + tm.tmHeight + 2;
  const RECT first{c.left, top, c.right(), top + tm.tmHeight};
  // From the second line to the foot of the cell. Any magenta here would mean that a character had
  // wrapped.
  const RECT second{c.left, top + tm.tmHeight, c.right(), c.bottom()};
  EXPECT_GT(countColour(canvas.dc, first, RGB(255, 0, 255)), 10);
  EXPECT_EQ(countColour(canvas.dc, second, RGB(255, 0, 255)), 0);
}

// One month in each set of settings, to be looked at.
TEST(CalendarPictures, AMonthInEachSetOfSettings) {
  // A null change leaves the default settings. The lambdas capture nothing, which is what lets
  // them be stored as plain function pointers.
  const struct {
    const char* name;
    void (*change)(CalSettings&);
    int width, height;
  } sets[] = {
      {"calendar_full_3d.png", nullptr, 280, 240},
      {"calendar_full_flat_english_month_only.png",
       [](CalSettings& c) {
         c.style3D = 0;
         c.englishWeekdays = 1;
         c.monthOnly = 1;
         c.backColor = RGB(255, 255, 240);
         c.weekBackColor = RGB(40, 60, 120);
         c.weekFont.color = RGB(255, 255, 255);
         c.selectColor = RGB(255, 200, 0);
       },
       280, 240},
      {"calendar_horizontal_3d.png", [](CalSettings& c) { c.mode = MODE_HORIZONTAL; }, 640, 48},
      {"calendar_vertical_flat.png",
       [](CalSettings& c) {
         c.mode = MODE_VERTICAL;
         c.style3D = 0;
         c.backColor = RGB(230, 240, 255);
       },
       120, 520},
  };
  // The pictures are not compared with anything; a set passes when calDisplay returns 1 and the
  // PNG is written.
  for (const auto& set : sets) {
    auto block = qotest::calendarProps(set.change);
    qotest::PixelCanvas canvas(set.width, set.height, RGB(255, 255, 255));
    EXPECT_EQ(calDisplay(canvas.dc, packDate(2026, 12, 16), block.data(), 0, 0, set.width, set.height), 1);
    EXPECT_TRUE(writeCanvas(canvas.dc, set.name)) << set.name;
  }
}

// A calendar window as a host fills it: marks, colours and the lunar date of
// every day of the month as its text.
class CalendarWindowPicture : public qotest::CalendarWindowTest {};

TEST_F(CalendarWindowPicture, AMonthWithMarksColoursAndLunarDates) {
  make(packDate(2026, 12, 16), nullptr, 420, 380);
  for (int day = 1; day <= 31; ++day) {
    int ly = 0, lm = 0, ld = 0, leap = 0;
    ASSERT_TRUE(solarToLunar(2026, 12, day, &ly, &lm, &ld, &leap));
    char text[16];
    // A leap month gets a star in front, so day 15 of a leap fourth month reads "*4.15".
    snprintf(text, sizeof text, "%s%d.%d", leap ? "*" : "", lm, ld);
    // The same buffer is filled again on the next turn, so this relies on the calendar keeping a
    // copy of the text.
    SendMessageA(calendar, CAL_SETTEXT, WPARAM(text), LPARAM(packDate(2026, 12, day)));
  }
  // The loop has already given the 25th its lunar date. This must come after it, as the later text
  // replaces the earlier one.
  SendMessageA(calendar, CAL_SETTEXT, WPARAM("\xBC\xBA\xC5\xBA"), LPARAM(packDate(2026, 12, 25)));  // "성탄"
  SendMessageA(calendar, CAL_SETDATETEXTCOLOR, RGB(200, 0, 0), LPARAM(packDate(2026, 12, 25)));
  SendMessageA(calendar, CAL_SETDATECOLOR, RGB(0, 0, 200), LPARAM(packDate(2026, 12, 5)));
  SendMessageA(calendar, CAL_SETDATEBACKCOLOR, RGB(255, 255, 160), LPARAM(packDate(2026, 12, 24)));
  SendMessageA(calendar, CAL_SETCHECK, 1, LPARAM(packDate(2026, 12, 9)));
  SendMessageA(calendar, CAL_SETCHECK, 1, LPARAM(packDate(2026, 12, 10)));
  ASSERT_TRUE(ui.writePng(parent, qotest::pngPathOf("calendar_window_lunar.png")));
  EXPECT_EQ(ui.pixel(calendar, 330, 4), RGB(192, 192, 192));  // the weekday band
}

}  // namespace

namespace {

// Settings blocks come from form files: whatever their bytes say, a month
// is drawn and nothing is read or written beyond them.
TEST(CalendarSettings, DamagedBlocksDrawAMonth) {
  // Each case spoils a good block in one way. The lambdas get the raw bytes, since values like
  // these are to reach the reader unchanged.
  struct Damage {
    const char* what;
    void (*change)(unsigned char*);
  } cases[] = {
      {"huge font heights",
       [](unsigned char* b) {
         for (size_t at : {PROP_DAYFONT, PROP_TEXTFONT, PROP_WEEKFONT}) {
           // The bytes are in little-endian order. INT_MIN is a hard case for a height because
           // negating it overflows an int.
           b[at + 4] = 0x00, b[at + 5] = 0x00, b[at + 6] = 0x00, b[at + 7] = 0x80;  // INT_MIN
           b[at + 8] = 0xFF, b[at + 9] = 0xFF, b[at + 10] = 0xFF, b[at + 11] = 0x7F;  // width INT_MAX
         }
       }},
      {"face names without an end",
       [](unsigned char* b) {
         // Fills the 32 bytes of each face name without a zero, so a reader that looks for the
         // terminator would run on past the field.
         for (size_t at : {PROP_DAYFONT, PROP_TEXTFONT, PROP_WEEKFONT}) memset(b + at + 32, 0xB0, 32);
       }},
      {"every byte 0xFF", [](unsigned char* b) { memset(b + 4, 0xFF, kPropsSize - 4); }},
      {"mode out of range", [](unsigned char* b) { b[PROP_MODE] = 7; }},
      {"negative mode", [](unsigned char* b) { memset(b + PROP_MODE, 0xFF, 4); }},
  };
  for (const Damage& d : cases) {
    SCOPED_TRACE(d.what);
    // A fresh block for each case, so that one damage does not add to the next.
    std::vector<unsigned char> block = qotest::calendarProps();
    d.change(block.data());
    qotest::PixelCanvas canvas(200, 160);
    EXPECT_EQ(calDisplay(canvas.dc, packDate(2011, 12, 15), block.data(), 0, 0, 200, 160), 1);
    // The date is as bad as the block here: month 255 and day 255 do not exist, yet a month must
    // still be drawn.
    EXPECT_EQ(calDisplay(canvas.dc, packDate(65535, 255, 255), block.data(), 0, 0, 200, 160), 1);
    // A height of 2 leaves 1 usable pixel, less than the 25 of the weekday band, so the room for
    // the rows is 1 - 25 = -24.
    EXPECT_EQ(calDisplay(canvas.dc, packDate(2011, 12, 15), block.data(), 0, 0, 3, 2), 1) << "a tiny rectangle";
  }
}

}  // namespace
