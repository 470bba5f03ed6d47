// The tool bar: its layout from the show list, its size by border kind, its
// buttons' clicks turned into the items' commands, and its painting.
#include "controls/toolbar.h"

#include <memory>

#include "control_windows.h"
#include "platform/gdi/gdi.h"
#include "platform/window/system_metrics.h"
#include "platform/window/window.h"
#include "platform/window/window_styles.h"

namespace {

using controltest::ControlWindows;

// Builds tool bars, lays them out from show lists and checks the geometry, the messages to the
// parent and the painted pixels. make() creates a bar and gives it its items; showItem() then
// places the buttons; place() moves the bar into view and paints it, which mouse and pixel checks
// need first. Bars come from newToolbar and go back through deleteToolbar, which the unique
// pointer calls by way of this deleter.
struct ToolbarDeleter {
  void operator()(cToolbar* bar) const { deleteToolbar(bar); }
};
using ToolbarPtr = std::unique_ptr<cToolbar, ToolbarDeleter>;

class Toolbar : public ControlWindows {
 protected:
  ToolbarPtr make(int border, int n, int firstKind = 0) {
    ToolbarPtr bar(newToolbar(parent, 40, border));
    std::vector<TBITEM> items(static_cast<size_t>(n));
    // The first item alone takes the kind asked for. Commands run from 1000, so button i stands
    // for command 1000 + i.
    for (int i = 0; i < n; ++i) items[size_t(i)] = TBITEM{i == 0 ? firstKind : 0, nullptr, uint16_t(1000 + i), "도움말"};
    bar->setItem(items.data(), n);
    return bar;
  }
  void place(cToolbar& bar) {
    bar.move(0, 0);
    bar.show();
    ui.runUntilIdle();
  }
  // Gives the button's left edge in the bar's client coordinates. Both are taken in screen
  // coordinates first, and measuring from the client origin leaves the bar's border out.
  int buttonX(const cToolbar& bar, int i) {
    RECT r, b;
    GetWindowRect(bar.wnd(), &b);
    GetWindowRect(bar.button(i)->wnd(), &r);
    POINT origin{0, 0};
    ClientToScreen(bar.wnd(), &origin);
    return r.left - origin.x;
  }
};

TEST_F(Toolbar, IsAHiddenChildMadeOffThePlaceWithItsBorderStyle) {
  for (int kind : {0, 1, 2, 3, 4, 5}) {
    SCOPED_TRACE(kind);
    ToolbarPtr bar(newToolbar(parent, 40, kind));
    char name[32] = "";
    GetClassNameA(bar->wnd(), name, sizeof name);
    EXPECT_STREQ(name, "qoTOOLBAR");
    EXPECT_FALSE(IsWindowVisible(bar->wnd()));
    EXPECT_EQ(GetDlgCtrlID(bar->wnd()), 40);
    LONG style = GetWindowLongA(bar->wnd(), GWL_STYLE);
    // Kinds 0 and 4 have no window border, which is why they come out two pixels lower in the
    // height test.
    EXPECT_EQ((style & WS_BORDER) != 0, kind != 0 && kind != 4);
    EXPECT_EQ(style & (WS_CLIPSIBLINGS | WS_CLIPCHILDREN), LONG(WS_CLIPSIBLINGS | WS_CLIPCHILDREN));
    RECT r;
    GetWindowRect(bar->wnd(), &r);
    // The width before a show list has laid the bar out.
    EXPECT_EQ(r.right - r.left, 100);
  }
}

TEST_F(Toolbar, MakesAtMostAHundredButtonsAndAnswersOnlyForThoseItHas) {
  ToolbarPtr bar = make(0, 120);
  EXPECT_EQ(bar->buttonCount(), 100);
  // With 100 buttons the last index is 99, so 100 is the first one outside. Reading there answers
  // 0 and setting a state there does nothing.
  EXPECT_EQ(bar->isChecked(100), 0);
  EXPECT_EQ(bar->isChecked(-1), 0);
  bar->setState(100, 1);
  bar->setState(-3, 1);
  // A null array leaves the buttons as they are, whatever count comes with it.
  bar->setItem(nullptr, 5);
  bar->setItem(nullptr, 0);
  EXPECT_EQ(bar->buttonCount(), 100);
  const TBITEM two[] = {{0, nullptr, 1, "가"}, {1, nullptr, 2, "나"}};
  // A new array replaces the former buttons instead of adding to them.
  bar->setItem(two, 2);
  EXPECT_EQ(bar->buttonCount(), 2);
  EXPECT_FALSE(bar->button(0)->isFocusable());
  // The button's control id is its index, not its command, which is 2 here. The bar uses the index
  // to find the item when a click arrives.
  EXPECT_EQ(GetDlgCtrlID(bar->button(1)->wnd()), 1);
  // New buttons stay hidden until a show list names them.
  EXPECT_FALSE(IsWindowVisible(bar->button(1)->wnd()));
}

TEST_F(Toolbar, AShowListPlacesButtonsAndSeparatorsAndHidesTheRest) {
  ToolbarPtr bar = make(0, 3);
  place(*bar);
  // -1 stands for a separator and -9 ends the list, so the 1 after it is not read and button 1 is
  // hidden.
  const int list[] = {2, -1, 0, -9, 1};
  notes.clear();
  bar->showItem(list);
  EXPECT_EQ(buttonX(*bar, 2), 10);
  // Button 2 takes 10 to 33, the separator line stands 2 further at 35, and the next button starts
  // at 39, 6 after the last one ended. That button ends at 62, and 3 more pixels give the width of
  // 65.
  EXPECT_EQ(buttonX(*bar, 0), 39);
  EXPECT_FALSE(IsWindowVisible(bar->button(1)->wnd()));
  EXPECT_TRUE(IsWindowVisible(bar->button(2)->wnd()));
  ASSERT_EQ(bar->separatorPositions().count(), 1);
  EXPECT_EQ(bar->separatorPositions()[0], 35);
  EXPECT_EQ(bar->size().cx, 65);
  EXPECT_EQ(bar->size().cy, 25);
  RECT r;
  GetWindowRect(bar->wnd(), &r);
  EXPECT_EQ(r.right - r.left, 65);
  EXPECT_EQ(codes(), (std::vector<WPARAM>{NOTI_TOOLBARSIZED}));
  // The separator: shadow, then highlight, from y 5 to H - 3.
  EXPECT_EQ(ui.pixel(bar->wnd(), 35, 5), GetSysColor(COLOR_BTNSHADOW));
  EXPECT_EQ(ui.pixel(bar->wnd(), 35, 19), GetSysColor(COLOR_BTNSHADOW));
  EXPECT_EQ(ui.pixel(bar->wnd(), 35, 20), GetSysColor(COLOR_BTNFACE));
  EXPECT_EQ(ui.pixel(bar->wnd(), 36, 12), GetSysColor(COLOR_BTNHIGHLIGHT));
  // Entries that name no button are passed over; a null list changes nothing.
  const int odd[] = {7, 0, -5, 1, -100};
  // 7 is beyond the last button and -5 means nothing, so both are skipped without leaving a gap.
  // -100 ends the list as -9 does.
  bar->showItem(odd);
  EXPECT_EQ(buttonX(*bar, 0), 10);
  EXPECT_EQ(buttonX(*bar, 1), 33);
  bar->showItem(nullptr);
  // The layout from the list before still holds: 10 + 2 * 23 + 3 = 59.
  EXPECT_EQ(bar->size().cx, 59);
}

TEST_F(Toolbar, ItsHeightFollowsTheButtonsAndTheBorderKind) {
  struct Case {
    int border;
    // A row of buttons 23 high plus 2 gives 25, and a border of one pixel above and below makes it
    // 27.
    int height;
  } cases[] = {{0, 25}, {1, 27}, {2, 27}, {3, 27}, {4, 25}, {5, 27}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.border);
    ToolbarPtr bar = make(c.border, 4);
    // The temporary vector lives until the end of this statement, so the pointer is good for the
    // length of the call and no longer.
    bar->showItem(std::vector<int>{0, 1, 2, 3, -9}.data());
    EXPECT_EQ(bar->size().cy, c.height);
    EXPECT_EQ(bar->size().cx, 10 + 4 * 23 + 3);
    RECT r;
    GetWindowRect(bar->wnd(), &r);
    EXPECT_EQ(r.bottom - r.top, c.height);
  }
  ToolbarPtr bar = make(3, 2);
  bar->setButtonSize(30, 0);
  // The new button size takes effect at once, without another show list. The height of 0 leaves
  // the buttons 23 high, so the bar stays at 27.
  EXPECT_EQ(bar->size().cx, 10 + 2 * 30 + 3);
  EXPECT_EQ(bar->size().cy, 27);
  bar->setButtonSize(-1, 40);
  // 40 for the buttons, 2 around them and 2 for the border make 44.
  EXPECT_EQ(bar->size().cy, 44);
}

