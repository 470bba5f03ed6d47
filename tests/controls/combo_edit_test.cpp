// The combo-edit driven as a person drives it: clicked, its button pressed,
// Alt+Down, the list the owner filled chosen from or left with Escape.
#include "controls/combo_edit.h"

#include <memory>

#include "control_windows.h"
#include "platform/controls/combo_box.h"
#include "platform/window/keys.h"
#include "platform/window/window.h"

namespace {

using controltest::ControlWindows;
using controltest::str;

constexpr unsigned short kComboEditId = 51;

// The counts are taken from the WM_COMMAND records that the parent window of the base class
// collects. The records are not cleared between steps, so each count runs from the start of the
// test.
class ComboEditControl : public ControlWindows {
 protected:
  std::unique_ptr<cComboEdit> make(int style) {
    auto c = std::make_unique<cComboEdit>(parent, kComboEditId, style);
    c->movesize(20, 20, 180, 24);
    ui.runUntilIdle();
    return c;
  }
  int opens() const {
    int n = 0;
    for (const auto& c : commands) n += c.id == kComboEditId && c.code == kComboEditOpen;
    return n;
  }
  int choices() const {
    int n = 0;
    for (const auto& c : commands) n += c.id == kComboEditId && c.code == kComboEditChosen;
    return n;
  }
  // What the owner does on the open request: fills the list and drops it.
  void fillAndDrop(cComboEdit& c) {
    // Emptying first lets a test call this twice: the list holds three items again, not six.
    cCombo* list = c.wndList();
    list->removeAll();
    for (const char* item : {"가족\t1", "친구\t2", "회사\t3"}) list->add(item);
    list->showDropDown();
    ui.runUntilIdle();
  }
};

TEST_F(ComboEditControl, AClickTheButtonAndAltDownAllAskToOpenAndNothingOpensByItself) {
  auto c = make(0);
  char name[32] = "";
  GetClassNameA(c->wnd(), name, sizeof name);
  EXPECT_EQ(std::string(name), "qoCOMBOEDITCLASS");
  // Style 0 creates no inner edit, which is why the focus below lands on the control's own window.
  EXPECT_EQ(c->editControl(), nullptr);
  click(c->wnd(), 30, 10);
  EXPECT_EQ(opens(), 1);
  EXPECT_EQ(GetFocus(), c->wnd());
  // The request must name the combo-edit as its sender, not the button or list inside it.
  EXPECT_EQ(commands.back().from, c->wnd());
  // The button is a window of its own, yet its press must arrive under the combo-edit's id, or
  // opens() would stay at 1.
  click(c->button()->wnd(), 8, 10);
  EXPECT_EQ(opens(), 2);
  ui.pressKey(VK_DOWN, {VK_MENU});
  ui.runUntilIdle();
  EXPECT_EQ(opens(), 3);
  EXPECT_FALSE(c->wndList()->isDropped());
  // Dropping the earlier notes means the single one expected below can only come from Tab or Left.
  notes.clear();
  pressKey(VK_TAB);
  pressKey(VK_LEFT);  // does nothing without an edit
  ASSERT_EQ(notes.size(), 1u);
  EXPECT_EQ(notes[0].key, VK_TAB);
}

TEST_F(ComboEditControl, ChoosingFromTheFilledListSendsTheChoiceAndEscapeOnlyTakesTheFocusBack) {
  auto c = make(0);
  click(c->wnd(), 30, 10);
  fillAndDrop(*c);
  ASSERT_TRUE(c->wndList()->isDropped());
  // The freshly filled list has nothing selected, so one Down reaches index 0 and Return takes it.
  pressKey(VK_DOWN);
  pressKey(VK_RETURN);
  EXPECT_EQ(choices(), 1);
  EXPECT_EQ(c->wndList()->curSel(), 0);
  EXPECT_EQ(GetFocus(), c->wnd());
  fillAndDrop(*c);
  pressKey(VK_ESCAPE);
  EXPECT_FALSE(c->wndList()->isDropped());
  // Still the one choice from before: Escape shut the list without sending another.
  EXPECT_EQ(choices(), 1);
  EXPECT_EQ(GetFocus(), c->wnd());
}

TEST_F(ComboEditControl, AFixedTextIsShownAndModifiedUntilCleared) {
  auto c = make(0);
  c->setText("친구");
  EXPECT_EQ(str(c->text()), "친구");
  EXPECT_EQ(c->modified(), 1);
  c->setModify(0);
  EXPECT_EQ(c->modified(), 0);
  SetFocus(c->wnd());
  ui.runUntilIdle();
  EXPECT_TRUE(ui.writePng(parent, QO_TEST_BINARY_DIR "/combo_edit_fixed.png"));
}

TEST_F(ComboEditControl, AnEditableOneHandsLeftAtTheStartAndTabToTheParent) {
  auto c = make(kComboEditEditable);
  ASSERT_NE(c->editControl(), nullptr);
  SetFocus(c->wnd());
  ui.runUntilIdle();
  // The focus was given to the outer window, which hands it on to its inner edit.
  EXPECT_EQ(GetFocus(), c->editControl()->wnd());
  ui.typeText("ab");
  ui.runUntilIdle();
  EXPECT_EQ(str(c->text()), "ab");
  EXPECT_EQ(c->modified(), 1);
  notes.clear();
  // After "ab" the caret is at 2. This press moves it to 1 and the next to 0, so only the third
  // Left finds no text to cross and is passed up.
  pressKey(VK_LEFT);  // inside the text: the caret moves
  EXPECT_TRUE(notes.empty());
  pressKey(VK_LEFT);
  pressKey(VK_LEFT);  // at the start: to the parent
  pressKey(VK_TAB);
  // Only key-down notes are compared, so other notifications do not disturb the expected order.
  std::vector<int> keys;
  for (const auto& n : notes)
    if (n.code == NOTI_KEYDOWN) keys.push_back(n.key);
  EXPECT_EQ(keys, (std::vector<int>{VK_LEFT, VK_TAB}));
  ui.pressKey(VK_DOWN, {VK_MENU});
  ui.runUntilIdle();
  EXPECT_EQ(opens(), 1);
  EXPECT_TRUE(ui.writePng(parent, QO_TEST_BINARY_DIR "/combo_edit_editable.png"));
}

}  // namespace
