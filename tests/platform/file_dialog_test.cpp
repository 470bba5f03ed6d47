// The open and save dialogs: answers scripted by the test kit, and the real
// dialog driven by clicks and keys, with hooks and a child template.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/controls/combobox.h"
#include "platform/controls/dialog.h"
#include "platform/controls/listbox.h"
#include "platform/dialogs/common_dialogs.h"
#include "platform/system/modules.h"
#include "platform/testkit/common_dialogs.h"
#include "platform/testkit/message_boxes.h"
#include "platform/testkit/temp_folder.h"
#include "platform/testkit/ui_driver.h"
#include "platform/text/cp949.h"
#include "platform/window/keys.h"
#include "platform/window/window.h"
#include "tests/support/shortened_line.h"

using qoplat::CommonDialog;
using qoplat::testkit::CommonDialogRecorder;
using qoplat::testkit::MessageBoxRecorder;
using qoplat::testkit::TempFolder;
using qoplat::testkit::UiDriver;

namespace {

// Each filter is a label and a pattern, each ended by a NUL. The NUL that the compiler adds after
// the last "\0" makes the empty string that ends the list, so the final "\0" in the literal must
// stay.
constexpr char kFilter[] = "바탕서류 (*.YB)\0*.yb\0모든 서류 (*.*)\0*.*\0";

// An OPENFILENAMEA together with the buffers it writes to. The record points into its own arrays,
// so a copy would still write to the buffers of the one it was copied from: build it in place and
// don't copy it.
struct OpenRecord {
  OPENFILENAMEA ofn{};
  char file[260] = "";
  char title[64] = "";
  OpenRecord(const std::string& folder, DWORD flags) {
    ofn.lStructSize = sizeof ofn;
    ofn.lpstrFilter = kFilter;
    // Filter indexes count from 1, so this is the "*.yb" pair; 0 would mean a custom filter.
    ofn.nFilterIndex = 1;
    ofn.lpstrFile = file;
    ofn.nMaxFile = sizeof file;
    ofn.lpstrFileTitle = title;
    ofn.nMaxFileTitle = sizeof title;
    // Only the pointer is kept, so the folder string has to live until the dialog call has
    // returned.
    ofn.lpstrInitialDir = folder.c_str();
    ofn.lpstrTitle = "서류 열기";
    ofn.lpstrDefExt = "yb";
    ofn.Flags = flags;
  }
};

// The point in a dialog's list box where an item is shown.
POINT itemPoint(HWND list, const char* text) {
  // The start index -1 makes the search begin at the first item. The match is on the whole text,
  // so folders must be asked for as they are listed, brackets included. The item has to be in the
  // list.
  LRESULT at = SendMessageA(list, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(text));
  RECT r{};
  SendMessageA(list, LB_GETITEMRECT, static_cast<WPARAM>(at), reinterpret_cast<LPARAM>(&r));
  // In the list's client coordinates: a little in from the left edge and halfway down the row. A
  // row from 16 to 32 gives y = 24.
  return POINT{r.left + 5, (r.top + r.bottom) / 2};
}

// Gives each test its own folder with two files that match the first filter, one that doesn't, and
// a subfolder holding a third match. The recorder decides whether a dialog call is answered from a
// script or shown for real, so a test sets it up before it calls the dialog.
class FileDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder.write("a.yb", "x");
    folder.write("b.yb", "x");
    folder.write("notes.txt", "x");
    folder.write("sub/c.yb", "x");
  }
  TempFolder folder;
  CommonDialogRecorder dialogs;
};

