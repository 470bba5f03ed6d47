/*
 * Drives a header control with simulated mouse input and direct messages, then checks the
 * notifications its parent gets, the item widths and some pixels. The fixture makes a header with
 * three items inside a focused parent window; a log records the code of each notification together
 * with the item and width it carried. Tests call make() first, which also empties the log, then
 * act, let the message queue run dry and compare. Most coordinates follow from the item edges at
 * 100, 220 and 300 in a header 380 wide.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/controls/header.h"
#include "platform/window/caret.h"
#include "platform/window/owner_draw.h"
#include "tests/platform/control_test_support.h"
#include "tests/platform/focused_window.h"
#include "tests/platform/notify_log.h"

using qotest::makeControl;

namespace {

// What a test keeps of an NMHEADER: the item and the width it carried (-1
// without one).
struct HeaderSeen {
  int item;
  int width;
  // Lets EXPECT_EQ compare whole records.
  bool operator==(const HeaderSeen&) const = default;
};

HeaderSeen readHeader(const NMHEADERA& n) {
  // pitem may be null, and cxy means something just when the mask names it. Both are tested in
  // that order, and -1 stands for no width.
  return HeaderSeen{n.iItem, n.pitem && (n.pitem->mask & HDI_WIDTH) ? n.pitem->cxy : -1};
}

struct Header : qotest::FocusedWindow {
  // The log is inherited and so is built before this member, which needs it.
  qotest::NotifyLog<NMHEADERA, HeaderSeen> notes{log, readHeader};
  HWND h{};

  // The items span 0 to 100, 100 to 220 and 220 to 300, which leaves 80 pixels empty at the right.
  // The control's id is 7, the value owner drawing reports later.
  void make(DWORD style = HDS_BUTTONS) {
    h = makeControl(WC_HEADERA, "", style, RECT{0, 0, 380, 24}, w, 7);
    insert(0, "이름", 100);
    insert(1, "주소", 120, HDF_CENTER);
    insert(2, "전화", 80, HDF_RIGHT);
    ui.runUntilIdle();
    // Drops what was recorded during set-up, so that tests can compare the complete list of codes.
    notes.clear();
  }
  void insert(int at, const char* text, int width, int format = HDF_LEFT) {
    HDITEMA item{};
    item.mask = HDI_TEXT | HDI_WIDTH | HDI_FORMAT;
    // The structure serves reading as well as writing, so its text pointer is not const.
    item.pszText = const_cast<char*>(text);
    item.cxy = width;
    item.fmt = format | HDF_STRING;
    SendMessageA(h, HDM_INSERTITEMA, static_cast<WPARAM>(at), reinterpret_cast<LPARAM>(&item));
  }
  int width(int index) {
    // Zeroed, so a failed read gives a width of 0.
    HDITEMA item{};
    item.mask = HDI_WIDTH;
    SendMessageA(h, HDM_GETITEMA, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
    return item.cxy;
  }
  void TearDown() override {
    // The header is a child of w and is destroyed with it.
    DestroyWindow(w);
    ui.runUntilIdle();
  }
};

TEST_F(Header, AButtonItemGoesDownUnderThePressAndClicksOnRelease) {
  make();
  // x 150 is inside item 1, and row 0 is the item's raised top edge.
  COLORREF up = ui.pixel(h, 150, 0);
  ui.press(h, 150, 12);
  ui.runUntilIdle();
  EXPECT_EQ(GetCapture(), h);
  EXPECT_NE(ui.pixel(h, 150, 0), up) << "the pushed item loses its raised top edge";
  EXPECT_TRUE(notes.codes.empty()) << "nothing is said before the release";
  ui.release(h, 150, 12);
  ui.runUntilIdle();
  EXPECT_EQ(GetCapture(), HWND());
  EXPECT_EQ(ui.pixel(h, 150, 0), up);
  EXPECT_EQ(notes.codes, std::vector<UINT>{HDN_ITEMCLICK});
  EXPECT_EQ(notes.seen[0].item, 1);

  notes.clear();
  // Lets the double-click time pass, so that the next press at the same spot counts as a new
  // single one.
  ui.advance(1000);  // not a double click
  ui.press(h, 150, 12);
  ui.runUntilIdle();
  // x 30 is over item 0. The button is still down, so the header goes on getting the mouse through
  // its capture.
  ui.moveTo(h, 30, 12);
  ui.runUntilIdle();
  EXPECT_EQ(ui.pixel(h, 150, 0), up) << "the item comes up while the mouse is off it";
  ui.release(h, 30, 12);
  ui.runUntilIdle();
  EXPECT_TRUE(notes.codes.empty()) << "released over another item, nothing is clicked";
}

TEST_F(Header, ItemsWithoutButtonsTakeNoClicks) {
  // HDS_HORZ is zero, so this style simply lacks HDS_BUTTONS.
  make(HDS_HORZ);
  ui.click(h, 150, 12);
  ui.runUntilIdle();
  EXPECT_TRUE(notes.codes.empty());
  EXPECT_EQ(GetCapture(), HWND());
}

TEST_F(Header, DraggingADividerTellsTheParentInOrderAndSizesTheItem) {
  struct Case {
    DWORD style;
    std::vector<UINT> codes;
  };
  const Case cases[] = {
      // An inverted line follows the mouse; the item changes once, at the end.
      {HDS_BUTTONS, {HDN_BEGINTRACK, HDN_TRACK, HDN_TRACK, HDN_ENDTRACK, HDN_ITEMCHANGING, HDN_ITEMCHANGED}},
      // The item follows the mouse itself.
      {HDS_BUTTONS | HDS_FULLDRAG,
       {HDN_BEGINTRACK, HDN_TRACK, HDN_ITEMCHANGING, HDN_ITEMCHANGED, HDN_TRACK, HDN_ITEMCHANGING, HDN_ITEMCHANGED,
        HDN_ENDTRACK}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.style);
    make(c.style);
    // The press is one pixel right of the divider at 100, and the drag keeps that offset: the
    // release at 161 gives a width of 160, not 161.
    ui.press(h, 101, 12);
    ui.runUntilIdle();
    EXPECT_EQ(GetCapture(), h);
    EXPECT_EQ(GetCursor(), LoadCursorA(nullptr, IDC_SIZEWE));
    // There are two moves because each must send its own HDN_TRACK, and because the line drawn at
    // the first place has to be removed again.
    ui.moveTo(h, 131, 12);
    ui.runUntilIdle();
    ui.moveTo(h, 161, 12);
    ui.runUntilIdle();
    if (!(c.style & HDS_FULLDRAG)) {
      EXPECT_EQ(width(0), 100) << "the item keeps its width until the release";
      // With the divider at 160 its line is at x 159. The face colour of 192 per channel inverts
      // to 63.
      EXPECT_EQ(ui.pixel(h, 159, 20), RGB(255 - 192, 255 - 192, 255 - 192)) << "the divider's line, inverted";
    }
    ui.release(h, 161, 12);
    ui.runUntilIdle();
    EXPECT_EQ(GetCapture(), HWND());
    EXPECT_EQ(width(0), 160);
    EXPECT_EQ(notes.codes, c.codes);
    EXPECT_EQ(notes.seen.front(), (HeaderSeen{0, 100})) << "HDN_BEGINTRACK carries the width before";
    EXPECT_EQ(notes.seen.back(), (HeaderSeen{0, 160}));
    // x 129 is where the line stood after the first move.
    EXPECT_EQ(ui.pixel(h, 129, 20), GetSysColor(COLOR_BTNFACE)) << "no line is left behind";
    // The next round makes a new header in the same parent, so the old one has to go first.
    DestroyWindow(h);
  }
}

TEST_F(Header, TheParentRefusesTheDragByAnsweringBeginTrack) {
  make();
  notes.answers[HDN_BEGINTRACK] = TRUE;
  // The press at 99 is left of the edge at 100 but still grabs that divider.
  ui.drag(h, POINT{99, 12}, POINT{160, 12});
  ui.runUntilIdle();
  EXPECT_EQ(notes.codes, std::vector<UINT>{HDN_BEGINTRACK});
  EXPECT_EQ(width(0), 100);
  EXPECT_EQ(GetCapture(), HWND());
}

TEST_F(Header, TheParentRefusesTheNewWidthByAnsweringItemChanging) {
  make();
  notes.answers[HDN_ITEMCHANGING] = TRUE;
  ui.drag(h, POINT{100, 12}, POINT{60, 12});
  ui.runUntilIdle();
  // The refusal is the last thing heard: no HDN_ITEMCHANGED follows, and the width stays at 100.
  EXPECT_EQ(notes.codes.back(), HDN_ITEMCHANGING);
  EXPECT_EQ(width(0), 100);
}

TEST_F(Header, DoubleClicksOnADividerAndOnAnItem) {
  make();
  ui.doubleClick(h, 221, 12);  // the divider after "주소"
  ui.runUntilIdle();
  // The first press begins and ends a drag without moving, so no track or change is reported. The
  // second press sends HDN_DIVIDERDBLCLICK and starts no drag.
  EXPECT_EQ(notes.codes, (std::vector<UINT>{HDN_BEGINTRACK, HDN_ENDTRACK, HDN_DIVIDERDBLCLICK}));
  EXPECT_EQ(notes.seen.back().item, 1);
  EXPECT_EQ(width(1), 120) << "a double click sizes nothing";
  EXPECT_EQ(GetCapture(), HWND());

  notes.clear();
  ui.doubleClick(h, 40, 12);
  ui.runUntilIdle();
  // The first release clicks, the second press reports the double click, and the second release
  // clicks again.
  EXPECT_EQ(notes.codes, (std::vector<UINT>{HDN_ITEMCLICK, HDN_ITEMDBLCLICK, HDN_ITEMCLICK}))
      << "the second press of a double click is a press too";
}

TEST_F(Header, TheCursorShowsTheDividers) {
  make();
  ui.moveTo(h, 50, 12);
  ui.runUntilIdle();
  EXPECT_NE(GetCursor(), LoadCursorA(nullptr, IDC_SIZEWE));
  // x 218 is two pixels before the edge at 220, so the divider is caught on its left side too.
  ui.moveTo(h, 218, 12);
  ui.runUntilIdle();
  EXPECT_EQ(GetCursor(), LoadCursorA(nullptr, IDC_SIZEWE));
}

TEST_F(Header, HitTestsFindItemsDividersAndTheOutside) {
  make();
  HDITEMA none{};
  none.mask = HDI_WIDTH;
  // A column without width sits at x 300, on the right edge of item 2. That is what makes
  // HHT_ONDIVOPEN possible.
  none.cxy = 0;
  SendMessageA(h, HDM_INSERTITEMA, 3, reinterpret_cast<LPARAM>(&none));  // a hidden fourth column
  struct Case {
    POINT pt;
    UINT flags;
    int item;
  };
  // Around x 300 the side decides: 298 takes hold of item 2's divider, 301 opens the hidden item
  // 3. x 350 is inside the control but past the last item, and (400,-1) is outside on two sides,
  // so its flags combine.
  const Case cases[] = {
      {{50, 10}, HHT_ONHEADER, 0},  {{98, 10}, HHT_ONDIVIDER, 0},  {{103, 10}, HHT_ONDIVIDER, 0},
      {{150, 10}, HHT_ONHEADER, 1}, {{298, 10}, HHT_ONDIVIDER, 2}, {{301, 10}, HHT_ONDIVOPEN, 3},
      {{350, 10}, HHT_NOWHERE, -1}, {{-5, 10}, HHT_TOLEFT, -1},    {{50, 30}, HHT_BELOW, -1},
      {{400, -1}, HHT_TORIGHT | HHT_ABOVE, -1},
  };
  for (const Case& c : cases) {
    // The item starts as 99, so a miss has to write -1 itself.
    HDHITTESTINFO info{c.pt, 0, 99};
    LRESULT got = SendMessageA(h, HDM_HITTEST, 0, reinterpret_cast<LPARAM>(&info));
    EXPECT_EQ(info.flags, c.flags) << c.pt.x << "," << c.pt.y;
    EXPECT_EQ(info.iItem, c.item) << c.pt.x << "," << c.pt.y;
    EXPECT_EQ(got, c.item);
  }
}

TEST_F(Header, ItemsAreReadChangedAndReordered) {
  make();
  char text[5];
  HDITEMA item{};
  item.mask = HDI_TEXT | HDI_FORMAT | HDI_ORDER;
  item.pszText = text;
  // The limit is too small for both characters and the closing null, so the second is dropped
  // whole and not cut in half.
  item.cchTextMax = 4;
  ASSERT_TRUE(SendMessageA(h, HDM_GETITEMA, 1, reinterpret_cast<LPARAM>(&item)));
  EXPECT_EQ(std::string(text), "주") << "a short buffer takes whole characters only";
  EXPECT_EQ(item.fmt, HDF_CENTER | HDF_STRING);
  EXPECT_EQ(item.iOrder, 1);
  // Three items have indexes 0 to 2, so 3 fails.
  EXPECT_FALSE(SendMessageA(h, HDM_GETITEMA, 3, reinterpret_cast<LPARAM>(&item)));

  HDITEMA change{};
  change.mask = HDI_LPARAM;
  change.lParam = 42;
  EXPECT_TRUE(SendMessageA(h, HDM_SETITEMA, 2, reinterpret_cast<LPARAM>(&change)));
  // A change of lParam alone is announced like any other, while the reads before it sent nothing.
  EXPECT_EQ(notes.codes, (std::vector<UINT>{HDN_ITEMCHANGING, HDN_ITEMCHANGED}));

  // The array lists item indexes from left to right: item 2 first, then 0, then 1.
  int order[3] = {2, 0, 1};
  // The count must equal the number of items, and each item must appear once. Both bad arrays are
  // refused.
  EXPECT_FALSE(SendMessageA(h, HDM_SETORDERARRAY, 2, reinterpret_cast<LPARAM>(order)));
  int twice[3] = {2, 2, 1};
  EXPECT_FALSE(SendMessageA(h, HDM_SETORDERARRAY, 3, reinterpret_cast<LPARAM>(twice)));
  ASSERT_TRUE(SendMessageA(h, HDM_SETORDERARRAY, 3, reinterpret_cast<LPARAM>(order)));
  int back[3] = {};
  ASSERT_TRUE(SendMessageA(h, HDM_GETORDERARRAY, 3, reinterpret_cast<LPARAM>(back)));
  EXPECT_EQ(std::vector<int>(back, back + 3), std::vector<int>(order, order + 3));
  EXPECT_EQ(SendMessageA(h, HDM_ORDERTOINDEX, 0, 0), 2);
  // Item 2 is 80 wide and now comes first, so item 0 runs from 80 to 180.
  RECT r{};
  ASSERT_TRUE(SendMessageA(h, HDM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&r)));
  EXPECT_EQ(r.left, 80) << "item 0 now stands after item 2";
  EXPECT_EQ(r.right, 180);

  // Deletes by item index, not by position. Item 2 stood leftmost, so the order closes up and item
  // 0 becomes first.
  ASSERT_TRUE(SendMessageA(h, HDM_DELETEITEM, 2, 0));
  EXPECT_EQ(SendMessageA(h, HDM_GETITEMCOUNT, 0, 0), 2);
  EXPECT_EQ(SendMessageA(h, HDM_ORDERTOINDEX, 0, 0), 0);
  EXPECT_FALSE(SendMessageA(h, HDM_DELETEITEM, 5, 0));
}

TEST_F(Header, LayoutPlacesTheHeaderOnTopOfTheRoomGiven) {
  for (DWORD style : {DWORD(HDS_BUTTONS), DWORD(HDS_BUTTONS | HDS_HIDDEN)}) {
    make(style);
    RECT room{5, 10, 305, 200};
    WINDOWPOS pos{};
    // The layout holds pointers, so the answer arrives in room and pos themselves.
    HDLAYOUT layout{&room, &pos};
    ASSERT_TRUE(SendMessageA(h, HDM_LAYOUT, 0, reinterpret_cast<LPARAM>(&layout)));
    EXPECT_EQ(pos.x, 5);
    EXPECT_EQ(pos.y, 10);
    EXPECT_EQ(pos.cx, 300);
    // The header takes its height off the top of the room, and what is left is for the content
    // below. A hidden header has height 0 and leaves the room unchanged.
    EXPECT_EQ(room.top, 10 + pos.cy);
    if (style & HDS_HIDDEN)
      EXPECT_EQ(pos.cy, 0);
    else
      EXPECT_GT(pos.cy, 12);
    DestroyWindow(h);
  }
}

TEST_F(Header, OwnerDrawnItemsAreDrawnByTheParent) {
  make();
  std::vector<DRAWITEMSTRUCT> drawn;
  log.handlers[WM_DRAWITEM] = [&](HWND, WPARAM, LPARAM lParam) -> LRESULT {
    // Copied, because the structure is valid only while the message is being handled.
    drawn.push_back(*reinterpret_cast<DRAWITEMSTRUCT*>(lParam));
    return TRUE;
  };
  HDITEMA change{};
  change.mask = HDI_FORMAT | HDI_LPARAM;
  // This replaces the format the item was inserted with, HDF_STRING included, so the header leaves
  // the drawing to its parent.
  change.fmt = HDF_OWNERDRAW;
  change.lParam = 77;
  SendMessageA(h, HDM_SETITEMA, 1, reinterpret_cast<LPARAM>(&change));
  ui.runUntilIdle();
  // One change leads to one request, for item 1 between 100 and 220.
  ASSERT_EQ(drawn.size(), 1u);
  EXPECT_EQ(drawn[0].CtlType, static_cast<UINT>(ODT_HEADER));
  EXPECT_EQ(drawn[0].CtlID, 7u);
  EXPECT_EQ(drawn[0].itemID, 1u);
  EXPECT_EQ(drawn[0].itemData, 77u);
  EXPECT_EQ(drawn[0].hwndItem, h);
  EXPECT_EQ(drawn[0].rcItem.left, 100);
  EXPECT_EQ(drawn[0].rcItem.right, 220);
  // The handler refers to the local vector, and TearDown still runs messages after that is gone.
  log.handlers.erase(WM_DRAWITEM);
}

// Saves pictures for looking at and compares no pixels; the test fails just when a file cannot be
// written.
TEST_F(Header, Picture) {
  make();
  ui.press(h, 150, 12);
  ui.runUntilIdle();
  EXPECT_TRUE(ui.writePng(w, std::string(QO_TEST_BINARY_DIR) + "/header_pressed.png"));
  ui.release(h, 150, 12);
  // Takes hold of the last divider, at 300. The picture is written before the release so that the
  // drag line is still in it.
  ui.press(h, 300, 12);
  ui.moveTo(h, 340, 12);
  ui.runUntilIdle();
  EXPECT_TRUE(ui.writePng(w, std::string(QO_TEST_BINARY_DIR) + "/header_tracking.png"));
  ui.release(h, 340, 12);
  ui.runUntilIdle();
}

}  // namespace
