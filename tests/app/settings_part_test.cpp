/*
 * Checks that saving a window's place and reading settings at start behave on a real INI file in a
 * temporary folder. The fixture points the shared main state at that file, which is how
 * saveWindowPosition finds it without a path argument. Message boxes are recorded, so each test
 * can also check what the user was told.
 */
#include "app/settings_part.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "app/main_state.h"
#include "app/settings_file.h"
#include "core/error_state.h"
#include "platform/testkit/message_boxes.h"
#include "platform/testkit/temp_folder.h"
#include "platform/window/window.h"
#include "platform/window/window_styles.h"

using qoplat::testkit::MessageBoxRecorder;
using qoplat::testkit::TempFolder;

namespace {

HWND topWindow(int left, int top, int width, int height) {
  return CreateWindowExA(0, "STATIC", "", WS_OVERLAPPEDWINDOW, left, top, width, height, nullptr, nullptr, nullptr,
                         nullptr);
}

class SettingsPart : public testing::Test {
 protected:
  void SetUp() override {
    std::string name = dir / "APP.INI";
    std::strncpy(mainState().settingsFile, name.c_str(), sizeof mainState().settingsFile - 1);
  }
  // The settings path and the error state are global and outlive the fixture, so both are reset
  // for the next test.
  void TearDown() override {
    mainState().settingsFile[0] = '\0';
    qoErrorClear();
  }
  TempFolder dir;
  MessageBoxRecorder boxes;
};

TEST_F(SettingsPart, TheMainWindowsPlaceAndShowCommandAreSavedWhenItCloses) {
  dir.write("APP.INI", "[Settings]\r\nWorkDir=D:\\W\r\nPosition=1,1,60,60,1\r\n");
  HWND window = topWindow(30, 40, 500, 300);
  ASSERT_TRUE(window);
  saveWindowPosition(window);
  // The fields are left, top, width, height and show command; the other key must survive the
  // rewrite.
  EXPECT_EQ(dir.read("APP.INI"), "[Settings]\r\nWorkDir=D:\\W\r\nPosition=30,40,500,300,1\r\n");
  ShowWindow(window, SW_MAXIMIZE);
  saveWindowPosition(window);
  SavedPlacement saved;
  ASSERT_TRUE(readPositionFile(mainState().settingsFile, &saved));
  EXPECT_EQ(saved.showCommand, SW_MAXIMIZE);
  DestroyWindow(window);
  EXPECT_TRUE(boxes.shown().empty());
}

TEST_F(SettingsPart, APlaceThatCannotBeReadIsReportedAndTheOldPositionKept) {
  dir.write("APP.INI", "[Settings]\r\nPosition=1,1,60,60,1\r\n");
  HWND gone = topWindow(0, 0, 100, 100);
  DestroyWindow(gone);
  saveWindowPosition(gone);
  ASSERT_EQ(boxes.shown().size(), 1u);
  // The system's own text for a window that is gone.
  EXPECT_EQ(boxes.shown()[0].text, "창 핸들이 잘못되었습니다.\r\n");
  EXPECT_EQ(dir.read("APP.INI"), "[Settings]\r\nPosition=1,1,60,60,1\r\n");
}

TEST_F(SettingsPart, ADamagedFileAtStartIsShownAndTheRecordKeepsItsDefaults) {
  static const char bytes[] = "[Settings]\r\nLineOut=5\0\x7f";
  // The explicit length keeps the embedded zero byte and drops only the literal's terminator.
  dir.write("APP.INI", std::string(bytes, sizeof bytes - 1));
  cSettingsRecord record;
  record.aliases.append("DATA", "C:\\DATA");
  readSettingsAtStart(mainState().settingsFile, &record);
  ASSERT_EQ(boxes.shown().size(), 1u);
  EXPECT_EQ(boxes.shown()[0].text, std::string("서류 형식이 이상합니다.\n서류명 : ") + mainState().settingsFile);
  // LineOut=5 stands before the damaged bytes, yet it must not reach the record.
  EXPECT_EQ(record.lineOut, -1);
  EXPECT_STREQ(record.aliases.path(0), "C:\\DATA");
}

}  // namespace
