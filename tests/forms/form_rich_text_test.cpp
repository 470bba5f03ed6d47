// A long-text field of a running form is a rich-text editor: typed into as
// a person would, stored as rich text in the table when the record is
// written, shown again from the table; its item menu opens the pop-up
// editor and the full-screen text, whose changes come back into the field.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "../shell/scripted_windows.h"
#include "controls/word_view.h"
#include "platform/testkit/common_dialogs.h"
#include "platform/window/keys.h"
#include "platform/window/menus.h"
#include "storage/tables/blob_values.h"
#include "tests/forms/rich_text_fields.h"
#include "tests/forms/running_form_fixture.h"

namespace {

using formtest::RunningForm;

using formtest::withoutLineEnd;

class FormRichText : public RunningForm {
 protected:
  void SetUp() override {
    RunningForm::SetUp();
    ASSERT_EQ(LoadWordLibrary(), 1);
  }
  cFormView* openWithMemo() {
    buildPeopleForm();
    addFieldItem("Memo", "MEMO", RECT{10, 110, 400, 190});
    return open();
  }
  cWord* memo() const { return item("Memo")->wndType() == ITEMWND_WORD ? static_cast<cWord*>(item("Memo")->control()) : nullptr; }
  std::string memoShown() const { return formtest::wordText(memo()); }
  // The MEMO field of a record as the table stores it.
  std::pair<uint16_t, std::string> stored(long rno) { return formtest::storedRichText(table, rno, "MEMO"); }
  void clickMemo() {
    ui.click(memo()->editor(), 20, 10);
    ui.runUntilIdle();
  }
};

TEST_F(FormRichText, ALongTextTypedIntoTheFormIsStoredAsRichTextAndShownAgain) {
  cFormView* view = openWithMemo();
  ASSERT_NE(view, nullptr);
  ASSERT_NE(memo(), nullptr);
  EXPECT_EQ(memoShown(), "");
  clickMemo();
  type("첫 메모 ");
  press('B', {VK_CONTROL});
  type("bold");
  EXPECT_EQ(memoShown(), "첫 메모 bold");
  ui.writePng(frameWindow, std::string(QO_TEST_BINARY_DIR) + "/form_rich_text.png");
  // Leaving the record writes it: the field holds rich text.
  navigate(FRAME_NEXT);
  EXPECT_EQ(table.curRno(), 1);
  EXPECT_EQ(memoShown(), "");
  EXPECT_EQ(stored(0), (std::pair<uint16_t, std::string>{BLOB_RICH_TEXT, "첫 메모 bold"}));
  EXPECT_EQ(stored(1).first, 0);
  // Back on the first record the text is shown from the table, bold kept.
  navigate(FRAME_PREVIOUS);
  EXPECT_EQ(memoShown(), "첫 메모 bold");
  cData block;
  ASSERT_TRUE(memo()->buffer(block));
  const std::string rtf(static_cast<const char*>(block.dataptr()), static_cast<size_t>(block.size()));
  EXPECT_NE(rtf.find("\\b bold"), std::string::npos) << rtf;
  EXPECT_FALSE(memo()->modified());
  // An emptied text leaves the field without a blob.
  clickMemo();
  press('A', {VK_CONTROL});
  press(VK_DELETE);
  EXPECT_EQ(SendMessageA(frameWindow, DOC_SAVECURREC, 0, 0), 1);
  EXPECT_EQ(stored(0).first, 0);
}

// A disabled long-text field still shows its text and lets it be selected,
// but takes no typing.
TEST_F(FormRichText, ADisabledFieldTakesNoTyping) {
  cFormView* view = openWithMemo();
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->objects.objEnable("Memo", 0), 1);
  clickMemo();
  type("ignored");
  EXPECT_EQ(memoShown(), "");
  EXPECT_FALSE(memo()->modified());
  EXPECT_EQ(view->objects.objEnable("Memo", 1), 1);
  clickMemo();
  type("taken");
  EXPECT_EQ(memoShown(), "taken");
}

TEST_F(FormRichText, TheItemMenuOffersTheFullScreenTheFilesAndThePopUpEditor) {
  ASSERT_NE(openWithMemo(), nullptr);
  clickMemo();
  const std::vector<std::string> seen = menuAt(memo()->editor(), 20, 10);
  ASSERT_GE(seen.size(), 5u);
  EXPECT_EQ(std::vector<std::string>(seen.begin(), seen.begin() + 5),
            (std::vector<std::string>{"Full Screen", "서류에서 베껴오기..", "외부서류에 연결하기..", "|", "편집창(&E)"}));
}