TEST_F(Toolbar, AButtonClickReachesTheParentAsTheItemsCommand) {
  ToolbarPtr bar = make(3, 3);
  bar->showItem(std::vector<int>{0, 1, 2, -9}.data());
  place(*bar);
  click(bar->button(1)->wnd(), 10, 10);
  ASSERT_EQ(commands.size(), 1u);
  // The button reports its index 1 to the bar, and the bar sends the parent command 1001 with
  // itself as the sender.
  EXPECT_EQ(commands[0].id, 1001);
  EXPECT_EQ(commands[0].code, 0);
  EXPECT_EQ(commands[0].from, bar->wnd());
  // Codes other than 0 and ids that name no button are ignored.
  SendMessageA(bar->wnd(), WM_COMMAND, MAKEWPARAM(1, 5), 0);
  SendMessageA(bar->wnd(), WM_COMMAND, MAKEWPARAM(7, 0), 0);
  EXPECT_EQ(commands.size(), 1u);
}

TEST_F(Toolbar, HoldingARepeatingButtonSendsItsCommandAtOnceAndThenRepeatedly) {
  // Kind 1 makes the first button a repeating one; the second keeps kind 0 for comparison.
  ToolbarPtr bar = make(0, 2, 1);
  bar->showItem(std::vector<int>{0, 1, -9}.data());
  place(*bar);
  press(bar->button(0)->wnd(), 10, 10);
  EXPECT_EQ(commandCount(1000), 1);
  hold(550);
  EXPECT_EQ(commandCount(1000), 2);
  hold(100);
  // The count goes 1 at the press, 2 after the first 550 and 4 after another 100: the first repeat
  // waits longer than those that follow.
  EXPECT_EQ(commandCount(1000), 4);
  release(bar->button(0)->wnd(), 10, 10);
  click(bar->button(1)->wnd(), 10, 10);
  // Waiting this long after the click shows that the plain button sends its command once.
  hold(600);
  EXPECT_EQ(commandCount(1001), 1);
}

