/*
 * Runs the thin wrappers over combo box, list box, edit and scroll bar messages against real
 * controls, and checks both their results and the message each failure leaves in the shared error
 * state. Since that state outlasts a call, it is cleared around each test and before each case
 * that reads it. Results the real boxes would hardly give, such as a full box, come from a window
 * class whose answer the test sets.
 */
#include "shell/control_wrappers.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/error_state.h"
#include "platform/controls/combobox.h"
#include "platform/controls/edit.h"
#include "platform/controls/listbox.h"
#include "platform/testkit/ui_driver.h"
#include "platform/controls/scroll_bar_control.h"
#include "platform/window/scroll_bars.h"
#include "platform/window/window_styles.h"

namespace {

// Gives each test a visible top window to hang its controls on. Destroying that window in TearDown
// destroys the controls too, so the tests don't destroy them.
class ControlWrappers : public testing::Test {
 protected:
  void SetUp() override {
    qoErrorClear();
    top = CreateWindowExA(0, "static", "", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 300, nullptr, nullptr,
                          nullptr, nullptr);
  }
  void TearDown() override {
    DestroyWindow(top);
    qoErrorClear();
  }
  // The menu argument of a child window is its control id, and each control gets the same 5, as
  // the tests work by handle.
  HWND make(const char* className, DWORD style) {
    return CreateWindowExA(0, className, "", WS_CHILD | WS_VISIBLE | style, 0, 0, 120, 100, top,
                           HMENU(static_cast<uint32_t>(5)), nullptr, nullptr);
  }
  // Reads the texts back through the wrappers themselves. Their index is a short, so this suits
  // only boxes of up to 32767 items.
  static std::vector<std::string> items(HWND box, bool combo) {
    std::vector<std::string> out;
    int count = combo ? CbGetCount(box) : static_cast<int>(SendMessageA(box, LB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
      cString text;
      combo ? CbGetLBString(box, static_cast<short>(i), text) : LbGetString(box, static_cast<short>(i), text);
      out.emplace_back(text.data());
    }
    return out;
  }

  qoplat::testkit::UiDriver ui;
  HWND top{};
};

using Texts = std::vector<std::string>;

TEST_F(ControlWrappers, EmptyTextsAreRefusedWithTheirMessages) {
  HWND combo = make("combobox", CBS_DROPDOWNLIST);
  HWND list = make("listbox", 0);
  struct Case {
    std::function<int()> add;
    const char* message;
  } cases[] = {
      {[&] { return CbAddString(combo, ""); }, "Null string added to combo box."},
      {[&] { return CbAddString(combo, nullptr); }, "Null string added to combo box."},
      {[&] { return LbAddString(list, ""); }, "Null string added to list box."},
      {[&] { return LbInsertString(list, 0, ""); }, "Null string inserted to list box."},
  };
  // Each refusal must return -1 and leave its own message. The counts after the loop show that no
  // empty item slipped in.
  for (const Case& c : cases) {
    qoErrorClear();
    EXPECT_EQ(c.add(), -1);
    EXPECT_STREQ(qoErrorGetMsg().data(), c.message);
  }
  EXPECT_EQ(CbGetCount(combo), 0);
  EXPECT_EQ(SendMessageA(list, LB_GETCOUNT, 0, 0), 0);
}

// A box that answers every add with the given result, as a full (-2) or
// failing (-1) one does.
LRESULT boxAnswer = 0;
// Answers the add messages of both kinds of box, so one window serves the Cb and the Lb wrappers.
// Other messages take the default way, which lets the window be created and destroyed normally.
LRESULT CALLBACK answeringBox(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == LB_ADDSTRING || message == LB_INSERTSTRING || message == CB_ADDSTRING) return boxAnswer;
  return DefWindowProcA(window, message, wParam, lParam);
}

TEST_F(ControlWrappers, AFailedAddLeavesItsMessage) {
  WNDCLASSA wc{};
  wc.lpfnWndProc = answeringBox;
  wc.lpszClassName = "QoAnsweringBox";
  RegisterClassA(&wc);
  HWND box = make("QoAnsweringBox", 0);
  struct Case {
    std::function<int()> add;
    LRESULT answer;
    const char* message;
  } cases[] = {
      {[&] { return CbAddString(box, "x"); }, -2, "Insufficient space is available in CbAddString()."},
      {[&] { return CbAddString(box, "x"); }, -1, "Error occured in CbAddString()."},
      {[&] { return LbAddString(box, "x"); }, -2, "Insufficient space is available in LbAddString()."},
      {[&] { return LbAddString(box, "x"); }, -1, "Error occured in LbAddString()."},
      {[&] { return LbInsertString(box, 3, "x"); }, -2, "Insufficient space is available int LbInsertString()."},
      {[&] { return LbInsertString(box, 3, "x"); }, -1, "Error occured in LbInsertString()."},
      // Taken as a 16-bit number.
      {[&] { return LbAddString(box, "x"); }, 0x1FFFE, "Insufficient space is available in LbAddString()."},
  };
  for (const Case& c : cases) {
    qoErrorClear();
    // Must be set before the add runs, because the window procedure reads it at the moment the
    // message arrives.
    boxAnswer = c.answer;
    // Only the low 16 bits count: 0x1FFFE becomes 0xFFFE, which is -2 as a short and so means a
    // full box.
    EXPECT_EQ(c.add(), static_cast<short>(c.answer));
    EXPECT_STREQ(qoErrorGetMsg().data(), c.message);
  }
  // An answer of 0 or more is the new item's index. It is passed on as it is and leaves no error
  // pending.
  boxAnswer = 4;
  qoErrorClear();
  EXPECT_EQ(LbAddString(box, "x"), 4);
  EXPECT_FALSE(qoErrorPending());
}

TEST_F(ControlWrappers, FillingFromAnArraySelectsTheLastEqualText) {
  HWND combo = make("combobox", CBS_DROPDOWNLIST);
  const char* texts[] = {"A", "B", "A", nullptr};
  // "A" stands at 0 and at 2, and the later one wins. The array ends at its nullptr.
  EXPECT_EQ(CbAddStringArr(combo, texts, "A"), 2);
  EXPECT_EQ(CbGetCurSel(combo), 2);
  EXPECT_EQ(items(combo, true), (Texts{"A", "B", "A"}));
  // Filling again empties first; nothing to select gives -1.
  const char* others[] = {"가", "", "나", nullptr};
  CbAddStringArr(combo, others, nullptr);
  EXPECT_EQ(items(combo, true), (Texts{"가", "나"}));
  EXPECT_EQ(CbGetCurSel(combo), -1);
  EXPECT_STREQ(qoErrorGetMsg().data(), "Null string added to combo box.");  // the empty one, and filling went on

  HWND list = make("listbox", 0);
  // The list box version follows the same rule and returns the selected index, here 1 for the only
  // "B".
  EXPECT_EQ(LbAddStringArr(list, texts, "B"), 1);
  EXPECT_EQ(SendMessageA(list, LB_GETCURSEL, 0, 0), 1);
  EXPECT_EQ(LbFindStringExact(list, "A"), 0);
  // A text that isn't there gives -1, as with the box's own message.
  EXPECT_EQ(LbFindStringExact(list, "C"), -1);
  // The refused empty text took no place, so the second accepted text has index 1, not 2.
  EXPECT_EQ(CbFindStringExact(combo, "나"), 1);
}

TEST_F(ControlWrappers, ModifyingTheSelectedItemKeepsItSelected) {
  HWND list = make("listbox", 0);
  const char* texts[] = {"one", "two", "three", nullptr};
  LbAddStringArr(list, texts, "two");
  // A list box has no message that changes an item's text, and deleting a selected item drops the
  // selection. The test therefore checks the selection as well as the texts.
  LbModifyString(list, 1, "둘");
  EXPECT_EQ(items(list, false), (Texts{"one", "둘", "three"}));
  EXPECT_EQ(SendMessageA(list, LB_GETCURSEL, 0, 0), 1);
}

TEST_F(ControlWrappers, StringGettersGiveExactTextsAndEmptyForNone) {
  HWND combo = make("combobox", CBS_DROPDOWNLIST);
  CbAddString(combo, "한글 text");
  CbSetItemData(combo, 0, 77);
  EXPECT_EQ(CbGetItemData(combo, 0), 77);
  cString text = "old";
  // The length is in bytes: two Korean characters of two bytes each and the five bytes of " text"
  // make 9.
  EXPECT_EQ(CbGetLBString(combo, 0, text), 9);
  EXPECT_STREQ(text.data(), "한글 text");
  // A failed read must empty the string, otherwise the caller would go on with the text of the
  // item read before.
  EXPECT_EQ(CbGetLBString(combo, 5, text), 0);  // no such item
  EXPECT_TRUE(text.isBlank());
  HWND list = make("listbox", 0);
  text = "old";
  EXPECT_EQ(LbGetString(list, 0, text), 0);
  EXPECT_TRUE(text.isBlank());
}

TEST_F(ControlWrappers, EditWrappersSendTheirMessages) {
  HWND edit = make("edit", ES_AUTOHSCROLL);
  SetWindowTextA(edit, "abcdef");
  EmSetSel(edit, 1, 4);
  DWORD start = 0, end = 0;
  // The selection comes back twice, through the pointers and packed in the result, with the start
  // 1 in the low word and the end 4 in the high word. Either pointer may be null.
  LRESULT packed = EmGetSel(edit, &start, &end);
  EXPECT_EQ(start, 1u);
  EXPECT_EQ(end, 4u);
  EXPECT_EQ(LOWORD(packed), 1);
  EXPECT_EQ(HIWORD(packed), 4);
  EXPECT_EQ(EmGetSel(edit, nullptr, nullptr), packed);
  EmSetModify(edit, TRUE);
  EXPECT_TRUE(EmGetModify(edit));
  EmSetModify(edit, FALSE);
  EXPECT_FALSE(EmGetModify(edit));
  EmSetLimitText(edit, 3);
  EXPECT_EQ(SendMessageA(edit, EM_GETLIMITTEXT, 0, 0), 3);
  EmSetReadOnly(edit, TRUE);
  // The read-only state is looked up in the window's style, where the control keeps it.
  EXPECT_TRUE(GetWindowLongA(edit, GWL_STYLE) & ES_READONLY);
}

TEST_F(ControlWrappers, ScrollWrappersWorkOnBarsAndIgnoreANullWindow) {
  HWND bar = make("scrollbar", SBS_HORZ);
  sbmSetRange(bar, SB_CTL, 0, 100, FALSE);
  sbmSetPage(bar, SB_CTL, 10, FALSE);
  sbmSetPos(bar, SB_CTL, 40, FALSE);
  int min = -1, max = -1;
  EXPECT_TRUE(sbmGetRange(bar, SB_CTL, &min, &max));
  EXPECT_EQ(min, 0);
  EXPECT_EQ(max, 100);
  EXPECT_EQ(sbmGetPos(bar, SB_CTL), 40);
  // The page size is asked for directly from the scroll bar, with SIF_PAGE as the only part
  // wanted.
  SCROLLINFO info{sizeof info, SIF_PAGE, 0, 0, 0, 0, 0};
  GetScrollInfo(bar, SB_CTL, &info);
  EXPECT_EQ(info.nPage, 10u);

  // The two 5s show that a failed call sets both limits to 0 instead of leaving them.
  min = max = 5;
  EXPECT_FALSE(sbmGetRange(nullptr, SB_VERT, &min, &max));
  EXPECT_EQ(min, 0);
  EXPECT_EQ(max, 0);
  EXPECT_EQ(sbmGetPos(nullptr, SB_VERT), 0);
  // These calls have no result to check; the test holds that they return at all without a window.
  sbmSetPos(nullptr, SB_VERT, 3, TRUE);
  sbmSetPage(nullptr, SB_VERT, 3, TRUE);
  sbmSetRange(nullptr, SB_VERT, 0, 3, TRUE);
}

}  // namespace
