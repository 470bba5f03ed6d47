/*
 * Checks the status bar control by sending it the SB_ messages a program would and reading back
 * its answers, its place and its pixels. The fixture creates a bar with a size grip in a focused
 * window, and each test sets up the parts it needs. What the bar tells its parent, as WM_NOTIFY,
 * WM_DRAWITEM or WM_SYSCOMMAND, is caught by handlers put in the parent's log. A last test,
 * without the fixture, checks that the common controls start and that their window classes are
 * registered.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "platform/controls/status_bar.h"
#include "tests/platform/control_test_support.h"
#include "tests/platform/focused_window.h"

namespace {

struct StatusBars : qotest::FocusedWindow {
  HWND bar{};
  void SetUp() override {
    FocusedWindow::SetUp();
    // The bar gets the control id 3, which comes back as CtlID when an owner-drawn part is drawn.
    bar = CreateStatusWindowA(WS_CHILD | WS_VISIBLE | SBARS_SIZEGRIP, "준비", w, 3);
    ui.runUntilIdle();
  }
  void TearDown() override { DestroyWindow(w); }
  // The bar's rectangle in the parent's client coordinates, so it can be compared directly with
  // the parent's client area.
  RECT placed() const {
    RECT r;
    GetWindowRect(bar, &r);
    MapWindowPoints(nullptr, w, reinterpret_cast<POINT*>(&r), 2);
    return r;
  }
};

TEST_F(StatusBars, ItSitsAlongTheParentsBottomAndFollowsItsSize) {
  ASSERT_TRUE(bar);
  RECT c;
  GetClientRect(w, &c);
  RECT r = placed();
  int height = r.bottom - r.top;
  EXPECT_GT(height, 12);
  EXPECT_EQ(r.left, 0);
  EXPECT_EQ(r.right, c.right);
  EXPECT_EQ(r.bottom, c.bottom);
  SetWindowPos(w, nullptr, 0, 0, 300, 200, SWP_NOMOVE | SWP_NOZORDER);
  // The size in the message is 0: the bar takes its place from the parent's client area and not
  // from the parameters.
  SendMessageA(bar, WM_SIZE, 0, 0);  // as the parent passes its WM_SIZE on
  GetClientRect(w, &c);
  r = placed();
  EXPECT_EQ(r.right, c.right);
  EXPECT_EQ(r.bottom, c.bottom);
  // A larger least height counts from the next WM_SIZE.
  SendMessageA(bar, SB_SETMINHEIGHT, 40, 0);
  SendMessageA(bar, WM_SIZE, 0, 0);
  r = placed();
  int borders[3] = {};
  EXPECT_TRUE(SendMessageA(bar, SB_GETBORDERS, 0, reinterpret_cast<LPARAM>(borders)));
  // The least height is that of the area inside the borders, so the vertical border, borders[1],
  // is added above and below the 40.
  EXPECT_EQ(r.bottom - r.top, 40 + 2 * borders[1]);
}

TEST_F(StatusBars, PartsKeepTheirTextsAndKinds) {
  // Right edges in the bar's client coordinates; -1 runs the last part to the end of the bar.
  int edges[] = {100, 200, -1};
  EXPECT_TRUE(SendMessageA(bar, SB_SETPARTS, 3, reinterpret_cast<LPARAM>(edges)));
  int got[4] = {};
  // There is room for four edges, but the answer is the number of parts the bar has.
  EXPECT_EQ(SendMessageA(bar, SB_GETPARTS, 4, reinterpret_cast<LPARAM>(got)), 3);
  EXPECT_EQ(got[0], 100);
  EXPECT_EQ(got[2], -1);
  // wParam joins the part's index in the low byte with its drawing kind above it.
  EXPECT_TRUE(SendMessageA(bar, SB_SETTEXT, 1 | SBT_POPOUT, reinterpret_cast<LPARAM>("레코드 5")));
  char text[64] = {};
  LRESULT answer = SendMessageA(bar, SB_GETTEXT, 1, reinterpret_cast<LPARAM>(text));
  EXPECT_STREQ(text, "레코드 5");
  // The low word is the text's length in bytes, which for Korean text is more than its characters,
  // and the high word is the kind.
  EXPECT_EQ(LOWORD(answer), std::strlen("레코드 5"));
  EXPECT_EQ(HIWORD(answer), SBT_POPOUT);
  EXPECT_EQ(SendMessageA(bar, SB_GETTEXTLENGTH, 1, 0), MAKELONG(std::strlen("레코드 5"), SBT_POPOUT));
  EXPECT_FALSE(SendMessageA(bar, SB_SETTEXT, 3, reinterpret_cast<LPARAM>("없음"))) << "there is no fourth part";
  // The window text is the first part's.
  EXPECT_EQ(GetWindowTextLengthA(bar), static_cast<int>(std::strlen("준비")));
  SetWindowTextA(bar, "작업 중");
  SendMessageA(bar, SB_GETTEXT, 0, reinterpret_cast<LPARAM>(text));
  EXPECT_STREQ(text, "작업 중");
  // Parts follow each other two pixels apart, the last one stops at the grip.
  RECT r1{}, r2{}, whole;
  EXPECT_TRUE(SendMessageA(bar, SB_GETRECT, 1, reinterpret_cast<LPARAM>(&r1)));
  EXPECT_TRUE(SendMessageA(bar, SB_GETRECT, 2, reinterpret_cast<LPARAM>(&r2)));
  GetClientRect(bar, &whole);
  // Part 1 starts two pixels after the edge at 100 and part 2 two pixels after 200. The last part
  // ends one scroll bar's width before the bar does, which leaves room for the grip.
  EXPECT_EQ(r1.left, 102);
  EXPECT_EQ(r1.right, 200);
  EXPECT_EQ(r2.left, 202);
  EXPECT_EQ(r2.right, whole.right - GetSystemMetrics(SM_CXVSCROLL));
  EXPECT_FALSE(SendMessageA(bar, SB_GETRECT, 5, reinterpret_cast<LPARAM>(&r1)));
  // A bar has at least one part, so a count of 0 is refused.
  EXPECT_FALSE(SendMessageA(bar, SB_SETPARTS, 0, reinterpret_cast<LPARAM>(edges)));
}

TEST_F(StatusBars, SimpleModeShowsItsOwnTextAndTellsTheParent) {
  int edges[] = {100, -1};
  SendMessageA(bar, SB_SETPARTS, 2, reinterpret_cast<LPARAM>(edges));
  SendMessageA(bar, SB_SETTEXT, 1, reinterpret_cast<LPARAM>("둘째"));
  std::vector<UINT> codes;
  log.handlers[WM_NOTIFY] = [&](HWND, WPARAM id, LPARAM lp) -> LRESULT {
    const auto* hdr = reinterpret_cast<const NMHDR*>(lp);
    EXPECT_EQ(hdr->hwndFrom, bar);
    // The parent gets the control's id twice, in wParam and in the header, and the two must agree.
    EXPECT_EQ(hdr->idFrom, id);
    codes.push_back(hdr->code);
    return 0;
  };
  SendMessageA(bar, SB_SIMPLE, TRUE, 0);
  // The second TRUE changes nothing and sends no notification; going back to FALSE below brings
  // the count to two.
  SendMessageA(bar, SB_SIMPLE, TRUE, 0);
  EXPECT_EQ(codes, std::vector<UINT>{SBN_SIMPLEMODECHANGE});
  EXPECT_TRUE(SendMessageA(bar, SB_ISSIMPLE, 0, 0));
  // SB_SIMPLEID addresses the simple mode's own text, which is stored apart from the parts.
  SendMessageA(bar, SB_SETTEXT, SB_SIMPLEID, reinterpret_cast<LPARAM>("도움말 한 줄"));
  char text[64] = {};
  SendMessageA(bar, SB_GETTEXT, SB_SIMPLEID, reinterpret_cast<LPARAM>(text));
  EXPECT_STREQ(text, "도움말 한 줄");
  SendMessageA(bar, SB_SIMPLE, FALSE, 0);
  EXPECT_EQ(codes.size(), 2u);
  SendMessageA(bar, SB_GETTEXT, 1, reinterpret_cast<LPARAM>(text));
  EXPECT_STREQ(text, "둘째") << "the parts keep their texts";
}

TEST_F(StatusBars, OwnerDrawnPartsAreDrawnByTheParent) {
  int edges[] = {80, 160, -1};
  SendMessageA(bar, SB_SETPARTS, 3, reinterpret_cast<LPARAM>(edges));
  std::vector<DRAWITEMSTRUCT> drawn;
  log.handlers[WM_DRAWITEM] = [&](HWND, WPARAM, LPARAM lp) -> LRESULT {
    // Copied, because the structure behind lParam is valid only while the message is handled.
    drawn.push_back(*reinterpret_cast<const DRAWITEMSTRUCT*>(lp));
    return TRUE;
  };
  // For an owner-drawn part lParam is a plain value of the program's. The bar keeps it, returns it
  // from SB_GETTEXT and passes it on as itemData, but never reads it as a string.
  SendMessageA(bar, SB_SETTEXT, 2 | SBT_OWNERDRAW, 0x1234);
  EXPECT_EQ(SendMessageA(bar, SB_GETTEXT, 2, 0), 0x1234);
  ui.runUntilIdle();
  ASSERT_EQ(drawn.size(), 1u);
  EXPECT_EQ(drawn[0].itemID, 2u);
  EXPECT_EQ(drawn[0].itemData, 0x1234u);
  EXPECT_EQ(drawn[0].CtlID, 3u);
  EXPECT_EQ(drawn[0].hwndItem, bar);
  // Part 2 starts at 160 + 2 = 162, and its border takes one pixel more.
  EXPECT_EQ(drawn[0].rcItem.left, 163) << "inside the part's border";
}

TEST_F(StatusBars, TheGripSizesTheParent) {
  std::vector<WPARAM> commands;
  log.handlers[WM_SYSCOMMAND] = [&](HWND, WPARAM wp, LPARAM) -> LRESULT {
    commands.push_back(wp);
    return 0;
  };
  RECT c;
  GetClientRect(bar, &c);
  ui.click(bar, c.right - 3, c.bottom - 3);
  // The same height but at the left end, outside the grip: it must add no second command.
  ui.click(bar, 10, c.bottom - 3);
  ui.runUntilIdle();
  EXPECT_EQ(commands, std::vector<WPARAM>{SC_SIZE | 8});
}

TEST_F(StatusBars, PictureOfPartKinds) {
  int edges[] = {120, 220, 300, -1};
  SendMessageA(bar, SB_SETPARTS, 4, reinterpret_cast<LPARAM>(edges));
  SendMessageA(bar, SB_SETTEXT, 0 | SBT_NOBORDERS, reinterpret_cast<LPARAM>("테두리 없음"));
  // A tab centres the text after it, and a second tab, as in the last part, aligns it right.
  SendMessageA(bar, SB_SETTEXT, 1, reinterpret_cast<LPARAM>("왼\t가운데"));
  SendMessageA(bar, SB_SETTEXT, 2 | SBT_POPOUT, reinterpret_cast<LPARAM>("튀어나옴"));
  SendMessageA(bar, SB_SETTEXT, 3, reinterpret_cast<LPARAM>("\t\t오른쪽"));
  ui.runUntilIdle();
  EXPECT_TRUE(ui.writePng(w, std::string(QO_TEST_BINARY_DIR) + "/status_bar.png"));
  RECT r;
  SendMessageA(bar, SB_GETRECT, 1, reinterpret_cast<LPARAM>(&r));
  // The top row of a part is its upper border: shadow for the default sunken kind, highlight for
  // SBT_POPOUT.
  EXPECT_EQ(ui.pixel(bar, r.left + 20, r.top), GetSysColor(COLOR_3DSHADOW)) << "a sunken part";
  SendMessageA(bar, SB_GETRECT, 2, reinterpret_cast<LPARAM>(&r));
  EXPECT_EQ(ui.pixel(bar, r.left + 20, r.top), GetSysColor(COLOR_3DHILIGHT)) << "a raised part";
}

TEST(CommonControls, StartingChecksTheRecordSize) {
  INITCOMMONCONTROLSEX good{sizeof good, ICC_BAR_CLASSES | ICC_PROGRESS_CLASS | ICC_UPDOWN_CLASS};
  EXPECT_TRUE(InitCommonControlsEx(&good));
  // A size that does not match the structure is refused, as is a null pointer.
  INITCOMMONCONTROLSEX bad{3, ICC_BAR_CLASSES};
  EXPECT_FALSE(InitCommonControlsEx(&bad));
  EXPECT_FALSE(InitCommonControlsEx(nullptr));
  InitCommonControls();
  WNDCLASSA wc{};
  for (const char* name : {STATUSCLASSNAMEA, PROGRESS_CLASSA, TRACKBAR_CLASSA, UPDOWN_CLASSA})
    EXPECT_TRUE(GetClassInfoA(nullptr, name, &wc)) << name;
}

}  // namespace