TEST_F(Toolbar, StatesEnableCheckAndDisable) {
  ToolbarPtr bar = make(0, 2);
  bar->setState(0, 1);
  EXPECT_EQ(bar->isChecked(0), 1);
  bar->setState(0, 2);
  // State 2 disables the button but keeps its check mark, and state 0 below takes both away.
  EXPECT_EQ(bar->isChecked(0), 1);
  EXPECT_TRUE(bar->button(0)->isDisabled());
  // An unknown state leaves the button as it was, here disabled.
  bar->setState(0, 7);
  EXPECT_TRUE(bar->button(0)->isDisabled());
  bar->setState(0, 0);
  EXPECT_EQ(bar->isChecked(0), 0);
  EXPECT_FALSE(bar->button(0)->isDisabled());
}

TEST_F(Toolbar, TheButtonsNotificationsAndTheContextMenuGoToTheParent) {
  ToolbarPtr bar = make(0, 2);
  bar->showItem(std::vector<int>{0, 1, -9}.data());
  place(*bar);
  // Laying the bar out has already sent a size notice, which would spoil the exact list checked
  // below.
  notes.clear();
  moveTo(bar->button(1)->wnd(), 5, 6);
  ASSERT_EQ(codes(), (std::vector<WPARAM>{NOTI_COMMENT, NOTI_MOUSEMOVE}));
  EXPECT_EQ(notes[0].text, "도움말");
  // The notice carries the button's own window and coordinates, not those of the bar.
  EXPECT_EQ(notes[1].from, bar->button(1)->wnd());
  EXPECT_EQ(notes[1].x, 5);
  UINT contextSeen = 0;
  windows.setHandler(parent, [&](HWND, UINT msg, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (msg == WM_CONTEXTMENU) contextSeen++;
    // Returning no value lets the message go on to its usual handling.
    return std::nullopt;
  });
  SendMessageA(bar->wnd(), WM_CONTEXTMENU, 0, 0);
  EXPECT_EQ(contextSeen, 1u);
}

TEST_F(Toolbar, TheGripperAndTheBorderArePaintedInTheSystemColours) {
  const COLORREF high = GetSysColor(COLOR_BTNHIGHLIGHT), shadow = GetSysColor(COLOR_BTNSHADOW);
  ToolbarPtr bar = make(2, 2);
  bar->showItem(std::vector<int>{0, 1, -9}.data());
  place(*bar);
  // Client pixels; the bar's border lies outside the client area.
  EXPECT_EQ(ui.pixel(bar->wnd(), 3, 1), high);
  // The gripper spans columns 3 to 5 and rows 1 to 23: highlight on its left and top, shadow on
  // its right and bottom, the face colour in between.
  EXPECT_EQ(ui.pixel(bar->wnd(), 3, 22), high);
  EXPECT_EQ(ui.pixel(bar->wnd(), 5, 1), high);
  EXPECT_EQ(ui.pixel(bar->wnd(), 3, 23), shadow);
  EXPECT_EQ(ui.pixel(bar->wnd(), 5, 2), shadow);
  EXPECT_EQ(ui.pixel(bar->wnd(), 5, 22), shadow);
  EXPECT_EQ(ui.pixel(bar->wnd(), 4, 10), GetSysColor(COLOR_BTNFACE));
  EXPECT_EQ(ui.pixel(bar->wnd(), 6, 10), GetSysColor(COLOR_BTNFACE));
  EXPECT_EQ(ui.pixel(bar->wnd(), -1, 5), shadow);  // sunken: top and left in shadow
  EXPECT_EQ(ui.pixel(bar->wnd(), 5, -1), shadow);
  // The bar is 27 high with a border of 1 on each side, so the client rows run from 0 to 24 and
  // row 25 is the bottom border.
  EXPECT_EQ(ui.pixel(bar->wnd(), 5, 25), high);
  // The width is 59 in the same way, so client column 59 - 2 = 57 is the right border.
  EXPECT_EQ(ui.pixel(bar->wnd(), bar->size().cx - 2, 5), high);
}

}  // namespace
