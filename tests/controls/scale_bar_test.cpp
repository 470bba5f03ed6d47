// The millimetre ruler: ticks and centimetre numbers at 96 dots per inch,
// scrolled by the view through the document messages.
#include "controls/scale_bar.h"

#include "control_windows.h"
#include "platform/gdi/gdi.h"
#include "platform/window/window.h"
#include "platform/window/window_styles.h"

namespace {

using controltest::ControlWindows;

// Creates rulers with createScale and reads their painted pixels back to check tick lengths,
// numbers and scrolling. The expected places follow from 96 dots per inch: a millimetre mark
// stands at mm * 96 / 25.4, cut to a whole pixel, less the scroll offset. Pixels are compared with
// plain black, so the message loop has to run and paint before they are read.
constexpr COLORREF kBlack = RGB(0, 0, 0);

class ScaleBar : public ControlWindows {
 protected:
  HWND ruler(int orientation, RECT r) {
    HWND w = createScale(parent, orientation == 1 ? 12 : 11, orientation);
    MoveWindow(w, r.left, r.top, r.right - r.left, r.bottom - r.top, TRUE);
    // The move only queues the painting; without this the pixel checks would read a ruler not yet
    // drawn at its new size.
    ui.runUntilIdle();
    return w;
  }
  // The black run along a column (or row) ending at the edge `from`, going
  // back: its length.
  int tickUp(HWND w, int x, int bottom) {
    int n = 0;
    while (bottom - 1 - n >= 0 && ui.pixel(w, x, bottom - 1 - n) == kBlack) ++n;
    return n;
  }
  // Does for row y what tickUp does for a column: it counts black pixels leftwards from the right
  // edge and stops at the first other colour or at column 0.
  int tickLeft(HWND w, int y, int right) {
    int n = 0;
    while (right - 1 - n >= 0 && ui.pixel(w, right - 1 - n, y) == kBlack) ++n;
    return n;
  }
  // The right and bottom edges of the area are excluded, as is usual for a RECT.
  bool anyBlack(HWND w, RECT area) {
    for (int y = area.top; y < area.bottom; ++y)
      for (int x = area.left; x < area.right; ++x)
        if (ui.pixel(w, x, y) == kBlack) return true;
    return false;
  }
};

TEST_F(ScaleBar, IsAVisibleEdgedChildThatKnowsItsOrientation) {
  struct Case {
    int orientation;
    LRESULT vertical;
  } cases[] = {{0, 0}, {1, 1}, {0x10001, 1}, {2, 0}};
  // The low 16 bits of the orientation decide, and 1 alone means vertical: 0x10001 counts as 1,
  // while 2 is horizontal.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.orientation);
    // The id is cut to 16 bits in the same way, so 0x1000B comes back as 11.
    HWND w = createScale(parent, 0x1000B, c.orientation);
    ASSERT_TRUE(w);
    EXPECT_EQ(GetDlgCtrlID(w), 11);
    EXPECT_EQ(GetWindowLongA(w, GWL_EXSTYLE) & WS_EX_CLIENTEDGE, WS_EX_CLIENTEDGE);
    LONG style = GetWindowLongA(w, GWL_STYLE);
    LONG wanted = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_BORDER;
    EXPECT_EQ(style & wanted, wanted);
    EXPECT_EQ(SendMessageA(w, DOC_SCALEISVERT, 0, 0), c.vertical);
    EXPECT_EQ(SendMessageA(w, DOC_SCALEGETTOP, 0, 0), 0);
    DestroyWindow(w);
  }
}

TEST_F(ScaleBar, AHorizontalRulerMarksMillimetresHalfCentimetresAndCentimetres) {
  HWND w = ruler(0, RECT{0, 0, 300, 30});
  RECT c;
  GetClientRect(w, &c);
  struct Tick {
    int x;
    // Millimetre 1 falls at 3.78 and is drawn at 3, 5 at 18.9 and so at 18, 10 at 37.8 and so at
    // 37. Lengths are 4 for a millimetre, 12 for a half centimetre and 20 for a centimetre.
    int length;
  } ticks[] = {{3, 4}, {18, 12}, {37, 20}, {75, 20}, {56, 12}, {41, 4}};
  for (const Tick& t : ticks) {
    SCOPED_TRACE(t.x);
    EXPECT_EQ(tickUp(w, t.x, c.bottom), t.length);
  }
  // The neighbouring columns are empty, so a tick is one pixel wide.
  EXPECT_EQ(tickUp(w, 36, c.bottom), 0);
  EXPECT_EQ(tickUp(w, 38, c.bottom), 0);
  // The label "1" stands right of the centimetre tick at the top.
  EXPECT_TRUE(anyBlack(w, RECT{38, 1, 46, 12}));
  // The short ticks in these columns stay near the bottom edge, so black found here would be a
  // misplaced number.
  EXPECT_FALSE(anyBlack(w, RECT{20, 1, 36, 12}));
  EXPECT_TRUE(ui.writePng(w, std::string(QO_TEST_BINARY_DIR) + "/scale_horizontal.png"));
}

TEST_F(ScaleBar, AVerticalRulerRunsItsTicksFromTheRightEdge) {
  HWND w = ruler(1, RECT{0, 0, 30, 200});
  RECT c;
  GetClientRect(w, &c);
  EXPECT_EQ(tickLeft(w, 37, c.right), 20);
  EXPECT_EQ(tickLeft(w, 18, c.right), 12);
  EXPECT_EQ(tickLeft(w, 7, c.right), 4);
  EXPECT_TRUE(anyBlack(w, RECT{1, 38, 9, 50}));
}

TEST_F(ScaleBar, ScrollingShowsWhatAFreshPaintAtThatOffsetShows) {
  HWND scrolled = ruler(0, RECT{0, 0, 300, 30});
  SendMessageA(scrolled, DOC_SCALESETTOP, 100, 0);
  EXPECT_EQ(SendMessageA(scrolled, DOC_SCALEGETTOP, 0, 0), 100);
  HWND fresh = createScale(parent, 11, 0);
  SendMessageA(fresh, DOC_SCALESETTOP, 100, 0);
  // This ruler had its offset before it was first painted at this size, while the other was
  // painted at 0 and then scrolled. It is placed at y 40 so that the two do not overlap.
  MoveWindow(fresh, 0, 40, 300, 30, TRUE);
  ui.runUntilIdle();
  RECT c;
  GetClientRect(scrolled, &c);
  // 27 mm stands at 2, 30 mm at 13 with its number.
  EXPECT_EQ(tickUp(scrolled, 2, c.bottom), 4);
  EXPECT_EQ(tickUp(scrolled, 13, c.bottom), 20);
  for (int y = 0; y < c.bottom; ++y)
    for (int x = 0; x < c.right; ++x) ASSERT_EQ(ui.pixel(scrolled, x, y), ui.pixel(fresh, x, y)) << x << "," << y;
  // Back to the start, and to the same offset again.
  SendMessageA(scrolled, DOC_SCALESETTOP, 0, 0);
  SendMessageA(scrolled, DOC_SCALESETTOP, 0, 0);
  EXPECT_EQ(tickUp(scrolled, 37, c.bottom), 20);
  // At offset 0 the nearest marks are 3 mm at 11 and 4 mm at 15, so a tick left at 13 would be a
  // remnant of the scrolled picture.
  EXPECT_EQ(tickUp(scrolled, 13, c.bottom), 0);
}

}  // namespace