TEST_F(FormRichText, ThePopUpEditorsTypingComesIntoTheField) {
  ASSERT_NE(openWithMemo(), nullptr);
  clickMemo();
  type("field");
  ui.answerMenus({FORMCMD_EDITOR});
  ui.click(memo()->editor(), 20, 10, qoplat::MouseButton::Right);
  ui.runUntilIdle();
  HWND popup = GetFocus();
  ASSERT_NE(popup, memo()->editor());
  ASSERT_TRUE(IsWindow(popup));
  press(VK_END, {VK_CONTROL});
  type(" and pop-up");
  EXPECT_EQ(memoShown(), "field and pop-up");
  EXPECT_TRUE(memo()->modified());
  ui.writePng(popup, std::string(QO_TEST_BINARY_DIR) + "/form_rich_text_popup.png");
  // Committing the field closes the pop-up; the record holds the text.
  EXPECT_EQ(SendMessageA(frameWindow, DOC_SAVECURREC, 0, 0), 1);
  EXPECT_FALSE(IsWindow(popup));
  EXPECT_EQ(stored(0), (std::pair<uint16_t, std::string>{BLOB_RICH_TEXT, "field and pop-up"}));
}

TEST_F(FormRichText, TheFullScreenTextComesBackIntoTheField) {
  ASSERT_NE(openWithMemo(), nullptr);
  clickMemo();
  type("short");
  ui.answerMenus({FORMCMD_FULL_TEXT});
  shelltest::inSteps(ui, {[&] {
                            ui.pressKey(VK_END, {VK_CONTROL});
                            ui.typeText(" made long");
                          },
                          [&] { ui.pressKey(VK_ESCAPE); }});
  ui.click(memo()->editor(), 20, 10, qoplat::MouseButton::Right);
  ui.runUntilIdle();
  EXPECT_EQ(memoShown(), "short made long");
  EXPECT_TRUE(memo()->modified());
  EXPECT_EQ(GetFocus(), memo()->editor());
  EXPECT_EQ(SendMessageA(frameWindow, DOC_SAVECURREC, 0, 0), 1);
  EXPECT_EQ(stored(0).second, "short made long");
}

TEST_F(FormRichText, ALoadedFileIsStoredAndALinkedFileKeepsItsName) {
  ASSERT_NE(openWithMemo(), nullptr);
  const std::string loaded = folder.path() + "/loaded.txt";
  const std::string linked = folder.path() + "/linked.rtf";
  {
    std::FILE* f = std::fopen(loaded.c_str(), "wb");
    std::fputs("from a text file", f);
    std::fclose(f);
    f = std::fopen(linked.c_str(), "wb");
    std::fputs("{\\rtf1\\ansi linked text\\par}", f);
    std::fclose(f);
  }
  qoplat::testkit::CommonDialogRecorder dialogs;
  clickMemo();
  dialogs.chooseFiles({loaded});
  ui.answerMenus({FORMCMD_LOAD_FILE});
  ui.click(memo()->editor(), 20, 10, qoplat::MouseButton::Right);
  ui.runUntilIdle();
  EXPECT_EQ(memoShown(), "from a text file");
  EXPECT_EQ(SendMessageA(frameWindow, DOC_SAVECURREC, 0, 0), 1);
  EXPECT_EQ(stored(0), (std::pair<uint16_t, std::string>{BLOB_RICH_TEXT, "from a text file"}));

  // A link: the field stores the file's name, and a change is written to
  // that file.
  navigate(FRAME_NEXT);
  clickMemo();
  // The link dialog takes the file's name as typed.
  ui.answerMenus({FORMCMD_LINK_FILE});
  shelltest::inSteps(ui, {[&] { ui.typeText(linked.c_str()); }, [&] { ui.pressKey(VK_RETURN); }});
  ui.click(memo()->editor(), 20, 10, qoplat::MouseButton::Right);
  ui.runUntilIdle();
  EXPECT_EQ(memoShown(), "linked text");
  clickMemo();
  press(VK_HOME, {VK_CONTROL});
  type("more ");
  EXPECT_EQ(SendMessageA(frameWindow, DOC_SAVECURREC, 0, 0), 1);
  // The field holds the file's name; the file holds the text.
  EXPECT_EQ(stored(1), (std::pair<uint16_t, std::string>{BLOB_IMAGE_LINK, linked}));
  std::ifstream in(linked, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  cString plain;
  ASSERT_TRUE(richTextPlain(bytes.data(), static_cast<int>(bytes.size()), &plain));
  EXPECT_EQ(withoutLineEnd(plain.data()), "more linked text");
}

}  // namespace
