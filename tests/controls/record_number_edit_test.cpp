// The record navigator's record-number box: digits and backspace only, and
// Tab, Enter and Esc handed to the parent.
#include "controls/record_number_edit.h"

#include <gtest/gtest.h>

#include "edit_fixture.h"
#include "services/app_info.h"

namespace {

using edittest::EditWindow;

// Creates the box with createRecNoEdit, types into it as a user would, and checks which keys
// become text and which reach the parent. The inherited fixture supplies the parent window and the
// notices that keysDown() reads.
class RecordNumberEdit : public EditWindow {
 protected:
  std::string boxText(HWND box) {
    char buffer[64] = {};
    GetWindowTextA(box, buffer, sizeof buffer);
    return buffer;
  }
};

TEST_F(RecordNumberEdit, TakesOnlyDigitsAndBackspace) {
  HWND box = createRecNoEdit(top, 7);
  ASSERT_TRUE(box);
  EXPECT_EQ(GetDlgCtrlID(box), 7);
  EXPECT_EQ(SendMessageA(box, WM_GETFONT, 0, 0), LRESULT(static_cast<uint32_t>(qoApp()->fontQOL())));
  SetFocus(box);
  type("12a.-가3 ");
  // The letter, the punctuation, the Korean character and the space are dropped one by one, so the
  // digits around them join up.
  EXPECT_EQ(boxText(box), "123");
  press(VK_BACK);
  EXPECT_EQ(boxText(box), "12");
  EXPECT_TRUE(keysDown().empty());
}

TEST_F(RecordNumberEdit, TabEnterAndEscGoToTheParentAndNowhereElse) {
  HWND box = createRecNoEdit(top, 7);
  SetFocus(box);
  type("42");
  press(VK_TAB);
  press(VK_RETURN);
  press(VK_ESCAPE);
  press(VK_LEFT);
  // VK_LEFT is absent because the box keeps that key for itself.
  EXPECT_EQ(keysDown(), (std::vector<int32_t>{VK_TAB, VK_RETURN, VK_ESCAPE}));
  EXPECT_EQ(boxText(box), "42");
  for (const edittest::Noted& n : noted) EXPECT_EQ(n.code, NOTI_KEYDOWN);
}

}  // namespace
