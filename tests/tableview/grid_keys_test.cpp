// The grid's keys, each with its effect, given to the cell editor that has
// the focus as a person types them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controls/typed_edit.h"
#include "core/notification.h"
#include "platform/system/global_memory.h"
#include "platform/ui/clipboard.h"
#include "platform/window/keys.h"
#include "tableview/column_layout.h"
#include "tableview/table_view.h"
#include "tests/tableview/grid_alone_fixture.h"

namespace {

class GridKeys : public gridtest::GridAlone {
 protected:
  void TearDown() override {
    if (OpenClipboard(nullptr)) {
      EmptyClipboard();
      CloseClipboard();
    }
    GridAlone::TearDown();
  }
  std::string editorText() { return formtest::text(grid->cellEdit.cellEditor()->text()); }
};

TEST_F(GridKeys, MovingKeysPutTheCursorWhereTheyShould) {
  std::vector<formtest::Person> many;
  for (int i = 0; i < 60; ++i) many.push_back({"P" + std::to_string(i), i});
  ASSERT_NE(open(many), nullptr) << message();
  grid->setFocus();
  ui.runUntilIdle();
  struct Step {
    int key;
    std::vector<int> modifiers;
    long record;
    int column;
  };
  const std::vector<Step> steps = {
      {VK_TAB, {}, 0, 1},
      {VK_RETURN, {}, 0, 2},
      {VK_TAB, {VK_SHIFT}, 0, 1},
      {VK_END, {}, 0, 4},
      {VK_TAB, {}, 1, 0},       // past the last column: the next record's first
      {VK_TAB, {VK_SHIFT}, 0, 4},
      {VK_HOME, {}, 0, 0},
      {VK_DOWN, {}, 1, 0},
      {VK_UP, {}, 0, 0},
      {VK_END, {VK_CONTROL}, 59, 0},
      {VK_DOWN, {}, 60, 0},     // the new row
      {VK_HOME, {VK_CONTROL}, 0, 0},
      {VK_LEFT, {}, 0, 0},
      {VK_RIGHT, {}, 0, 1},
      {VK_PRIOR, {VK_CONTROL}, 0, 1},
  };
  for (const Step& s : steps) {
    std::initializer_list<int> none{};
    if (s.modifiers.empty())
      ui.pressKey(s.key, none);
    else if (s.modifiers[0] == VK_SHIFT)
      ui.pressKey(s.key, {VK_SHIFT});
    else
      ui.pressKey(s.key, {VK_CONTROL});
    ui.runUntilIdle();
    EXPECT_EQ(current(), s.record) << "key " << s.key;
    EXPECT_EQ(grid->currentColumn(), s.column) << "key " << s.key;
  }
  // Page Down moves a page of rows and the first row shown with it.
  key(VK_NEXT);
  long page = current();
  EXPECT_GT(page, 5);
  EXPECT_EQ(grid->topRow(), page);
  key(VK_PRIOR);
  EXPECT_EQ(current(), 0);
}

TEST_F(GridKeys, ShiftedArrowsSelectRowsAndColumns) {
  ASSERT_NE(open(), nullptr) << message();
  grid->setFocus();
  key(VK_DOWN, {VK_SHIFT});
  key(VK_DOWN, {VK_SHIFT});
  ASSERT_TRUE(grid->selection.isRecSelected());
  EXPECT_EQ(grid->selection.recSelFirst(), 0);
  EXPECT_EQ(grid->selection.recSelLast(), 1);
  // A plain key lets the rows go and the anchor stays current.
  key(VK_RIGHT);
  EXPECT_FALSE(grid->selection.isRecSelected());
  EXPECT_EQ(current(), 0);
  key(VK_RIGHT, {VK_SHIFT});
  key(VK_RIGHT, {VK_SHIFT});
  ASSERT_TRUE(grid->selection.isFldSelected());
  EXPECT_EQ(grid->selection.fldSelFirst(), 1);
  EXPECT_EQ(grid->selection.fldSelLast(), 2);
  ASSERT_TRUE(ui.writePng(frameWindow, std::string(QO_TEST_BINARY_DIR) + "/grid_columns_selected.png"));
  key(VK_ESCAPE);
  EXPECT_FALSE(grid->selection.isFldSelected());
  EXPECT_EQ(grid->currentColumn(), 2);
}

TEST_F(GridKeys, ClipboardKeysAndThePanelKey) {
  ASSERT_NE(open(), nullptr) << message();
  grid->setFocus();
  key('C', {VK_CONTROL});
  // Ctrl+V replaces the cell's text with the clipboard's.
  key(VK_DOWN);
  key('V', {VK_CONTROL});
  EXPECT_EQ(editorText(), "Kim");
  EXPECT_EQ(grid->recStatus(), REC_WRITING);
  // Ctrl+X cuts the whole text of the cell.
  key(VK_ESCAPE);
  key('X', {VK_CONTROL});
  EXPECT_EQ(editorText(), "");
  key(VK_ESCAPE);
  // Ctrl+Enter on a long-text cell asks for the lower panel.
  key(VK_END);
  key(VK_LEFT);
  notes.clear();
  key(VK_RETURN, {VK_CONTROL});
  EXPECT_NE(std::find(notes.begin(), notes.end(), NOTI_SHOWPANEL), notes.end());
  // Alt keys are taken without effect.
  long before = current();
  key(VK_DOWN, {VK_MENU});
  EXPECT_EQ(current(), before);
}

}  // namespace
