/*
 * Drives a real tab control with messages, clicks and keys, and checks both its state and the
 * notifications its parent receives. User input asks the parent with TCN_SELCHANGING and, unless
 * refused, reports TCN_SELCHANGE; most program messages change the choice silently. The fixture
 * builds the control and keeps the log of notifications, which tests clear between steps so that
 * each comparison covers one action. Input takes effect only once the queue has run, hence
 * runUntilIdle before the state is read.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/controls/tab_control.h"
#include "platform/window/keys.h"
#include "tests/platform/control_test_support.h"
#include "tests/platform/focused_window.h"
#include "tests/platform/notify_log.h"

using qotest::makeControl;

namespace {

// What a test keeps of a tab notification: the key of TCN_KEYDOWN, else 0.
WORD readTab(const NMHDR& hdr) {
  // NMHDR is the first member of NMTCKEYDOWN, so the cast reaches the key; the code is tested
  // first because other notifications need not carry the larger structure.
  return hdr.code == TCN_KEYDOWN ? reinterpret_cast<const NMTCKEYDOWN&>(hdr).wVKey : WORD(0);
}

// Holds the control under test in t, which stays null until make is called. The log, the parent
// window w and the driver ui come from the base, so they exist before notes is attached to the
// log.
struct Tabs : qotest::FocusedWindow {
  qotest::NotifyLog<NMHDR, WORD> notes{log, readTab};
  HWND t{};

  // Inserts the texts in order and gives each tab 100 plus its first index as lParam, so a tab can
  // still be recognised after others shift it. The log is cleared last, so tests start without
  // notes from the setup.
  void make(DWORD style, std::initializer_list<const char*> texts, RECT r = RECT{10, 10, 310, 190}) {
    t = makeControl(WC_TABCONTROLA, "", style, r, w, 9);
    int i = 0;
    for (const char* text : texts) {
      TCITEMA item{};
      item.mask = TCIF_TEXT | TCIF_PARAM;
      item.pszText = const_cast<char*>(text);
      item.lParam = 100 + i;
      SendMessageA(t, TCM_INSERTITEMA, static_cast<WPARAM>(i++), reinterpret_cast<LPARAM>(&item));
    }
    ui.runUntilIdle();
    notes.clear();
  }
  int current() { return static_cast<int>(SendMessageA(t, TCM_GETCURSEL, 0, 0)); }
  RECT rect(int index) {
    RECT r{};
    SendMessageA(t, TCM_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&r));
    return r;
  }
  POINT middle(int index) {
    RECT r = rect(index);
    return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  }
  // Destroying the parent takes the control with it; the queue is then run while the fixture's log
  // still exists.
  void TearDown() override {
    DestroyWindow(w);
    ui.runUntilIdle();
  }
};

TEST_F(Tabs, APressChoosesATabUnlessTheParentRefuses) {
  make(TCS_TABS, {"일반", "색깔", "글꼴"});
  EXPECT_EQ(current(), 0) << "the first tab inserted is the chosen one";
  POINT p = middle(2);
  ui.click(t, p.x, p.y);
  ui.runUntilIdle();
  EXPECT_EQ(current(), 2);
  EXPECT_EQ(GetFocus(), t);
  EXPECT_EQ(notes.codes, (std::vector<UINT>{TCN_SELCHANGING, TCN_SELCHANGE}));

  notes.clear();
  // TRUE is the parent's refusal: the choice stays on 2 and no TCN_SELCHANGE follows.
  notes.answers[TCN_SELCHANGING] = TRUE;
  ui.advance(1000);
  p = middle(1);
  ui.click(t, p.x, p.y);
  ui.runUntilIdle();
  EXPECT_EQ(current(), 2) << "the parent keeps the page";
  EXPECT_EQ(notes.codes, std::vector<UINT>{TCN_SELCHANGING});

  notes.clear();
  ui.advance(1000);
  p = middle(2);
  ui.click(t, p.x, p.y);
  ui.runUntilIdle();
  EXPECT_TRUE(notes.codes.empty()) << "the chosen tab again changes nothing";
}

TEST_F(Tabs, ArrowKeysMoveTheChoiceAndStopAtTheEnds) {
  make(TCS_TABS, {"일반", "색깔", "글꼴"});
  SetFocus(t);
  ui.runUntilIdle();
  struct Step {
    int key;
    LRESULT refuse;
    int after;
    std::vector<UINT> codes;
  };
  // The steps build on each other, so their order matters: the choice goes 0, 1, 2, stays at 2 at
  // the end and again when refused, then returns to 1. Down acts as Right and Up as Left. A key
  // that moves nothing is still reported by TCN_KEYDOWN.
  const Step steps[] = {
      {VK_RIGHT, 0, 1, {TCN_KEYDOWN, TCN_SELCHANGING, TCN_SELCHANGE}},
      {VK_DOWN, 0, 2, {TCN_KEYDOWN, TCN_SELCHANGING, TCN_SELCHANGE}},
      {VK_RIGHT, 0, 2, {TCN_KEYDOWN}},
      {VK_LEFT, TRUE, 2, {TCN_KEYDOWN, TCN_SELCHANGING}},
      {VK_UP, 0, 1, {TCN_KEYDOWN, TCN_SELCHANGING, TCN_SELCHANGE}},
      {'A', 0, 1, {TCN_KEYDOWN}},
  };
  for (const Step& s : steps) {
    notes.clear();
    // Set on every step, as a refusal left over from VK_LEFT would also stop VK_UP.
    notes.answers[TCN_SELCHANGING] = s.refuse;
    ui.pressKey(s.key);
    ui.runUntilIdle();
    EXPECT_EQ(current(), s.after) << s.key;
    EXPECT_EQ(notes.codes, s.codes) << s.key;
    // TCN_KEYDOWN comes first in each step, so the first value kept by readTab is the key.
    EXPECT_EQ(notes.seen[0], s.key);
  }
  EXPECT_EQ(SendMessageA(t, TCM_GETCURFOCUS, 0, 0), 1);
}

TEST_F(Tabs, TheProgramsChoiceIsSilent) {
  make(TCS_TABS, {"일반", "색깔", "글꼴"});
  EXPECT_EQ(SendMessageA(t, TCM_SETCURSEL, 2, 0), 0) << "answers the tab chosen before";
  // Only 0 to 2 exist; an index out of range answers -1 and leaves the choice at 2.
  EXPECT_EQ(SendMessageA(t, TCM_SETCURSEL, 7, 0), -1);
  EXPECT_EQ(current(), 2);
  EXPECT_TRUE(notes.codes.empty());
  SendMessageA(t, TCM_SETCURFOCUS, 0, 0);  // tabs: the focus is the choice, announced
  EXPECT_EQ(current(), 0);
  EXPECT_EQ(notes.codes, (std::vector<UINT>{TCN_SELCHANGING, TCN_SELCHANGE}));
}

TEST_F(Tabs, ButtonsKeepTheFocusApartFromTheChoice) {
  make(TCS_BUTTONS, {"일반", "색깔", "글꼴"});
  // With buttons this moves the focus alone; the same message on tabs changes the choice and
  // notifies.
  SendMessageA(t, TCM_SETCURFOCUS, 2, 0);
  EXPECT_EQ(SendMessageA(t, TCM_GETCURFOCUS, 0, 0), 2);
  EXPECT_EQ(current(), 0);
  EXPECT_TRUE(notes.codes.empty());
  POINT p = middle(1);
  ui.click(t, p.x, p.y);
  ui.runUntilIdle();
  EXPECT_EQ(current(), 1);
  EXPECT_NE(GetFocus(), t) << "buttons take the focus only with TCS_FOCUSONBUTTONDOWN";
}

TEST_F(Tabs, ItemsFollowInsertionsAndDeletions) {
  make(TCS_TABS, {"일반", "색깔", "글꼴"});
  SendMessageA(t, TCM_SETCURSEL, 1, 0);
  TCITEMA item{};
  item.mask = TCIF_TEXT;
  item.pszText = const_cast<char*>("처음");
  EXPECT_EQ(SendMessageA(t, TCM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item)), 0);
  EXPECT_EQ(current(), 2) << "the choice stays on its tab";
  char text[4];
  TCITEMA read{};
  read.mask = TCIF_TEXT | TCIF_PARAM;
  read.pszText = text;
  // The size counts the terminator: 3 bytes are left for text, too few for the second character.
  // The lParam of 101 shows that this is the tab first inserted at 1.
  read.cchTextMax = 4;
  ASSERT_TRUE(SendMessageA(t, TCM_GETITEMA, 2, reinterpret_cast<LPARAM>(&read)));
  EXPECT_EQ(std::string(text), "색") << "whole characters only";
  EXPECT_EQ(read.lParam, 101);
  EXPECT_TRUE(SendMessageA(t, TCM_DELETEITEM, 2, 0));
  EXPECT_EQ(current(), -1) << "the chosen tab is gone";
  EXPECT_EQ(SendMessageA(t, TCM_GETITEMCOUNT, 0, 0), 3);
  // Three tabs remain, at 0 to 2, so 3 is the first index past the end.
  EXPECT_FALSE(SendMessageA(t, TCM_DELETEITEM, 3, 0));
  EXPECT_FALSE(SendMessageA(t, TCM_GETITEMA, 3, reinterpret_cast<LPARAM>(&read)));
  SendMessageA(t, TCM_DELETEALLITEMS, 0, 0);
  EXPECT_EQ(SendMessageA(t, TCM_GETITEMCOUNT, 0, 0), 0);
  EXPECT_TRUE(notes.codes.empty());
}

TEST_F(Tabs, ManyTabsWrapIntoRowsAndTheChosenRowComesToThePage) {
  make(TCS_MULTILINE, {"첫째 장", "둘째 장", "셋째 장", "넷째 장", "다섯째 장", "여섯째 장"}, RECT{0, 0, 200, 150});
  int rows = static_cast<int>(SendMessageA(t, TCM_GETROWCOUNT, 0, 0));
  // The row comparisons below mean nothing unless the tabs really wrapped.
  ASSERT_GT(rows, 1);
  int last = 5;
  RECT before = rect(last);
  EXPECT_LT(before.bottom, rect(0).bottom) << "the chosen first tab's row lies next to the page";
  POINT p = middle(last);
  ui.click(t, p.x, p.y);
  ui.runUntilIdle();
  EXPECT_EQ(current(), last);
  EXPECT_GT(rect(last).bottom, rect(0).bottom) << "now the last tab's row is";
  // Each full row is stretched to the width.
  EXPECT_EQ(rect(last).right, 198);

  make(TCS_TABS, {"첫째 장", "둘째 장", "셋째 장", "넷째 장", "다섯째 장", "여섯째 장"}, RECT{0, 0, 200, 150});
  EXPECT_EQ(SendMessageA(t, TCM_GETROWCOUNT, 0, 0), 1) << "a single-line control keeps one row";
}

TEST_F(Tabs, AdjustRectGoesBetweenWindowAndDisplayArea) {
  for (DWORD style : {DWORD(TCS_TABS), DWORD(TCS_BUTTONS)}) {
    make(style, {"일반", "색깔"});
    RECT r{0, 0, 300, 180};
    SendMessageA(t, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&r));
    EXPECT_GE(r.top, rect(0).bottom) << "the display area lies under the tabs";
    EXPECT_LE(r.right, 300);
    // TRUE turns the display area back into the window rectangle, so the round trip must restore
    // all four edges exactly.
    SendMessageA(t, TCM_ADJUSTRECT, TRUE, reinterpret_cast<LPARAM>(&r));
    EXPECT_EQ(r.left, 0);
    EXPECT_EQ(r.top, 0);
    EXPECT_EQ(r.right, 300);
    EXPECT_EQ(r.bottom, 180);
    // The next make overwrites t, so this control is destroyed while its handle is still known.
    DestroyWindow(t);
  }
}

TEST_F(Tabs, SizesAndHitTests) {
  make(TCS_FIXEDWIDTH, {"일반", "색깔"});
  SendMessageA(t, TCM_SETITEMSIZE, 0, MAKELPARAM(80, 24));
  EXPECT_EQ(rect(1).right - rect(1).left, 80);
  EXPECT_EQ(rect(1).bottom - rect(1).top, 24);
  TCHITTESTINFO hit{middle(1), 0};
  EXPECT_EQ(SendMessageA(t, TCM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)), 1);
  EXPECT_EQ(hit.flags, static_cast<UINT>(TCHT_ONITEMLABEL));
  // Below the 24-pixel tabs and right of both 80-pixel ones, so no tab is hit.
  hit.pt = POINT{250, 100};
  EXPECT_EQ(SendMessageA(t, TCM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)), -1);
  EXPECT_EQ(hit.flags, static_cast<UINT>(TCHT_NOWHERE));
  hit.pt = POINT{rect(0).right, rect(0).top + 5};  // the chosen tab stands out over its neighbour
  EXPECT_EQ(SendMessageA(t, TCM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)), 0);
}

// Checks only that the pictures can be written; how the tabs look is left to the eye. Each control
// is destroyed before the next is made, so that it does not show in the following picture.
TEST_F(Tabs, Picture) {
  make(TCS_TABS, {"일반", "색깔", "글꼴"});
  SendMessageA(t, TCM_SETCURSEL, 1, 0);
  SetFocus(t);
  EXPECT_TRUE(ui.writePng(w, std::string(QO_TEST_BINARY_DIR) + "/tab_control.png"));
  DestroyWindow(t);
  make(TCS_MULTILINE, {"첫째 장", "둘째 장", "셋째 장", "넷째 장", "다섯째 장", "여섯째 장"}, RECT{10, 10, 210, 150});
  SendMessageA(t, TCM_SETCURSEL, 4, 0);
  EXPECT_TRUE(ui.writePng(w, std::string(QO_TEST_BINARY_DIR) + "/tab_control_rows.png"));
  DestroyWindow(t);
  make(TCS_BUTTONS, {"일반", "색깔", "글꼴"});
  SendMessageA(t, TCM_SETCURSEL, 2, 0);
  EXPECT_TRUE(ui.writePng(w, std::string(QO_TEST_BINARY_DIR) + "/tab_buttons.png"));
}

}  // namespace
