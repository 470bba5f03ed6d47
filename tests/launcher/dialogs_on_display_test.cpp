// The run time's dialogs on a desktop, reached as a person reaches them in
// the sample application: the calculator from the 그밖에 menu, and the folder
// chooser of the settings sheet that opens when the work folder is wrong.
#include <X11/keysym.h>

#include <string>
#include <vector>

#include "platform/text/cp949.h"
#include "tests/launcher/sample_on_display.h"

namespace {

using qotest::SampleOnDisplay;
using qotest::waitFor;
using qoplat::cp949ToUtf8;

class DialogsOnDisplay : public SampleOnDisplay {
 protected:
  void SetUp() override {
    SampleOnDisplay::SetUp();
    // A window may go between listing the windows and asking about one:
    // that answer is no failure of the test.
    XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
  }
  ::Window waitForWindow(const char* title, int milliseconds = 20000) {
    ::Window found = 0;
    EXPECT_TRUE(waitFor([&] { return ended() || (found = windowTitled(title)) != 0; }, milliseconds))
        << "no window " << cp949ToUtf8(title) << "; " << stderrText();
    return found;
  }
  void typeKeys(const char* text) {
    for (const char* c = text; *c; ++c) {
      switch (*c) {
        case '*': person->key(XK_Shift_L, true); person->tap(XK_8); person->key(XK_Shift_L, false); break;
        case '^': person->key(XK_Shift_L, true); person->tap(XK_6); person->key(XK_Shift_L, false); break;
        case '/': person->tap(XK_slash); break;
        default: person->tap(XK_0 + (*c - '0')); break;
      }
    }
  }
  void altF4() {
    person->key(XK_Alt_L, true);
    person->tap(XK_F4);
    person->key(XK_Alt_L, false);
  }
  // The application started on a work folder without its start document:
  // the box that says so (pictured when named) is confirmed with Enter and
  // the settings sheet comes, ready for the keys; its window, 0 when not.
  ::Window settingsSheetAtStart(const std::string& boxPicture = "") {
    std::filesystem::create_directory(app() + "/empty");
    folder.write("app/" + ini(), "[Settings]\r\nWorkDir=" + app() + "/empty\r\n");
    environment = {{"QO_MSGBOX_LOG", folder / "boxes.log"}};
    start();
    // The box, under the application's name (the main window is not shown yet).
    ::Window box = waitForWindow("주소록");
    if (!box || !readyForKeys(box)) return 0;
    if (!boxPicture.empty()) writeScreenPng(screenRect(box), std::string(QO_TEST_BINARY_DIR) + "/" + boxPicture);
    person->tap(XK_Return);
    ::Window sheet = waitForWindow("환경 설정");
    return sheet && readyForKeys(sheet) ? sheet : 0;
  }
  static std::string ini() { return std::string(kName) + ".INI"; }
};

// The calculator opens from the menu, evaluates what is typed when Enter is
// pressed and says a division by zero in a box of its own.
TEST_F(DialogsOnDisplay, TheCalculatorOpensFromTheMenuAndEvaluatesWhatIsTyped) {
  environment = {{"QO_MSGBOX_LOG", folder / "boxes.log"}};
  start();
  ::Window main = waitForWindow("주소록");
  ASSERT_NE(main, 0u);
  ASSERT_TRUE(logoGone()) << "the logo stayed";
  ASSERT_TRUE(waitFor([&] { return keysGoTo() == main; }, 10000)) << "the keys do not go to the main window";
  // 그밖에(&O), then its first item, 계산기.
  ASSERT_TRUE(waitFor(
      [&] {
        person->key(XK_Alt_L, true);
        person->tap(XK_o);
        person->key(XK_Alt_L, false);
        person->tap(XK_Return);
        return waitFor([&] { return windowTitled("계산기") != 0; }, 1500);
      },
      15000))
      << stderrText();
  ::Window calc = windowTitled("계산기");
  ASSERT_TRUE(readyForKeys(calc)) << "the keys do not go to the calculator";
  std::vector<uint32_t> before = person->grab(screenRect(calc));
  typeKeys("2*3^2");
  person->tap(XK_Return);
  ASSERT_TRUE(waitFor([&] { return person->grab(screenRect(calc)) != before; }, 5000));
  settle(screenRect(calc));
  writeScreenPng(screenRect(calc), std::string(QO_TEST_BINARY_DIR) + "/calculator_on_display.png");
  typeKeys("/0");
  person->tap(XK_Return);
  ::Window box = 0;
  ASSERT_TRUE(waitFor([&] { return (box = otherWindowShown({main, calc})) != 0; }, 10000)) << stderrText();
  writeScreenPng(screenRect(box), std::string(QO_TEST_BINARY_DIR) + "/calculator_box_on_display.png");
  person->tap(XK_Return);  // the box goes
  ASSERT_TRUE(waitFor([&] { return boxesLogged().size() == 1; }, 10000)) << stderrText();
  EXPECT_NE(boxesLogged()[0].find(cp949ToUtf8("0으로 나눌 수 없습니다.")), std::string::npos) << boxesLogged()[0];
  // The keys go back to the calculator once the box is gone, not at once:
  // an Alt+F4 pressed before would reach no window.
  ASSERT_TRUE(readyForKeys(calc)) << "the keys do not go back to the calculator";
  altF4();  // the calculator closes
  ASSERT_TRUE(waitFor([&] { return windowTitled("계산기") == 0; }, 5000));
  EXPECT_FALSE(ended());
}

// A work folder without the start document: the start says so, the
// settings sheet opens, its ".." opens the folder chooser there, a double
// click on "[..]" goes up to the application's folder, OK takes it and the
// application starts.
TEST_F(DialogsOnDisplay, AWrongWorkFolderIsMendedThroughTheFolderChooserAtStart) {
  ::Window sheet = settingsSheetAtStart("work_folder_box_on_display.png");
  ASSERT_NE(sheet, 0u) << "no box, or no settings sheet after it, ready for the keys";
  person->tap(XK_Tab);    // from the folder to its ".."
  person->tap(XK_space);  // pressed
  ::Window chooser = waitForWindow("작업경로");
  ASSERT_NE(chooser, 0u);
  ASSERT_TRUE(readyForKeys(chooser)) << "the keys do not go to the folder chooser";
  RECT at = screenRect(chooser);
  // The folder list's first entry, "[..]", where the dialog's layout puts it.
  POINT up{at.left + 60, at.top + 112};
  std::vector<uint32_t> before = person->grab(at);
  person->click(up);
  person->click(up);
  ASSERT_TRUE(waitFor([&] { return person->grab(at) != before; }, 5000));
  settle(at);
  writeScreenPng(at, std::string(QO_TEST_BINARY_DIR) + "/folder_chooser_on_display.png");
  person->tap(XK_Return);  // OK: the folder shown
  ASSERT_TRUE(waitFor([&] { return windowTitled("작업경로") == 0; }, 5000));
  ASSERT_TRUE(readyForKeys(sheet)) << "the settings sheet is not in front again";
  RECT sheetAt = screenRect(sheet);
  writeScreenPng(sheetAt, std::string(QO_TEST_BINARY_DIR) + "/settings_sheet_on_display.png");
  // The sheet's "확인", at the foot of the sheet (Return would press the
  // focused "..").
  person->click(POINT{sheetAt.right - 150, sheetAt.bottom - 25});
  ::Window main = waitForWindow("주소록");
  ASSERT_NE(main, 0u) << folder.read("boxes.log");
  std::string settings = folder.read("app/" + ini());
  EXPECT_NE(settings.find("WorkDir=" + app()), std::string::npos) << settings;
  EXPECT_EQ(settings.find("empty"), std::string::npos) << settings;
  altF4();
  ASSERT_TRUE(waitFor([&] { return ended(); }, 10000));
  EXPECT_EQ(exitCode, 0) << stderrText();
}

// On the settings sheet a person goes to its last page with Ctrl+Tab and
// Tabs round it, typing as they go: what they type goes into the page they
// see (the outside line) and never into the page they left (the work
// folder and the zip-code table); OK writes it.
TEST_F(DialogsOnDisplay, WhatIsTypedOnTheSettingsSheetGoesIntoThePageShown) {
  ::Window sheet = settingsSheetAtStart();
  ASSERT_NE(sheet, 0u) << "no box, or no settings sheet after it, ready for the keys";
  const RECT sheetAt = screenRect(sheet);
  for (int page = 1; page <= 2; ++page) {  // Path Alias, then 그밖에
    std::vector<uint32_t> before = person->grab(sheetAt);
    person->key(XK_Control_L, true);
    person->tap(XK_Tab);
    person->key(XK_Control_L, false);
    ASSERT_TRUE(waitFor([&] { return person->grab(sheetAt) != before; }, 5000)) << "page " << page << " did not come";
    settle(sheetAt);
  }
  // The outside line's edit has the keys; then round the sheet: 확인, 취소,
  // the page tabs and the edit again.
  typeKeys("9");
  for (int i = 0; i < 4; ++i) {
    person->tap(XK_Tab);
    typeKeys("9");
  }
  settle(sheetAt);
  writeScreenPng(sheetAt, std::string(QO_TEST_BINARY_DIR) + "/settings_sheet_typed_on_display.png");
  person->click(POINT{sheetAt.right - 150, sheetAt.bottom - 25});  // 확인
  ASSERT_TRUE(waitFor([&] { return folder.read("app/" + ini()).find("LineOut=") != std::string::npos; }, 10000))
      << folder.read("app/" + ini());
  std::string settings = folder.read("app/" + ini());
  EXPECT_NE(settings.find("LineOut=9\r\n"), std::string::npos) << settings;
  EXPECT_NE(settings.find("WorkDir=" + app() + "/empty\r\n"), std::string::npos) << settings;
  EXPECT_NE(settings.find("PostFile=\r\n"), std::string::npos) << settings;
}

}  // namespace
