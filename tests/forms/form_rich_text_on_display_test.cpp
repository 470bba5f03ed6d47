// A long-text field of a running form on a real X server, used as a person
// would: a click into the field, typed words, Ctrl+B, a click on the record
// navigator's next button stores the record, and the way back shows the
// text again on the screen.
#include <gtest/gtest.h>
#include <X11/keysym.h>

#include <string>
#include <vector>

#include "controls/word_view.h"
#include "platform/testkit/x_server.h"
#include "tests/forms/rich_text_fields.h"
#include "tests/forms/running_form_on_display.h"

namespace {

using qoplat::testkit::XPerson;

class FormRichTextOnDisplay : public formtest::RunningFormOnDisplay {
 protected:
  cWord* memo() const { return static_cast<cWord*>(item("Memo")->control()); }
  std::string memoShown() const { return formtest::wordText(memo()); }
  std::pair<uint16_t, std::string> storedMemo() { return formtest::storedRichText(table, 0, "MEMO"); }
};

TEST_F(FormRichTextOnDisplay, ALongTextTypedOnTheScreenIsStoredAndShownAgain) {
  ASSERT_EQ(LoadWordLibrary(), 1);
  buildPeopleForm();
  addFieldItem("Memo", "MEMO", RECT{10, 110, 400, 190});
  ShowWindow(top, SW_SHOW);
  ASSERT_NE(open(), nullptr);
  ASSERT_EQ(item("Memo")->wndType(), ITEMWND_WORD);
  qoplat::testkit::settleDisplay();

  XPerson person(server.name());
  person.click(onScreen(memo()->editor(), 30, 10));
  qoplat::testkit::settleDisplay();
  for (KeySym k : {XK_n, XK_o, XK_t, XK_e, XK_space}) person.tap(k);
  person.key(XK_Control_L, true);
  person.tap(XK_b);
  person.key(XK_Control_L, false);
  for (KeySym k : {XK_o, XK_n, XK_e}) person.tap(k);
  EXPECT_TRUE(qoplat::testkit::pumpUntil([&] { return memoShown() == "note one"; }, 5000)) << memoShown();

  // The next record: the form writes the first one.
  HWND next = frameGet(frameWindow)->control(FRAME_NEXT);
  ASSERT_TRUE(next);
  clickButton(person, next);
  EXPECT_TRUE(qoplat::testkit::pumpUntil([&] { return table.curRno() == 1; }, 5000));
  EXPECT_EQ(storedMemo(), (std::pair<uint16_t, std::string>{BLOB_RICH_TEXT, "note one"}));
  EXPECT_EQ(memoShown(), "");
  qoplat::testkit::settleDisplay();

  // Back: the text stands on the screen again, "one" in bold.
  HWND previous = frameGet(frameWindow)->control(FRAME_PREVIOUS);
  clickButton(person, previous);
  EXPECT_TRUE(qoplat::testkit::pumpUntil([&] { return table.curRno() == 0 && memoShown() == "note one"; }, 5000))
      << table.curRno() << " [" << memoShown() << "]";
  cData block;
  ASSERT_TRUE(memo()->buffer(block));
  const std::string rtf(static_cast<const char*>(block.dataptr()), static_cast<size_t>(block.size()));
  EXPECT_NE(rtf.find("\\b one"), std::string::npos) << rtf;
  qoplat::testkit::settleDisplay();
  POINT corner = onScreen(memo()->editor(), 0, 0);
  std::vector<uint32_t> pixels = person.grab(RECT{corner.x, corner.y, corner.x + 120, corner.y + 24});
  int dark = 0;
  for (uint32_t p : pixels) dark += (p & 0xFF) < 0x60 && ((p >> 8) & 0xFF) < 0x60 && ((p >> 16) & 0xFF) < 0x60;
  EXPECT_GT(dark, 30);
}

}  // namespace
