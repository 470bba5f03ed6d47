// The list box with columns driven as a person drives it: clicked, keyed,
// several items marked, and painted with its columns and ticks.
#include "controls/list_box.h"

#include <memory>

#include "control_windows.h"
#include "platform/controls/listbox.h"
#include "platform/gdi/gdi.h"
#include "platform/window/keys.h"
#include "platform/window/system_metrics.h"
#include "platform/window/window.h"

namespace {

using controltest::ControlWindows;
using controltest::str;

// Passed to every list that `make()` creates, including the three lists that stand side by side in
// the picture test.
constexpr unsigned short kListId = 11;

// Each test builds its own lists through `make()`, drives them with the inherited mouse and
// keyboard helpers, and reads the result from the list itself, from the notifications the parent
// collected, or from painted pixels.
class ListBoxControl : public ControlWindows {
 protected:
  std::unique_ptr<cListbox> make(int flags, int border = 2) {
    // Three of the four items hold tab-separated pieces, one for each column; the last has a
    // single piece. The white fill is what lets the pixel tests count ink against a known
    // background.
    auto l = std::make_unique<cListbox>(parent, kListId, border, flags);
    for (const char* item : {"WWW\tWWW\tWWW", "가나\t다라\t마바", "하나\t둘\t셋", "끝"}) l->add(item);
    l->setFillColor(RGB(255, 255, 255));
    l->movesize(10, 10, 300, 120);
    ui.runUntilIdle();
    return l;
  }
  std::vector<WPARAM> keysToParent() {
    std::vector<WPARAM> out;
    // Keeps arrival order and drops other notification codes, so a test can compare the exact
    // sequence of keys the list passed on.
    for (const auto& n : notes)
      if (n.code == NOTI_KEYDOWN) out.push_back(static_cast<WPARAM>(n.key));
    return out;
  }
  // The vertical middle of item `i`, true only while the list is not scrolled. With an item height
  // of 16, item 1 gives 16 + 8 = 24.
  int row(const cListbox& l, int i) { return i * l.itemHeight() + l.itemHeight() / 2; }
};

TEST_F(ListBoxControl, IsAVisibleOwnerDrawnListOfItsClassWithAValuePerItem) {
  auto l = make(0);
  char name[32] = "";
  GetClassNameA(l->wnd(), name, sizeof name);
  EXPECT_EQ(str(name), "qoCLISTBOXCLASS");
  EXPECT_TRUE(IsWindowVisible(l->wnd()));
  EXPECT_EQ(cListbox::of(l->wnd()), l.get());
  EXPECT_EQ(reinterpret_cast<cListbox*>(SendMessageA(l->wnd(), WM_APP, 0, 0)), l.get());
  EXPECT_EQ(l->count(), 4);
  EXPECT_EQ(l->value(2), 0);
  l->setValue(2, 77);
  EXPECT_EQ(l->value(2), 77);
  EXPECT_EQ(str(l->text(1)), "가나\t다라\t마바");
  // Four items make 0 to 3 the valid indexes, so -1 and 4 probe just past both ends and get an
  // empty string.
  EXPECT_EQ(str(l->text(-1)), "");
  EXPECT_EQ(str(l->text(4)), "");
  EXPECT_EQ(l->find("끝"), 3);
  // `find` wants the whole text, so a first syllable finds nothing, while `findFirst` and `select`
  // accept a beginning and reach items 2 and 1.
  EXPECT_EQ(l->find("하"), -1);
  EXPECT_EQ(l->findFirst(-1, "하"), 2);
  EXPECT_EQ(l->select(-1, "가"), 1);
  EXPECT_EQ(l->curIndex(), 1);
  EXPECT_EQ(l->selectExact("끝"), 3);
  EXPECT_EQ(l->curIndex(), 3);
  EXPECT_EQ(l->selectIndex(-1), -1);
  EXPECT_EQ(l->curIndex(), -1);
  EXPECT_EQ(l->selectedCount(), 0);
  l->remove(0);
  EXPECT_EQ(l->count(), 3);
  EXPECT_EQ(l->insert(0, "처음"), 0);
  cArrayStr texts;
  texts.append("ㄱ");
  // Replaces the contents rather than adding to them: four items become one.
  l->setContents(texts);
  EXPECT_EQ(l->count(), 1);
  l->removeAll();
  EXPECT_EQ(l->count(), 0);
}

TEST_F(ListBoxControl, UpAndDownMoveTheSelectionAndEveryOtherKeyGoesToTheParent) {
  auto l = make(0);
  click(l->wnd(), 20, row(*l, 1));
  EXPECT_EQ(l->curIndex(), 1);
  EXPECT_EQ(codes().back(), WPARAM(NOTI_ACTIVATED));
  notes.clear();
  pressKey(VK_RIGHT);
  pressKey(VK_RETURN);
  pressKey(VK_TAB);
  EXPECT_EQ(keysToParent(), (std::vector<WPARAM>{VK_RIGHT, VK_RETURN, VK_TAB}));
  EXPECT_EQ(l->curIndex(), 1);
  pressKey(VK_DOWN);
  EXPECT_EQ(l->curIndex(), 2);
  pressKey(VK_HOME);
  EXPECT_EQ(l->curIndex(), 0);
  // Still the three keys from before: Down and Home were used by the list to move the selection
  // and did not reach the parent.
  EXPECT_EQ(keysToParent().size(), 3u);
}

TEST_F(ListBoxControl, SelectionRulesOfTheThreeKinds) {
  auto single = make(0);
  single->selectIndex(2);
  // The selected item is 2, yet deselecting 0 clears it: this kind has just one selection to drop.
  single->deselect(0);
  EXPECT_EQ(single->curIndex(), -1);
  single.reset();
  auto multiple = make(kListMultipleSelection);
  click(multiple->wnd(), 20, row(*multiple, 0));
  click(multiple->wnd(), 20, row(*multiple, 2));
  EXPECT_EQ(multiple->selectedCount(), 2);
  // Unlike in the single-selection list, -1 clears nothing here, and both marks stay.
  EXPECT_EQ(multiple->selectIndex(-1), -1);
  EXPECT_EQ(multiple->selectedCount(), 2);
  // A second click on a marked item takes its mark off and leaves item 2 alone.
  click(multiple->wnd(), 20, row(*multiple, 0));
  EXPECT_EQ(multiple->isSelected(0), 0);
  EXPECT_EQ(multiple->isSelected(2), 1);
  multiple->deselect(2);
  EXPECT_EQ(multiple->selectedCount(), 0);
  multiple.reset();
  // With both flags given, the extended behaviour shows: a plain click replaces the selection, and
  // Shift extends it from item 2 back to item 0, giving three.
  auto extended = make(kListExtendedSelection | kListMultipleSelection);
  click(extended->wnd(), 20, row(*extended, 0));
  ui.click(extended->wnd(), 20, row(*extended, 2));
  ui.runUntilIdle();
  EXPECT_EQ(extended->selectedCount(), 1);
  ui.keyDown(VK_SHIFT);
  ui.click(extended->wnd(), 20, row(*extended, 0));
  ui.keyUp(VK_SHIFT);
  ui.runUntilIdle();
  EXPECT_EQ(extended->selectedCount(), 3);
}

TEST_F(ListBoxControl, ColumnsOfNoWidthAreSkippedAndASingleColumnShowsTheFirstPiece) {
  auto l = make(0);
  ui.runUntilIdle();
  COLORREF white = RGB(255, 255, 255);
  int h = l->itemHeight();
  // Columns start 80 pixels apart here, so the third covers 160 to 240; the probe stays 2 pixels
  // inside it and within the first row.
  EXPECT_GT(inked(l->wnd(), RECT{162, 1, 238, h}, white), 10);
  l->setColumnWidth(1, 0);
  ui.runUntilIdle();
  // The third piece moved left into the second column's place.
  EXPECT_GT(inked(l->wnd(), RECT{82, 1, 158, h}, white), 10);
  EXPECT_EQ(inked(l->wnd(), RECT{162, 1, 238, h}, white), 0);
  l.reset();
  auto single = make(kListSingleColumn);
  // A single-column list ignores both calls: the width stays 1000 and the alignment 0.
  single->setColumnWidth(0, 10);
  single->align(0, 3);
  EXPECT_EQ(single->columnSet().width(0), 1000);
  EXPECT_EQ(single->columnSet().alignment(0), 0);
  ui.runUntilIdle();
  EXPECT_EQ(inked(single->wnd(), RECT{82, 1, 200, h}, white), 0);
}

TEST_F(ListBoxControl, AMarkedItemOfAMultipleSelectionListShowsATickInItsNormalColours) {
  auto l = make(kListMultipleSelection);
  l->selectIndex(1);
  ui.runUntilIdle();
  int top = l->itemHeight();
  // `top` is where item 1 begins. A black pixel near the left edge belongs to the tick, and the
  // white one farther right shows that the row is not filled with a selection colour.
  EXPECT_EQ(ui.pixel(l->wnd(), 5, top + 7), RGB(0, 0, 0));
  EXPECT_EQ(ui.pixel(l->wnd(), 60, top + 1), RGB(255, 255, 255));
}

TEST_F(ListBoxControl, PicturesOfEachKind) {
  // `make()` puts every list at the same place, so the later two are moved down to 140 and 270.
  // The last ends at 350, which needs the taller parent.
  MoveWindow(top, 0, 0, 400, 440, TRUE);
  MoveWindow(parent, 0, 0, 380, 420, TRUE);
  auto single = make(0);
  single->align(1, kAlignRight);
  single->setColumnWidth(0, 60);
  single->selectIndex(1);
  SetFocus(single->wnd());
  auto ticks = make(kListMultipleSelection);
  ticks->movesize(10, 140, 300, 120);
  ticks->selectIndex(0);
  ticks->selectIndex(2);
  auto grey = make(kListSingleColumn, 1);
  grey->movesize(10, 270, 300, 80);
  grey->disable();
  ui.runUntilIdle();
  EXPECT_TRUE(ui.writePng(parent, QO_TEST_BINARY_DIR "/list_box_kinds.png"));
}

}  // namespace
