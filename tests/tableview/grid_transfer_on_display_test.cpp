// What a person does with a grid's records on a desktop: copies them into
// a new table through the copy dialog and then makes that table anew from
// the marked rows, fills a lookup cell from the list dropped under it,
// keeps the records of a cell's value through the cell menu, and finds a
// value in any shown column with the find window. Every step goes through
// the X server as keys and clicks; the screens are kept as pictures.
#include <gtest/gtest.h>
#include <X11/keysym.h>
#include <unistd.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "app/find_dialog.h"
#include "controls/column_combo.h"
#include "core/document_messages.h"
#include "core/messages.h"
#include "platform/controls/combobox.h"
#include "shell/control_wrappers.h"
#include "shell/resources/dialog_ids.h"
#include "shell/text_draw.h"
#include "tests/forms/form_on_display_fixture.h"
#include "tests/platform/screen_pictures.h"
#include "tests/support/find_dialog_memory.h"
#include "tests/support/person_at_dialog.h"
#include "tests/tableview/grid_lookup_fixture.h"

namespace gridtest {
namespace {

using qoplat::testkit::XPerson;

constexpr int kDeskCx = 1024, kDeskCy = 768;
constexpr RECT kDesk{0, 0, kDeskCx, kDeskCy};

class GridTransferOnDisplay : public formtest::OnDisplay<GridLookup> {
 protected:
  // The window in the middle of the desk: its dialogs come up over it.
  void showTop() {
    RECT r{};
    GetWindowRect(top, &r);
    MoveWindow(top, (kDeskCx - (r.right - r.left)) / 2, (kDeskCy - (r.bottom - r.top)) / 2, r.right - r.left,
               r.bottom - r.top, TRUE);
    ShowWindow(top, SW_SHOW);
    qoplat::testkit::settleDisplay();
  }
  static std::string picture(const char* name) { return std::string(QO_TEST_BINARY_DIR) + "/" + name; }
  void lookAt(XPerson& hands, const char* name) {
    qoplat::testkit::settleDisplay();
    qotest::writePixels(picture(name), hands.grab(kDesk), kDeskCx, kDeskCy);
  }
  // A name of small letters, key by key.
  static std::vector<KeySym> letters(const char* name) {
    std::vector<KeySym> keys;
    for (const char* c = name; *c; ++c) keys.push_back(static_cast<KeySym>(*c));
    return keys;
  }
  // The middle of a window on the screen.
  static POINT middleOf(HWND window) {
    RECT r{};
    GetWindowRect(window, &r);
    return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  }
  // A cell of the grid, a little inside its top left corner.
  POINT cellOnScreen(long record, int column) const {
    return onScreen(grid->wnd(), cTableView::kSelectorCx + grid->layout()->x(column) + 6, grid->painter.rowTop(record) + 4);
  }
};

// Waits on the person's thread until the screen shows what is asked.
bool waitOnScreen(const std::function<bool()>& ready) {
  for (int i = 0; i < 400; ++i) {
    if (ready()) return true;
    usleep(50000);
  }
  return false;
}

TEST_F(GridTransferOnDisplay, APersonCopiesRecordsIntoANewTableAndMakesItAnewFromTheMarkedRows) {
  ASSERT_NE(open(), nullptr) << message();  // Kim, Lee, Park
  showTop();
  XPerson hands(server.name());
  const POINT middle{kDeskCx / 2, kDeskCy / 2};
  // The name typed into the target box, which has the focus; Tab past
  // "..", the kind and "모든 항목" and the default "복사후 서류보기" to
  // "복사", which Enter presses.
  std::vector<KeySym> keys = letters("copied");
  keys.insert(keys.end(), {XK_Tab, XK_Tab, XK_Tab, XK_Tab, XK_Tab, XK_Return});
  LRESULT copied = 0;
  qotest::DialogAnswered first =
      qotest::answerWithKeys(hands, middle, kDesk, keys, [&] { copied = send(DOC_COPYRECORDS); });
  qotest::writePixels(picture("grid_copy_dialog_on_display.png"), first.seen, kDeskCx, kDeskCy);
  EXPECT_TRUE(first.shown);
  EXPECT_TRUE(first.gone);
  ASSERT_EQ(copied, 1) << message();
  ASSERT_EQ(boxes.shown().size(), 1u);
  EXPECT_EQ(boxes.shown()[0].text, "복사된 레코드:3");
  EXPECT_EQ(namesIn(folder / "copied.YB"), (std::vector<std::string>{"Kim", "Lee", "Park"}));

  // Rows 2 and 3 marked in the selector strip with a click and a
  // shift-click.
  clickAt(hands, onScreen(grid->wnd(), 5, grid->painter.rowTop(1) + 4), [&] { return grid->selection.isRecSelected() != 0; });
  hands.key(XK_Shift_L, true);
  clickAt(hands, onScreen(grid->wnd(), 5, grid->painter.rowTop(2) + 4), [&] { return grid->selection.recSelLast() == 2; });
  hands.key(XK_Shift_L, false);
  qoplat::testkit::settleDisplay();

  // The same name again: the second window asks what to do with the
  // table there; two steps down to "새서류를 만듭니다." and Enter.
  const ::Window before = hands.windowAt(middle);
  std::atomic<bool> finished{false};
  bool firstShown = false, secondShown = false, allGone = false;
  std::vector<uint32_t> secondSeen;
  std::thread person([&] {
    firstShown = waitOnScreen([&] { return hands.windowAt(middle) != before; });
    const ::Window copyWindow = hands.windowAt(middle);
    firstShown = firstShown && qotest::readyForKeys(hands, middle);
    for (KeySym k : keys) {
      hands.tap(k);
      usleep(50000);
    }
    secondShown = waitOnScreen([&] {
      const ::Window now = hands.windowAt(middle);
      return now != before && now != copyWindow;
    }) && qotest::readyForKeys(hands, middle);
    secondSeen = hands.grab(kDesk);
    for (KeySym k : {XK_Down, XK_Down, XK_Return}) {
      hands.tap(k);
      usleep(100000);
    }
    allGone = waitOnScreen([&] { return finished.load() || hands.windowAt(middle) == before; });
  });
  boxes.clear();
  copied = send(DOC_COPYRECORDS);
  finished = true;
  person.join();
  qotest::writePixels(picture("grid_copy_exists_on_display.png"), secondSeen, kDeskCx, kDeskCy);
  EXPECT_TRUE(firstShown);
  EXPECT_TRUE(secondShown);
  EXPECT_TRUE(allGone);
  ASSERT_EQ(copied, 1) << message();
  ASSERT_EQ(boxes.shown().size(), 1u);
  EXPECT_EQ(boxes.shown()[0].text, "복사된 레코드:2");
  EXPECT_EQ(namesIn(folder / "copied.YB"), (std::vector<std::string>{"Lee", "Park"}));
  EXPECT_FALSE(folder.exists("T1234567.yb"));
}

TEST_F(GridTransferOnDisplay, APersonFillsALookupCellFromTheListDroppedUnderIt) {
  ASSERT_NE(openOrders(), nullptr) << message();
  showTop();
  XPerson hands(server.name());
  clickAt(hands, cellOnScreen(0, 1), [&] { return grid->currentColumn() == 1; });
  cCombo* list = grid->cellEdit.lookupCombo();
  clickAt(hands, middleOf(grid->cellEdit.lookupButton()->wnd()), [&] { return list->isDropped(); });
  lookAt(hands, "grid_lookup_dropped_on_display.png");
  ASSERT_EQ(list->count(), 3);
  // The items are as high as their text, however low the grid's rows.
  EXPECT_GE(SendMessageA(list->wnd(), CB_GETITEMHEIGHT, 0, 0), qoGetTextCy(list->font()));
  // Two steps down to "가족" and Enter: the cell takes it.
  hands.tap(XK_Down);
  hands.tap(XK_Down);
  tapAndRun(hands, XK_Return, [&] { return !list->isDropped(); });
  lookAt(hands, "grid_lookup_filled_on_display.png");
  EXPECT_EQ(grid->recStatus(), REC_WRITING);
  // Down to the next record writes the record.
  tapAndRun(hands, XK_Down, [&] { return current() == 1; });
  EXPECT_EQ(storedOrder(0, 1), "가족");
  EXPECT_EQ(storedOrder(0, 0), "pen");
  EXPECT_TRUE(boxes.shown().empty());
}

TEST_F(GridTransferOnDisplay, APersonKeepsTheRecordsOfACellsValueThroughTheCellMenu) {
  ASSERT_NE(open({{"Kim", 31}, {"Lee", 42}, {"Park", 27}, {"Lee", 50}}), nullptr) << message();
  showTop();
  XPerson hands(server.name());
  const POINT cell = cellOnScreen(1, 0);
  const POINT inMenu{cell.x + 20, cell.y + 8};
  const ::Window before = hands.windowAt(inMenu);
  std::atomic<bool> done{false};
  bool menuShown = false;
  std::vector<uint32_t> seen;
  // The menu runs its own loop on the program's thread: the person answers
  // it from theirs, the first entry "빠른 모으기" with Down and Enter.
  std::thread person([&] {
    hands.moveTo(cell);
    usleep(200000);
    hands.click(cell, 3);
    menuShown = waitOnScreen([&] { return hands.windowAt(inMenu) != before; }) &&
                qotest::screenStill(hands, qotest::windowRectAt(hands, inMenu));
    seen = hands.grab(kDesk);
    hands.tap(XK_Down);
    usleep(100000);
    hands.tap(XK_Return);
    done = true;
  });
  const bool selected = qoplat::testkit::pumpUntil([&] { return done.load() && grid->entries() == 2; }, 20000);
  person.join();
  qotest::writePixels(picture("grid_cell_menu_on_display.png"), seen, kDeskCx, kDeskCy);
  lookAt(hands, "grid_quick_selection_on_display.png");
  EXPECT_TRUE(menuShown);
  EXPECT_TRUE(selected);
  EXPECT_EQ(names(), (std::vector<std::string>{"Lee", "Lee"}));
  EXPECT_EQ(current(), 0);
  EXPECT_EQ(box(FRAME_ENTRY), "2 (1)");  // two records, one selection level deep
}

TEST_F(GridTransferOnDisplay, APersonFindsAValueInAnyShownColumnWithTheFindWindow) {
  ASSERT_NE(open(), nullptr) << message();  // Kim 31, Lee 42, Park 27
  qotest::forgetFindDialogMemory();
  showTop();
  HWND dialog = createFindDialog(top, 300, 500, frameWindow);
  ASSERT_TRUE(dialog) << message();
  ShowWindow(dialog, SW_SHOW);
  qoplat::testkit::settleDisplay();
  XPerson hands(server.name());
  HWND text = GetDlgItem(dialog, qo::dlg::kFindText), mode = GetDlgItem(dialog, qo::dlg::kFindMode);
  clickAt(hands, middleOf(text), [&] { return GetFocus() == text; });
  tapAndRun(hands, XK_2, [&] { return GetWindowTextLengthA(text) == 1; });
  // Part of the value: the mode list opened and its second entry taken.
  clickAt(hands, middleOf(mode), [&] { return SendMessageA(mode, CB_GETDROPPEDSTATE, 0, 0) != 0; });
  hands.tap(XK_Down);
  tapAndRun(hands, XK_Return, [&] { return CbGetCurSel(mode) == FINDMODE_PART && !SendMessageA(mode, CB_GETDROPPEDSTATE, 0, 0); });
  // "처음부터": Lee's 42 is the first cell showing a 2.
  clickAt(hands, middleOf(GetDlgItem(dialog, qo::dlg::kFindFromStart)), [&] { return current() == 1; });
  EXPECT_EQ(grid->currentColumn(), 1);
  lookAt(hands, "grid_find_on_display.png");
  // "다음찾기": Park's 27, then nothing more.
  const POINT next = middleOf(GetDlgItem(dialog, qo::dlg::kFindNext));
  clickAt(hands, next, [&] { return current() == 2; });
  EXPECT_EQ(grid->currentColumn(), 1);
  clickAt(hands, next, [&] { return !boxes.shown().empty(); });
  ASSERT_EQ(boxes.shown().size(), 1u);
  EXPECT_EQ(boxes.shown()[0].text, kMsgNoMoreFound);
  EXPECT_EQ(current(), 2);
  DestroyWindow(dialog);
}

}  // namespace
}  // namespace gridtest