TEST_F(FileDialogTest, ScriptedChoicesAreWrittenAsTheDialogWritesThem) {
  struct Case {
    const char* name;
    DWORD flags;
    std::vector<std::string> chosen;
    // Built with an explicit length, because the multiple choice has NULs inside it and a plain
    // literal would stop at the first one. "/w", "a.yb" and "b.yb", each with its NUL, make 3 + 5
    // + 5 = 13 bytes.
    std::string file;  // the buffer up to its final NUL
    WORD offset, extension;
    const char* title;
  } cases[] = {
      {"one name", OFN_EXPLORER, {"/w/a.yb"}, std::string("/w/a.yb", 7), 3, 5, "a.yb"},
      {"no extension", OFN_EXPLORER, {"/w/readme"}, std::string("/w/readme", 9), 3, 9, "readme"},
      {"several", OFN_EXPLORER | OFN_ALLOWMULTISELECT, {"/w/a.yb", "/w/b.yb"}, std::string("/w\0a.yb\0b.yb\0", 13), 3, 0,
       ""},
  };
  for (const Case& k : cases) {
    OpenRecord r(folder.path(), k.flags);
    // The record starts with filter 1, so reading 2 back below proves that the chosen filter is
    // written to the caller's structure.
    dialogs.chooseFiles(k.chosen, 2);
    ASSERT_TRUE(GetOpenFileNameA(&r.ofn)) << k.name;
    EXPECT_EQ(std::string(r.file, k.file.size()), k.file) << k.name;
    // For one name this is the usual terminator. For several it is the second NUL in a row, the
    // one that ends the list, since the expected text already includes the NUL of the last name.
    EXPECT_EQ(r.file[k.file.size()], 0) << k.name;
    EXPECT_EQ(r.ofn.nFileOffset, k.offset) << k.name;
    // The extension offset is checked for a single name only. In "/w/a.yb" the name starts at 3
    // and the extension, past its dot, at 5; "/w/readme" has none, so the offset is 9, where the
    // NUL stands.
    if (k.chosen.size() == 1) {
      EXPECT_EQ(r.ofn.nFileExtension, k.extension) << k.name;
    }
    EXPECT_STREQ(r.title, k.title) << k.name;
    EXPECT_EQ(r.ofn.nFilterIndex, 2u) << k.name;
  }
  ASSERT_EQ(dialogs.asked().size(), 3u);
  EXPECT_EQ(dialogs.asked()[0].kind, CommonDialog::Open);
  EXPECT_EQ(dialogs.asked()[0].title, "서류 열기");
  EXPECT_EQ(dialogs.asked()[0].initialFolder, folder.path());
  // The recorder splits the filter at its NULs into one flat list, labels and patterns in turn,
  // without the empty string at the end.
  EXPECT_EQ(dialogs.asked()[0].filters, (std::vector<std::string>{"바탕서류 (*.YB)", "*.yb", "모든 서류 (*.*)", "*.*"}));
  EXPECT_EQ(dialogs.asked()[0].defaultExtension, "yb");
}

TEST_F(FileDialogTest, ACancelOrABufferTooSmallAnswersFalseWithTheirErrors) {
  OpenRecord r(folder.path(), OFN_EXPLORER);
  dialogs.cancel();
  EXPECT_FALSE(GetSaveFileNameA(&r.ofn));
  // Both a cancel and a failure answer FALSE; only the extended error tells them apart, and it is
  // 0 for a cancel.
  EXPECT_EQ(CommDlgExtendedError(), 0u);
  EXPECT_EQ(dialogs.asked().back().kind, CommonDialog::Save);
  // "/w/long-name.yb" has 15 characters and needs 16 bytes with its NUL, so it can't fit in 6. The
  // buffer still has room for the two bytes that report the size, low byte first.
  char tiny[6];
  r.ofn.lpstrFile = tiny;
  r.ofn.nMaxFile = sizeof tiny;
  dialogs.chooseFiles({"/w/long-name.yb"});
  EXPECT_FALSE(GetOpenFileNameA(&r.ofn));
  EXPECT_EQ(CommDlgExtendedError(), static_cast<DWORD>(FNERR_BUFFERTOOSMALL));
  // The size needed, with its NUL, in the first two bytes.
  EXPECT_EQ(static_cast<unsigned char>(tiny[0]) | (static_cast<unsigned char>(tiny[1]) << 8), 16);
  // With the script spent the dialog is cancelled.
  EXPECT_FALSE(GetOpenFileNameA(&r.ofn));
  // The error belongs to the latest call: the cancel has cleared the one left by the small buffer.
  EXPECT_EQ(CommDlgExtendedError(), 0u);
}

