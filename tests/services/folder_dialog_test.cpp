// The folder picker as a person uses it: it opens on the folder asked for,
// shows the path of a folder clicked on as its status text, answers the
// folder chosen with its display name, or the cancel; rooted at a folder it
// offers only what lies below.
#include "services/folder_dialog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/controls/dialog.h"
#include "platform/controls/listbox.h"
#include "platform/testkit/common_dialogs.h"
#include "platform/testkit/temp_folder.h"
#include "platform/testkit/ui_driver.h"
#include "platform/text/cp949.h"
#include "platform/window/window.h"

namespace {

using qoplat::testkit::CommonDialogRecorder;
using qoplat::testkit::TempFolder;
using qoplat::testkit::UiDriver;

// The browser's controls: its folder list, status text and chosen path.
constexpr int kBrowserFolders = 0x3741, kBrowserStatus = 0x3743, kBrowserPath = 0x3744;

std::string itemText(HWND dialog, int id) {
  char text[300] = "";
  GetDlgItemTextA(dialog, id, text, sizeof text);
  return text;
}

std::vector<std::string> listed(HWND dialog) {
  std::vector<std::string> rows;
  HWND list = GetDlgItem(dialog, kBrowserFolders);
  for (int i = 0; i < SendMessageA(list, LB_GETCOUNT, 0, 0); ++i) {
    char text[300] = "";
    SendMessageA(list, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
    rows.push_back(text);
  }
  return rows;
}

void clickRow(UiDriver& ui, HWND dialog, const char* text) {
  HWND list = GetDlgItem(dialog, kBrowserFolders);
  LRESULT at = SendMessageA(list, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(text));
  RECT r{};
  SendMessageA(list, LB_GETITEMRECT, static_cast<WPARAM>(at), reinterpret_cast<LPARAM>(&r));
  ui.click(list, r.left + 5, (r.top + r.bottom) / 2);
}

void clickButton(UiDriver& ui, HWND dialog, int id) {
  RECT r{};
  GetClientRect(GetDlgItem(dialog, id), &r);
  ui.click(GetDlgItem(dialog, id), r.right / 2, r.bottom / 2);
}

class FolderDialog : public testing::Test {
 protected:
  void SetUp() override {
    folder.write("work/a/x.txt", "");
    folder.write("work/b/y.txt", "");
    folder.write(qoplat::cp949ToUtf8("work/주소록/z.txt"), "");  // named on the disk in UTF-8
  }
  std::string cp949(const std::string& utf8) { return qoplat::utf8ToCp949(utf8); }
  TempFolder folder;
  UiDriver ui;
  CommonDialogRecorder dialogs;
};

TEST_F(FolderDialog, OpensOnTheInitialFolderAndAnswersTheFolderClicked) {
  const std::string work = cp949(folder / "work");
  CFolderDialog picker("자료 폴더를 고르십시오", work.c_str(), HWND(), BIF_RETURNONLYFSDIRS | BIF_STATUSTEXT);
  dialogs.show();
  std::string startPath, title, status;
  std::vector<std::string> rows;
  ui.whenWaiting([&] {
    HWND d = GetActiveWindow();
    startPath = itemText(d, kBrowserPath);
    rows = listed(d);
    clickRow(ui, d, "주소록");
    ui.whenWaiting([&] {
      HWND dialog = GetActiveWindow();
      status = itemText(dialog, kBrowserStatus);
      ui.writePng(dialog, std::string(QO_TEST_BINARY_DIR) + "/folder_dialog.png");
      clickButton(ui, dialog, IDOK);
    });
  });
  EXPECT_EQ(picker.DoModal(), IDOK);
  EXPECT_EQ(startPath, work);
  EXPECT_EQ(rows, (std::vector<std::string>{"..", "a", "b", "주소록"}));
  EXPECT_EQ(status, work + "/주소록");
  EXPECT_EQ(std::string(picker.GetFolderPath()), work + "/주소록");
  EXPECT_STREQ(picker.GetFolderDisplayName(), "주소록");
  ASSERT_EQ(dialogs.asked().size(), 1u);
  EXPECT_EQ(dialogs.asked()[0].title, "자료 폴더를 고르십시오");
}

TEST_F(FolderDialog, ACancelAnswersTwoAndAChoiceWithoutTheBrowserIsKept) {
  CFolderDialog picker("", "", HWND(), BIF_RETURNONLYFSDIRS);
  dialogs.cancel();
  EXPECT_EQ(picker.DoModal(), IDCANCEL);
  EXPECT_STREQ(picker.GetFolderPath(), "");
  const std::string b = cp949(folder / "work/b");
  dialogs.chooseFolder(b);
  EXPECT_EQ(picker.DoModal(), IDOK);
  EXPECT_EQ(std::string(picker.GetFolderPath()), b);
  EXPECT_STREQ(picker.GetFolderDisplayName(), "b");
}

TEST_F(FolderDialog, ARootedPickerOffersOnlyTheFoldersBelowItsRoot) {
  // The initial folder lies above the root: the picker stays at the root.
  CFolderDialog picker("", cp949(folder.path()).c_str(), HWND(), BIF_RETURNONLYFSDIRS);
  EXPECT_FALSE(picker.SetRootFolder(cp949(folder / "nowhere").c_str()));
  ASSERT_TRUE(picker.SetRootFolder(cp949(folder / "work").c_str()));
  dialogs.show();
  std::vector<std::string> rows;
  bool statusShown = true;
  ui.whenWaiting([&] {
    HWND d = GetActiveWindow();
    rows = listed(d);
    statusShown = IsWindowVisible(GetDlgItem(d, kBrowserStatus));
    clickButton(ui, d, IDCANCEL);
  });
  EXPECT_EQ(picker.DoModal(), IDCANCEL);
  EXPECT_EQ(rows, (std::vector<std::string>{"a", "b", "주소록"}));  // nothing above the root
  EXPECT_FALSE(statusShown);  // not asked for
}

}  // namespace
