// Lookup cells of the grid: the button beside a lookup field's cell and
// Alt+Down drop the source table's records under the cell, a choice fills
// the cell (or the receiving fields), bad properties are said, and the
// source stays open for the next lookup.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "controls/button.h"
#include "controls/column_combo.h"
#include "controls/typed_edit.h"
#include "core/document_messages.h"
#include "core/messages.h"
#include "language/actions/action.h"
#include "language/actions/macro.h"
#include "language/actions/stored_automation.h"
#include "platform/testkit/message_boxes.h"
#include "platform/window/keys.h"
#include "platform/window/window.h"
#include "storage/dictionary/dictionary.h"
#include "storage/records/table_records.h"
#include "storage/tables/field.h"
#include "storage/tables/table_name.h"
#include "tests/tableview/grid_lookup_fixture.h"

namespace gridtest {
namespace {

using formtest::text;

TEST_F(GridLookup, TheButtonDropsTheSourceAndTheChoiceFillsTheCell) {
  ASSERT_NE(openOrders(), nullptr) << message();
  grid->setFocus();
  ui.runUntilIdle();
  // Only the lookup column has the button beside its cell.
  RECT placed{};
  GetWindowRect(grid->cellEdit.lookupButton()->wnd(), &placed);
  POINT corner{placed.left, placed.top};
  ScreenToClient(grid->wnd(), &corner);
  EXPECT_LT(corner.x, 0);
  press(VK_RIGHT);
  RECT edit{};
  grid->painter.editRect(&edit, 1, 0);
  GetWindowRect(grid->cellEdit.lookupButton()->wnd(), &placed);
  corner = POINT{placed.left, placed.top};
  ScreenToClient(grid->wnd(), &corner);
  EXPECT_EQ(corner.x, edit.right + 3);
  EXPECT_EQ(corner.y, edit.top - 1);
  EXPECT_EQ(placed.right - placed.left, 16);
  ASSERT_TRUE(ui.writePng(frameWindow, std::string(QO_TEST_BINARY_DIR) + "/grid_lookup_cell.png"));

  clickButton();
  cCombo* list = grid->cellEdit.lookupCombo();
  ASSERT_TRUE(list->isDropped());
  ASSERT_EQ(list->count(), 3);
  EXPECT_EQ(text(list->textOf(1)), "가족\tfamily");
  ASSERT_TRUE(ui.writePng(frameWindow, std::string(QO_TEST_BINARY_DIR) + "/grid_lookup_dropped.png"));
  // The open list's field lies over the cell's button: the button made
  // before it must not stand on top and show a second arrow in the field.
  RECT under{};
  GetWindowRect(grid->cellEdit.lookupButton()->wnd(), &under);
  HWND hit = WindowFromPoint(POINT{(under.left + under.right) / 2, (under.top + under.bottom) / 2});
  EXPECT_TRUE(hit == list->wnd() || IsChild(list->wnd(), hit));
  ui.pressKey(VK_DOWN);
  ui.pressKey(VK_DOWN);
  ui.pressKey(VK_RETURN);
  ui.runUntilIdle();
  EXPECT_FALSE(list->isDropped());
  EXPECT_EQ(GetFocus(), grid->cellEdit.cellEditor()->wnd());
  EXPECT_EQ(grid->recStatus(), REC_WRITING);
  press(VK_DOWN);
  EXPECT_EQ(storedOrder(0, 1), "가족");
  EXPECT_EQ(storedOrder(0, 0), "pen");

  // Alt+Down on the next row reuses the open source.
  cTable* kept = grid->cellEdit.keptLookupSource();
  ASSERT_NE(kept, nullptr);
  press(VK_DOWN, {VK_MENU});
  ASSERT_TRUE(list->isDropped());
  EXPECT_EQ(grid->cellEdit.keptLookupSource(), kept);
  ui.pressKey(VK_ESCAPE);
  ui.runUntilIdle();
  EXPECT_FALSE(list->isDropped());
  EXPECT_EQ(grid->recStatus(), REC_IDLE);
  EXPECT_TRUE(boxes.shown().empty());
}

// The list dropped by Alt+Down from a cell being edited lies over the
// cell's editor and button; closed with Esc it leaves them showing what
// they hold, not the list's field.
TEST_F(GridLookup, TheListClosedWithEscLeavesTheCellsEditorShowingItsText) {
  ASSERT_NE(openOrders(), nullptr) << message();
  grid->setFocus();
  ui.runUntilIdle();
  press(VK_RIGHT);
  choose(1);  // 가족 into the first row, written on leaving it
  press(VK_DOWN);
  press(VK_UP);
  ASSERT_EQ(storedOrder(0, 1), "가족");
  RECT cell{};
  grid->painter.editRect(&cell, 1, 0);
  ui.click(grid->wnd(), (cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2);
  ui.runUntilIdle();
  ASSERT_TRUE(IsWindowVisible(grid->cellEdit.cellEditor()->wnd()));
  ASSERT_EQ(GetFocus(), grid->cellEdit.cellEditor()->wnd());
  ui.pressKey(VK_DOWN, {VK_MENU});
  ui.runUntilIdle();
  ASSERT_TRUE(grid->cellEdit.lookupCombo()->isDropped());
  ui.pressKey(VK_ESCAPE);
  ui.runUntilIdle();
  ASSERT_EQ(GetFocus(), grid->cellEdit.cellEditor()->wnd());
  ASSERT_FALSE(grid->cellEdit.lookupCombo()->isDropped());
  ASSERT_TRUE(ui.writePng(frameWindow, std::string(QO_TEST_BINARY_DIR) + "/grid_lookup_closed_by_escape.png"));
  // The cell and its button as shown, against the same drawn anew whole.
  RECT shown{cell.left, cell.top, cell.right + 20, cell.bottom};
  std::vector<COLORREF> before;
  for (int y = shown.top; y < shown.bottom; ++y)
    for (int x = shown.left; x < shown.right; ++x) before.push_back(ui.pixel(grid->wnd(), x, y));
  RedrawWindow(frameWindow, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
  ui.runUntilIdle();
  size_t differing = 0, i = 0;
  for (int y = shown.top; y < shown.bottom; ++y)
    for (int x = shown.left; x < shown.right; ++x) differing += before[i++] != ui.pixel(grid->wnd(), x, y);
  EXPECT_EQ(differing, 0u);
}

TEST_F(GridLookup, FetchedFieldsGoToTheReceivingOnesAndTheCellTakesTheFirstShown) {
  ASSERT_NE(openOrders("NOTE;CODE", "ITEM;CODE"), nullptr) << message();
  press(VK_RIGHT);
  clickButton();
  ui.pressKey(VK_END);
  ui.pressKey(VK_RETURN);
  ui.runUntilIdle();
  press(VK_DOWN);
  EXPECT_EQ(storedOrder(0, 0), "work");
  EXPECT_EQ(storedOrder(0, 1), "회사");
  EXPECT_EQ(storedOrder(0, 2), "3");
  EXPECT_TRUE(boxes.shown().empty());
}

TEST_F(GridLookup, BadPropertiesAreSaidAndTheRecordStaysAsItWas) {
  struct Case {
    const char* fetched;
    const char* receiving;
    std::string said;
  };
  const Case cases[] = {
      {"NOTE", "CODE", kMsgTransferTypeMismatch},
      {"NOTE;CODE", "ITEM", kMsgTransferCountMismatch},
      {"NOTE", "NOSUCH", std::string(kMsgInvalidFieldNameHead) + "NOSUCH"},
      {"NOSUCH", "CODE", std::string(kMsgInvalidFieldNameHead) + "NOSUCH"},
  };
  for (const Case& c : cases) {
    if (frameWindow) DestroyWindow(frameWindow);
    frameWindow = nullptr;
    table.close();
    ASSERT_TRUE(cTableName((folder / "orders.yb").c_str()).kill());
    ASSERT_TRUE(cTableName((folder / "kinds.yb").c_str()).kill());
    ASSERT_NE(openOrders(c.fetched, c.receiving), nullptr) << message();
    size_t before = boxes.shown().size();
    press(VK_RIGHT);
    clickButton();
    ui.pressKey(VK_DOWN);
    ui.pressKey(VK_RETURN);
    ui.runUntilIdle();
    ASSERT_EQ(boxes.shown().size(), before + 1) << c.receiving;
    EXPECT_NE(boxes.shown().back().text.find(c.said), std::string::npos) << boxes.shown().back().text;
    press(VK_DOWN);
    EXPECT_EQ(storedOrder(0, 1), "");
    EXPECT_EQ(storedOrder(0, 0), "pen");
  }
}

// A value the receiving field refuses is said and ends the fill there:
// the fields filled before it keep their values, none after it is filled.
TEST_F(GridLookup, ARefusedValueStopsTheFillAndKeepsWhatWasFilledBeforeIt) {
  codeRule = "CODE < 3";
  ASSERT_NE(openOrders("NOTE;CODE", "ITEM;CODE"), nullptr) << message();
  press(VK_RIGHT);
  choose(2);  // 회사, work, 3
  ASSERT_EQ(boxes.shown().size(), 1u);
  EXPECT_NE(boxes.shown()[0].text.find("code too big"), std::string::npos) << boxes.shown()[0].text;
  press(VK_DOWN);
  EXPECT_EQ(storedOrder(0, 0), "work");
  EXPECT_EQ(storedOrder(0, 2), "");
  EXPECT_EQ(storedOrder(0, 1), "");
  // A value it takes goes in whole.
  press(VK_UP);
  choose(1);  // 가족, family, 2
  press(VK_DOWN);
  EXPECT_EQ(storedOrder(0, 0), "family");
  EXPECT_EQ(storedOrder(0, 1), "가족");
  EXPECT_EQ(storedOrder(0, 2), "2");
  EXPECT_EQ(boxes.shown().size(), 1u);
}

// A source that cannot be opened is said; no list drops and nothing is
// kept for the next lookup.
TEST_F(GridLookup, ASourceThatCannotBeOpenedIsSaidAndNoListDrops) {
  ASSERT_NE(openOrders("", "", "gone.yb"), nullptr) << message();
  press(VK_RIGHT);
  clickButton();
  ASSERT_EQ(boxes.shown().size(), 1u);
  EXPECT_NE(boxes.shown()[0].text.find("gone.yb"), std::string::npos) << boxes.shown()[0].text;
  EXPECT_FALSE(grid->cellEdit.lookupCombo()->isDropped());
  EXPECT_EQ(grid->cellEdit.keptLookupSource(), nullptr);
  EXPECT_EQ(grid->recStatus(), REC_IDLE);
}

// A yes/no value goes into a number field as 0 or 1 and a number into a
// big number with its sign; a number into a real is refused whole.
TEST_F(GridLookup, FetchedValuesTakeTheReceivingTypeOnlyWhereTheRulesAllow) {
  const std::string marks = folder / "marks.yb";
  {
    cFldList list;
    addField(list, "NAME", TYPE_STR, 10);
    addField(list, "SURE", TYPE_BOOL);
    addField(list, "CODE", TYPE_INT);
    int bad = -1;
    ASSERT_TRUE(cTableName(marks.c_str()).createTableEx(list, CREATE_NO_INDEX, 0, nullptr, &bad)) << message();
    cTable made;
    ASSERT_TRUE(made.open(marks.c_str()));
    std::vector<char> buffer(static_cast<size_t>(made.recSize()));
    for (const auto& [name, sure, code] : {std::tuple{"yes", "*", "-7"}, std::tuple{"no", "", "5"}}) {
      made.records().recNew(buffer.data());
      setText(made, buffer.data(), 0, name);
      setText(made, buffer.data(), 1, sure);
      setText(made, buffer.data(), 2, code);
      uint32_t flags = 0;
      ASSERT_TRUE(made.records().recAppend(buffer.data(), 1, 0, nullptr, &flags)) << message();
    }
  }
  struct Case {
    int item;
    const char* fetched;
    const char* receiving;
    const char* said;  // null: taken
    std::vector<std::string> stored;  // KIND, FLAG, WIDE, RATE (a zero shows blank)
  };
  const Case cases[] = {
      {0, "SURE;CODE", "FLAG;WIDE", nullptr, {"yes", "1", "-7", "2"}},
      {1, "SURE;SURE", "FLAG;WIDE", nullptr, {"no", "", "", "2"}},
      {0, "CODE", "RATE", kMsgTransferTypeMismatch, {"", "5", "5", "2"}},
      {0, "SURE", "RATE", kMsgTransferTypeMismatch, {"", "5", "5", "2"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.fetched) + " into " + c.receiving);
    if (frameWindow) DestroyWindow(frameWindow);
    frameWindow = nullptr;
    table.close();
    tablePathText = folder / "orders.yb";
    cTableName(tablePathText.c_str()).kill();
    cFldList list;
    addField(list, "ITEM", TYPE_STR, 10);
    addField(list, "KIND", TYPE_STR, 10);
    addField(list, "FLAG", TYPE_INT);
    addField(list, "WIDE", TYPE_BIGINT);
    addField(list, "RATE", TYPE_DOUBLE);
    cFld* kind = list.item(1);
    kind->lookup.setText(0, "marks.yb");
    kind->lookup.setText(1, "NAME");
    kind->lookup.setText(2, c.fetched);
    kind->lookup.setText(3, c.receiving);
    makeOneRecord(list, {"pen", "", "5", "5", "2"});
    ASSERT_NE(openView(), nullptr) << message();
    const size_t before = boxes.shown().size();
    press(VK_RIGHT);
    choose(c.item);
    press(VK_DOWN);
    if (c.said) {
      ASSERT_EQ(boxes.shown().size(), before + 1);
      EXPECT_NE(boxes.shown().back().text.find(c.said), std::string::npos) << boxes.shown().back().text;
    } else {
      EXPECT_EQ(boxes.shown().size(), before) << boxes.shown().back().text;
    }
    std::vector<std::string> seen;
    for (int field = 1; field <= 4; ++field) seen.push_back(storedOrder(0, field));
    EXPECT_EQ(seen, c.stored);
  }
}

// The source's macro runs when the source is opened, and only then: a
// second lookup on the same source uses the table kept open until the
// grid lets it go.
TEST_F(GridLookup, TheSourcesMacroRunsOncePerOpening) {
  const std::string kinds = folder / "kinds.yb";
  ASSERT_NE(openOrders("", "", "kinds.yb;Bump"), nullptr) << message();
  ASSERT_EQ(dicSetProc(kinds.c_str(), "Bump", "CODE = CODE + 10;"), 1) << message();
  cMacro bump;
  bump.append(new cAction("Proc", "Bump"));
  ASSERT_EQ(dicSetMacro(kinds.c_str(), "Bump", &bump), 1) << message();
  press(VK_RIGHT);
  choose(0);
  EXPECT_EQ(storedOrder(0, 2, kinds), "11");
  press(VK_DOWN);
  EXPECT_EQ(storedOrder(0, 1), "친구");
  cTable* kept = grid->cellEdit.keptLookupSource();
  ASSERT_NE(kept, nullptr);
  choose(2);
  press(VK_UP);
  EXPECT_EQ(grid->cellEdit.keptLookupSource(), kept);
  EXPECT_EQ(storedOrder(1, 1), "회사");
  EXPECT_EQ(storedOrder(0, 2, kinds), "11") << "the macro ran once";
  EXPECT_EQ(storedOrder(2, 2, kinds), "13");
  // Freeing the grid's temporary things lets the source go: the next
  // lookup opens it again, and its macro runs again.
  send(DOC_FREETEMP);
  EXPECT_EQ(grid->cellEdit.keptLookupSource(), nullptr);
  choose(1);
  press(VK_DOWN);
  EXPECT_EQ(storedOrder(0, 2, kinds), "21");
  EXPECT_TRUE(boxes.shown().empty()) << boxes.shown()[0].text;
}

}  // namespace
}  // namespace gridtest