TEST_F(FileDialogTest, APersonOpensAFileOfASubfolderByClicks) {
  UiDriver ui;
  OpenRecord r(folder.path(), OFN_EXPLORER | OFN_FILEMUSTEXIST | OFN_HIDEREADONLY);
  dialogs.show();
  std::vector<std::string> firstFiles;
  // The step is only registered here. It runs once the dialog call further down is waiting for
  // input, because that call doesn't return until the dialog closes. What it captures by reference
  // must therefore outlive that call.
  ui.whenWaiting([&] {
    HWND d = GetActiveWindow();
    HWND files = GetDlgItem(d, lst1), folders = GetDlgItem(d, lst2);
    for (int i = 0; i < SendMessageA(files, LB_GETCOUNT, 0, 0); ++i) {
      char text[64];
      SendMessageA(files, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
      firstFiles.push_back(text);
    }
    ui.writePng(d, std::string(QO_TEST_BINARY_DIR) + "/file_dialog_open.png");
    POINT sub = itemPoint(folders, "[sub]");
    // The double click has to be handled before the next step: "c.yb" is looked up in the same
    // file list, which holds it only after the subfolder has been opened.
    ui.doubleClick(folders, sub.x, sub.y);
    POINT c = itemPoint(files, "c.yb");
    ui.click(files, c.x, c.y);
    RECT ok;
    GetClientRect(GetDlgItem(d, IDOK), &ok);
    // The click is in the button's own client coordinates, which start at 0, so half of right and
    // bottom is its middle.
    ui.click(GetDlgItem(d, IDOK), ok.right / 2, ok.bottom / 2);
  });
  ASSERT_TRUE(GetOpenFileNameA(&r.ofn));
  // Only what the first filter lets through is offered.
  EXPECT_EQ(firstFiles, (std::vector<std::string>{"a.yb", "b.yb"}));
  EXPECT_EQ(std::string(r.file), folder / "sub/c.yb");
  EXPECT_STREQ(r.title, "c.yb");
  EXPECT_EQ(r.ofn.nFilterIndex, 1u);
}

// The drive box shows the root the folder lies under, the home folder
// before "/" for a folder inside it, and follows a root chosen in it.
TEST_F(FileDialogTest, TheDriveBoxShowsTheRootOfTheFolderShown) {
  const char* homeBefore = std::getenv("HOME");
  // Copied before HOME is changed, since setenv may invalidate the pointer that getenv returned.
  // The pointer itself is later used only to tell whether HOME was set at all.
  std::string keptHome = homeBefore ? homeBefore : "";
  // Makes the test folder the home folder, so that "sub" lies inside it. It must be set before the
  // dialog opens and works out its roots.
  setenv("HOME", folder.path().c_str(), 1);
  UiDriver ui;
  const std::string sub = folder / "sub";
  OpenRecord r(sub, OFN_EXPLORER | OFN_HIDEREADONLY);
  dialogs.show();
  std::string shownFirst, shownAfter, folderAfter;
  auto driveShown = [](HWND d) {
    LRESULT at = SendDlgItemMessageA(d, cmb2, CB_GETCURSEL, 0, 0);
    char text[260] = "";
    // With nothing selected CB_GETCURSEL answers -1, and the text stays empty.
    if (at >= 0) SendDlgItemMessageA(d, cmb2, CB_GETLBTEXT, static_cast<WPARAM>(at), reinterpret_cast<LPARAM>(text));
    return std::string(text);
  };
  ui.whenWaiting([&] {
    HWND d = GetActiveWindow();
    shownFirst = driveShown(d);
    ui.writePng(d, std::string(QO_TEST_BINARY_DIR) + "/file_dialog_drive.png");
    // Keys go to the window with the focus, so the drive box needs it before the Up key can move
    // its selection.
    SetFocus(GetDlgItem(d, cmb2));
    ui.pressKey(VK_UP);
    // The result is read in a second step, run the next time the dialog waits, when the key has
    // been handled. Escape then closes the dialog, which is why the call below answers FALSE.
    ui.whenWaiting([&] {
      HWND dialog = GetActiveWindow();
      shownAfter = driveShown(dialog);
      char text[260] = "";
      GetDlgItemTextA(dialog, stc1, text, sizeof text);
      folderAfter = text;
      ui.pressKey(VK_ESCAPE);
    });
  });
  EXPECT_FALSE(GetOpenFileNameA(&r.ofn));
  // The environment is shared by the whole process, so HOME is put back for the tests that follow,
  // or removed if it wasn't set. No ASSERT stands between the change and this line, so a failed
  // check can't skip it.
  if (homeBefore) setenv("HOME", keptHome.c_str(), 1);
  else unsetenv("HOME");
  EXPECT_EQ(shownFirst, folder.path());
  EXPECT_EQ(shownAfter, "/");
  EXPECT_EQ(folderAfter, "/");
}

// What the disk cannot give or hold: a folder gone since it was listed is
// said and the dialog stays where it was; a name CP949 cannot write is not
// offered; a typed name too long for the disk once written in UTF-8 is
// refused before anything is written.
TEST_F(FileDialogTest, AGoneFolderAndNamesTheDiskCannotHoldAreSaidAndNothingIsChosen) {
  UiDriver ui;
  MessageBoxRecorder boxes;
  folder.write("gone/x.yb", "x");
  folder.write("smile\xF0\x9F\x98\x80.yb", "x");  // no CP949 for it
  OpenRecord r(folder.path(), OFN_EXPLORER | OFN_HIDEREADONLY);
  dialogs.show();
  std::vector<std::string> files, shownFolder;
  ui.whenWaiting([&] {
    HWND d = GetActiveWindow();
    HWND list = GetDlgItem(d, lst1), folders = GetDlgItem(d, lst2);
    for (int i = 0; i < SendMessageA(list, LB_GETCOUNT, 0, 0); ++i) {
      char text[64];
      SendMessageA(list, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
      files.push_back(text);
    }
    // Removed only after the dialog has listed it, so "[gone]" can still be double-clicked
    // although the disk no longer has it.
    std::filesystem::remove_all(folder / "gone");
    POINT gone = itemPoint(folders, "[gone]");
    ui.doubleClick(folders, gone.x, gone.y);
    char text[300] = {};
    GetDlgItemTextA(d, stc1, text, sizeof text);
    shownFolder.push_back(text);
    // 130 Korean characters: 260 bytes here, 390 on the disk.
    std::string longName;
    // The two bytes are one Korean syllable in CP949, which takes three bytes in UTF-8. The 390
    // bytes are over the 255 that common Unix file systems allow for one name.
    for (int i = 0; i < 130; ++i) longName += "\xB0\xA1";
    SetDlgItemTextA(d, edt1, longName.c_str());
    ui.pressKey(VK_RETURN);
    // Return is refused with a message and leaves the dialog open, so Escape is needed to end the
    // call.
    ui.pressKey(VK_ESCAPE);
  });
  EXPECT_FALSE(GetSaveFileNameA(&r.ofn));
  EXPECT_EQ(files, (std::vector<std::string>{"a.yb", "b.yb"}));
  EXPECT_EQ(shownFolder, (std::vector<std::string>{folder.path()}));
  ASSERT_EQ(boxes.shown().size(), 2u);
  EXPECT_EQ(boxes.shown()[0].text, folder / "gone" + "\n폴더를 읽을 수 없습니다.");
  EXPECT_NE(boxes.shown()[1].text.find("\n파일 이름이 올바르지 않습니다."), std::string::npos);
  // The caller's buffer is as empty as before the call: neither the refused name nor the cancel
  // wrote to it.
  EXPECT_STREQ(r.file, "");
}

// A folder deeper than the dialog's folder line is shown shortened in the
// middle: the person sees where the path begins and the name of the folder
// they are in, not a line cut off at its right end.
TEST_F(FileDialogTest, ADeepFolderIsShownWithTheNameOfTheFolderItIs) {
  const std::string deep = folder.path() + "/첫째 폴더의 아주 긴 이름/둘째 폴더의 아주 긴 이름/마지막 폴더";
  // The dialog works with CP949 text while names on the disk are UTF-8, so the path is converted
  // to create the folders but handed to the dialog as it is.
  std::filesystem::create_directories(qoplat::cp949ToUtf8(deep));
  UiDriver ui;
  OpenRecord r(deep, OFN_EXPLORER | OFN_HIDEREADONLY);
  dialogs.show();
  std::string full, shortened;
  bool showsShortened = false;
  ui.whenWaiting([&] {
    HWND line = GetDlgItem(GetActiveWindow(), stc1);
    char text[300] = {};
    // The control keeps the whole path as its text; only what it paints is shortened. So the text
    // is compared with the full path, and the painted line with the shortened form.
    GetWindowTextA(line, text, sizeof text);
    full = text;
    shortened = qotest::pathShortened(line);
    showsShortened = qotest::showsAsPlainText(ui, line, shortened);
    ui.writePng(GetActiveWindow(), std::string(QO_TEST_BINARY_DIR) + "/file_dialog_deep_folder.png");
    ui.pressKey(VK_ESCAPE);
  });
  EXPECT_FALSE(GetOpenFileNameA(&r.ofn));
  EXPECT_EQ(full, deep);
  // Stops here if the path fits, because the checks below would then prove nothing about
  // shortening.
  ASSERT_NE(shortened, full) << "the folder fits its line";
  EXPECT_EQ(shortened.substr(0, 1), "/");
  EXPECT_NE(shortened.find("..."), std::string::npos) << shortened;
  // Compares the last bytes of the shortened text, as many as the folder name has, so the name
  // must be whole and stand at the very end.
  EXPECT_EQ(shortened.substr(shortened.size() - std::strlen("마지막 폴더")), "마지막 폴더") << shortened;
  EXPECT_TRUE(showsShortened) << "the line does not show " << shortened;
}

TEST_F(FileDialogTest, SavingOverAFileAsksFirstAndANewNameTakesTheDefaultExtension) {
  UiDriver ui;
  MessageBoxRecorder boxes;
  // Answers No to the question whether to replace "a.yb".
  boxes.script({IDNO});
  OpenRecord r(folder.path(), OFN_EXPLORER | OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST);
  dialogs.show();
  HWND seen{};
  ui.whenWaiting([&] {
    seen = GetActiveWindow();
    ui.writePng(seen, std::string(QO_TEST_BINARY_DIR) + "/file_dialog_save.png");
    ui.typeText("a.yb");
    ui.pressKey(VK_RETURN);
    // Refused: the dialog stays; a new name without an extension is taken.
    ui.pressKey(VK_HOME);
    // Home and then Shift+End select the whole refused name, so the typing below replaces it
    // instead of adding to it.
    ui.pressKey(VK_END, {VK_SHIFT});
    ui.typeText("새 서류");
    ui.pressKey(VK_RETURN);
  });
  ASSERT_TRUE(GetSaveFileNameA(&r.ofn));
  ASSERT_EQ(boxes.shown().size(), 1u);
  EXPECT_EQ(boxes.shown()[0].text, "a.yb이(가) 이미 있습니다.\n바꾸시겠습니까?");
  EXPECT_EQ(boxes.shown()[0].owner, seen);
  // The typed name had no extension, so "yb" from lpstrDefExt is added, together with the dot that
  // the caller leaves out.
  EXPECT_EQ(std::string(r.file), qoplat::utf8ToCp949(folder.path()) + "/새 서류.yb");
  EXPECT_EQ(std::string(r.title), "새 서류.yb");
}

// What the Explorer hook saw and did.
struct HookLog {
  // The notification codes in the order they came, so the test can check the order as well as the
  // set.
  std::vector<UINT> notices;
  std::string folder;
  std::string path;
  HWND child{};
  bool refuseOnce = true;
};
// The hook is a plain callback, so it reaches the running test's log through this pointer. It has
// to be set before the dialog opens, since the hook uses it without a check, and is cleared once
// the dialog has closed.
HookLog* hookLog = nullptr;

// For an Explorer dialog with a template, the hook gets the messages of the child window made from
// that template, not those of the dialog. The dialog is its parent, and the CDM_ messages have to
// be sent there.
UINT_PTR CALLBACK explorerHook(HWND hook, UINT message, WPARAM, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    hookLog->child = hook;
    SetDlgItemTextA(hook, 2014, "꾸미기");
    return TRUE;
  }
  if (message != WM_NOTIFY) return FALSE;
  auto* n = reinterpret_cast<OFNOTIFYA*>(lParam);
  hookLog->notices.push_back(n->hdr.code);
  HWND dialog = GetParent(hook);
  char text[260];
  if (n->hdr.code == CDN_INITDONE) SendMessageA(dialog, CDM_SETCONTROLTEXT, IDOK, reinterpret_cast<LPARAM>("선택"));
  if (n->hdr.code == CDN_FOLDERCHANGE) {
    // The CDM_ queries take the buffer's size in wParam and the buffer in lParam.
    SendMessageA(dialog, CDM_GETFOLDERPATH, sizeof text, reinterpret_cast<LPARAM>(text));
    hookLog->folder = text;
  }
  if (n->hdr.code == CDN_FILEOK) {
    SendMessageA(dialog, CDM_GETFILEPATH, sizeof text, reinterpret_cast<LPARAM>(text));
    hookLog->path = text;
    // The first OK is refused: the dialog stays open.
    SetWindowLongPtrA(hook, DWLP_MSGRESULT, hookLog->refuseOnce ? 1 : 0);
    hookLog->refuseOnce = false;
    // TRUE says that the message was handled and makes the value in DWLP_MSGRESULT count: nonzero
    // keeps the dialog open, 0 lets it close with the choice.
    return TRUE;
  }
  return FALSE;
}

TEST_F(FileDialogTest, AnExplorerHookWithAChildTemplateSeesTheDialogAndMayRefuseItsChoice) {
  // The child template comes from this module, which therefore stays loaded until the dialog has
  // closed.
  HMODULE module = LoadLibraryA(QO_TEST_RESOURCES);
  ASSERT_TRUE(module);
  UiDriver ui;
  HookLog log;
  hookLog = &log;
  OpenRecord r(folder.path(), OFN_EXPLORER | OFN_ENABLEHOOK | OFN_ENABLETEMPLATE | OFN_HIDEREADONLY);
  r.ofn.hInstance = module;
  r.ofn.lpTemplateName = "FILECHILD";
  r.ofn.lpfnHook = explorerHook;
  dialogs.show();
  std::string okText;
  RECT okRect{}, designRect{};
  ui.whenWaiting([&] {
    HWND d = GetActiveWindow();
    char text[32];
    GetDlgItemTextA(d, IDOK, text, sizeof text);
    okText = text;
    // Both rectangles are in screen coordinates, so controls with different parent windows can be
    // compared.
    GetWindowRect(GetDlgItem(d, IDOK), &okRect);
    GetWindowRect(GetDlgItem(log.child, 2014), &designRect);
    ui.writePng(d, std::string(QO_TEST_BINARY_DIR) + "/file_dialog_hook.png");
    ui.typeText("b.yb");
    ui.pressKey(VK_RETURN);
    // The hook refuses the first Return and accepts this second one, hence the two CDN_FILEOK in
    // the expected notices.
    ui.pressKey(VK_RETURN);
  });
  ASSERT_TRUE(GetOpenFileNameA(&r.ofn));
  hookLog = nullptr;
  EXPECT_EQ(okText, "선택");
  // The caller's button stands right of the dialog's own controls.
  EXPECT_GT(designRect.left, okRect.right);
  EXPECT_EQ(log.folder, folder.path());
  EXPECT_EQ(log.path, folder / "b.yb");
  EXPECT_EQ(std::string(r.file), folder / "b.yb");
  std::vector<UINT> expected{CDN_INITDONE, CDN_FOLDERCHANGE, CDN_FILEOK, CDN_FILEOK};
  EXPECT_EQ(log.notices, expected);
  FreeLibrary(module);
}

TEST(FileDialogHeadless, WithNoOneToAnswerTheDialogIsCancelled) {
  char file[260] = "";
  OPENFILENAMEA ofn{};
  ofn.lStructSize = sizeof ofn;
  ofn.lpstrFile = file;
  ofn.nMaxFile = sizeof file;
  EXPECT_FALSE(GetOpenFileNameA(&ofn));
  EXPECT_EQ(CommDlgExtendedError(), 0u);
  // A size that fits no version of the structure is reported as an error, not as a cancel, even
  // with nobody there to answer.
  ofn.lStructSize = 8;
  EXPECT_FALSE(GetOpenFileNameA(&ofn));
  EXPECT_EQ(CommDlgExtendedError(), static_cast<DWORD>(CDERR_STRUCTSIZE));
}

// An old-style hook that turns the open dialog into a folder chooser.
std::string* chosenFolder = nullptr;

// Without OFN_EXPLORER the hook gets the dialog's own window and its messages, and WM_INITDIALOG
// carries the caller's OPENFILENAMEA in lParam.
UINT_PTR CALLBACK folderHook(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    SetDlgItemTextA(dialog, 2055, reinterpret_cast<OPENFILENAMEA*>(lParam)->lpstrInitialDir);
    return TRUE;
  }
  if (message == WM_COMMAND && LOWORD(wParam) == IDOK) {
    // A name the dialog accepts, and the folder it shows.
    SetDlgItemTextA(dialog, edt1, "GetDir.txt");
    char folder[260];
    GetDlgItemTextA(dialog, stc1, folder, sizeof folder);
    *chosenFolder = folder;
  }
  // FALSE passes the message on, so after the hook has filled in the name, the dialog goes on to
  // handle OK itself.
  return FALSE;
}

TEST_F(FileDialogTest, AnOldStyleTemplateWithAHookChoosesAFolder) {
  HMODULE module = LoadLibraryA(QO_TEST_RESOURCES);
  ASSERT_TRUE(module);
  UiDriver ui;
  std::string chosen;
  chosenFolder = &chosen;
  // No file buffer is given: the test takes its answer from chosenFolder, which the hook fills
  // when OK is pressed.
  OPENFILENAMEA ofn{};
  ofn.lStructSize = sizeof ofn;
  ofn.hInstance = module;
  ofn.lpTemplateName = "OLDDIR";
  ofn.lpfnHook = folderHook;
  ofn.lpstrInitialDir = folder.path().c_str();
  ofn.lpstrTitle = "환경 설정";
  ofn.Flags = OFN_ENABLETEMPLATE | OFN_ENABLEHOOK | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY;
  dialogs.show();
  std::string startShown;
  // The steps registered here run one after another, each when the dialog waits again after the
  // one before. That way each sees the lists as the last double click left them: into "sub", up,
  // into "sub" again, then OK.
  ui.whenWaiting([&] {
    HWND d = GetActiveWindow();
    char text[260];
    GetDlgItemTextA(d, 2055, text, sizeof text);
    startShown = text;
    HWND folders = GetDlgItem(d, lst2);
    POINT sub = itemPoint(folders, "[sub]");
    ui.doubleClick(folders, sub.x, sub.y);
  });
  // The way up reads as the folders do, in brackets ("[..]"), first in the
  // list: two dots alone were hard to see. It leads back up, and down again.
  std::string wayUp;
  ui.whenWaiting([&] {
    HWND folders = GetDlgItem(GetActiveWindow(), lst2);
    char text[64] = "";
    // Item 0 is read, which checks that the way up stands first as well as how it is written.
    SendMessageA(folders, LB_GETTEXT, 0, reinterpret_cast<LPARAM>(text));
    wayUp = text;
    POINT up = itemPoint(folders, "[..]");
    ui.doubleClick(folders, up.x, up.y);
  });
  std::string afterUp;
  ui.whenWaiting([&] {
    HWND d = GetActiveWindow();
    char text[260];
    GetDlgItemTextA(d, stc1, text, sizeof text);
    afterUp = text;
    HWND folders = GetDlgItem(d, lst2);
    POINT sub = itemPoint(folders, "[sub]");
    ui.doubleClick(folders, sub.x, sub.y);
  });
  ui.whenWaiting([&] {
    HWND d = GetActiveWindow();
    ui.writePng(d, std::string(QO_TEST_BINARY_DIR) + "/file_dialog_folder.png");
    RECT ok;
    GetClientRect(GetDlgItem(d, IDOK), &ok);
    ui.click(GetDlgItem(d, IDOK), ok.right / 2, ok.bottom / 2);
  });
  EXPECT_TRUE(GetOpenFileNameA(&ofn));
  chosenFolder = nullptr;
  EXPECT_EQ(startShown, folder.path());
  EXPECT_EQ(wayUp, "[..]");
  EXPECT_EQ(afterUp, folder.path());
  EXPECT_EQ(chosen, folder / "sub");
  FreeLibrary(module);
}

}  // namespace
