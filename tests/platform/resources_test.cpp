/*
 * Loads strings, menus, accelerators, bitmaps, dialogs, icons and cursors from a test module and
 * checks that what was declared arrives intact, and that a missing name or a wrong kind of
 * resource fails. The fixture loads the module before each test and frees it afterwards. A
 * separate test runs the resource compiler as a child process on faulty sources and checks its
 * error messages. Handles made from resources are mostly released by the test that loaded them.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "dialog_test_controls.h"
#include "platform/controls/dialog.h"
#include "platform/system/last_error.h"
#include "platform/system/modules.h"
#include "platform/system/resources.h"
#include "platform/testkit/temp_folder.h"
#include "platform/testkit/ui_driver.h"

namespace {

class ResourcesTest : public ::testing::Test {
 protected:
  // A failed load leaves a null module, which each test checks before anything else. TearDown runs
  // even then, hence its own test for null.
  void SetUp() override { module = LoadLibraryA(QO_TEST_RESOURCES); }
  void TearDown() override {
    if (module) FreeLibrary(module);
  }
  HMODULE module;
};

// Returning TRUE for WM_INITDIALOG lets the dialog manager set the focus to the first control that
// can take it; the dialog test relies on this.
INT_PTR CALLBACK plainProc(HWND, UINT message, WPARAM, LPARAM) { return message == WM_INITDIALOG; }

TEST_F(ResourcesTest, StringsAreCutWholeCharactersAtATime) {
  ASSERT_TRUE(module);
  char buffer[64];
  // The result counts bytes without the terminating null: two characters of two bytes each give 4.
  EXPECT_EQ(LoadStringA(module, 1, buffer, sizeof buffer), 4);
  EXPECT_STREQ(buffer, "첫째");
  EXPECT_EQ(LoadStringA(module, 1, buffer, 4), 2);  // room for 3 bytes: one character, never half of one
  EXPECT_STREQ(buffer, "첫");
  // Seven bytes hold six characters and the null, so the text is cut after "A long".
  EXPECT_EQ(LoadStringA(module, 2, buffer, 7), 6);
  EXPECT_STREQ(buffer, "A long");
  // A missing string also empties the buffer, so the text of the previous call does not remain in
  // it.
  EXPECT_EQ(LoadStringA(module, 3, buffer, sizeof buffer), 0);
  EXPECT_STREQ(buffer, "");
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_RESOURCE_NAME_NOT_FOUND));
  EXPECT_EQ(LoadStringA(module, 1, nullptr, 10), 0);
}

TEST_F(ResourcesTest, MenusKeepTheirPopupsFlagsAndTexts) {
  ASSERT_TRUE(module);
  HMENU menu = LoadMenuA(module, "main");  // names match without regard to case
  ASSERT_TRUE(menu);
  ASSERT_EQ(GetMenuItemCount(menu), 2);
  HMENU file = GetSubMenu(menu, 0);
  ASSERT_TRUE(file);
  char text[32];
  GetMenuStringA(menu, 0, text, sizeof text, MF_BYPOSITION);
  EXPECT_STREQ(text, "서류(&F)");
  ASSERT_EQ(GetMenuItemCount(file), 4);
  EXPECT_EQ(GetMenuItemID(file, 0), 10u);
  EXPECT_TRUE(GetMenuState(file, 11, MF_BYCOMMAND) & MF_GRAYED);
  // Looked up by position, since a separator has no command of its own to search for.
  EXPECT_TRUE(GetMenuState(file, 2, MF_BYPOSITION) & MF_SEPARATOR);
  HMENU recent = GetSubMenu(file, 3);
  ASSERT_TRUE(recent);
  EXPECT_TRUE(GetMenuState(recent, 20, MF_BYCOMMAND) & MF_CHECKED);
  // Destroying the menu takes its popups with it, so file and recent must not be destroyed
  // separately or used afterwards.
  DestroyMenu(menu);
  EXPECT_FALSE(LoadMenuA(module, "NOSUCH"));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_RESOURCE_NAME_NOT_FOUND));
}

TEST_F(ResourcesTest, AcceleratorsByNumber) {
  ASSERT_TRUE(module);
  HACCEL table = LoadAcceleratorsA(module, MAKEINTRESOURCEA(7));
  ASSERT_TRUE(table);
  ACCEL entries[4];
  // There is room for four entries but three come back, so the table holds exactly three.
  ASSERT_EQ(CopyAcceleratorTableA(table, entries, 4), 3);
  EXPECT_EQ(entries[0].fVirt, FVIRTKEY);
  EXPECT_EQ(entries[0].key, VK_F4);
  // 32790 is above 32767, so the command must be kept as an unsigned 16-bit number.
  EXPECT_EQ(entries[0].cmd, 32790);
  // Without FVIRTKEY the key is a character code, so 'c' here is the lower-case letter and not a
  // virtual key.
  EXPECT_EQ(entries[1].fVirt, 0);
  EXPECT_EQ(entries[1].key, 'c');
  EXPECT_EQ(entries[2].fVirt, FVIRTKEY | FSHIFT | FCONTROL);
  EXPECT_EQ(entries[2].key, 'A');
  DestroyAcceleratorTable(table);
  // "#7" is the text form of the number 7 and finds the same table.
  EXPECT_TRUE(LoadAcceleratorsA(module, "#7"));
  EXPECT_FALSE(LoadAcceleratorsA(module, MAKEINTRESOURCEA(8)));
}

TEST_F(ResourcesTest, BitmapsKeepTheirPixels) {
  ASSERT_TRUE(module);
  HBITMAP bitmap = LoadBitmapA(module, "ARROW");
  ASSERT_TRUE(bitmap);
  BITMAP info{};
  ASSERT_TRUE(GetObjectA(bitmap, sizeof info, &info));
  EXPECT_EQ(info.bmWidth, 4);
  EXPECT_EQ(info.bmHeight, 3);
  // Pixels can only be read through a device context, so the bitmap is selected into a memory one.
  // The old object is put back before the clean-up, because a bitmap must not be deleted while it
  // is selected.
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, bitmap);
  EXPECT_EQ(GetPixel(dc, 0, 0), RGB(0, 0, 0));
  EXPECT_EQ(GetPixel(dc, 3, 0), RGB(255, 0, 0));
  EXPECT_EQ(GetPixel(dc, 3, 2), RGB(255, 255, 255));
  EXPECT_EQ(GetPixel(dc, 2, 2), RGB(0, 0, 0));
  SelectObject(dc, old);
  DeleteDC(dc);
  DeleteObject(bitmap);
  EXPECT_FALSE(LoadBitmapA(module, "MAIN"));  // a menu of that name is no bitmap
}

TEST_F(ResourcesTest, DialogsByNumberWithADeclaredClass) {
  ASSERT_TRUE(module);
  qoplat::testkit::UiDriver ui;
  qotest::DialogTestControls controls;
  HWND dialog = CreateDialogParamA(module, MAKEINTRESOURCEA(101), nullptr, plainProc, 0);
  ASSERT_TRUE(dialog);
  char text[32];
  GetWindowTextA(dialog, text, sizeof text);
  EXPECT_STREQ(text, "번호로");
  HWND edit = GetDlgItem(dialog, 300);
  ASSERT_TRUE(edit);
  GetClassNameA(edit, text, sizeof text);
  EXPECT_STREQ(text, "QoTestEdit");
  // The edit box got the focus because plainProc returned TRUE for WM_INITDIALOG.
  EXPECT_EQ(GetFocus(), edit);
  DestroyWindow(dialog);
  // -1 tells a dialog that could not be created from one that ran and ended with a result of 0.
  EXPECT_EQ(DialogBoxParamA(module, "NOSUCH", nullptr, plainProc, 0), -1);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_RESOURCE_NAME_NOT_FOUND));
  // The program itself carries no resources.
  EXPECT_FALSE(CreateDialogParamA(nullptr, MAKEINTRESOURCEA(101), nullptr, plainProc, 0));
}

// Mistakes in resource files stop the build with the file, the line and what is wrong.
TEST(ResourceCompiler, MistakesAreReportedWithTheirLine) {
  qoplat::testkit::TempFolder folder;
  struct Case {
    const char* source;
    const char* message;
  } cases[] = {
      {"dialog D\n  position 0 0 10 10\n  control nosuch 5 \"\" 0 0 1 1\nend\n",
       "bad.qrc:3: error: class 'nosuch' is neither a system class nor declared with 'class'"},
      {"dialog D\n  position 0 0 10 10\n  control button 70000 \"\" 0 0 1 1\nend\n",
       "bad.qrc:3: error: control id 70000 is out of range (-1 to 65535)"},
      {"dialog D\n  position 0 0 10 10\n  control button 5 \"\" 0 0 1 1\n  control edit 5 \"\" 0 0 1 1\nend\n",
       "bad.qrc:4: error: control id 5 is used twice (first at"},
      {"dialog D\n  position 0 0 10 10\n  control button 5 \"\" 0 0 1 1 BS_NOSUCH\nend\n",
       "bad.qrc:3: error: unknown style 'BS_NOSUCH'"},
      {"dialog D\n  position 0 0 10 40000\nend\n", "bad.qrc:2: error: coordinate 40000 is out of range"},
      {"menu M\n  item 1 \"a\"\nend\nmenu m\n  item 2 \"b\"\nend\n", "bad.qrc:4: error: m is defined twice"},
      {"menu M\n  popup \"a\"\n    item 1 \"b\"\nend\n", "bad.qrc:1: error: no 'end' for this block"},
      {"strings\n  70000 \"x\"\nend\n", "bad.qrc:2: error: string id 70000 is out of range"},
      {"bitmap B\n  colour \".\" FFFFFF\n  row \"..\"\n  row \"...\"\nend\n", "bad.qrc:4: error: every row has 2 pixels"},
      {"dialog D\n  caption \"x\"\nend\n", "bad.qrc:1: error: the dialog has no 'position x y width height'"},
      {"cursor C\n  hotspot 3 0\n  colour \"#\" 000000\n  row \"##\"\nend\n",
       "bad.qrc:1: error: the hot spot lies outside the picture"},
  };
  for (const Case& c : cases) {
    folder.write("bad.qrc", c.source);
    // The system's interpreter by its path, as the other tests run theirs: a
    // python3 found first on the PATH may be a version manager's shim, which
    // takes most of a second to start where the interpreter takes a tenth.
    std::string command = "/usr/bin/python3 " + std::string(QO_RESOURCE_COMPILER) + " -o " + (folder / "out.cpp") + " " +
                          (folder / "bad.qrc") + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_TRUE(pipe);
    std::string output;
    char chunk[256];
    while (size_t n = fread(chunk, 1, sizeof chunk, pipe)) output.append(chunk, n);
    // Called only after the output was read to its end. A nonzero status is what makes a build
    // stop, so the message alone would not be enough.
    int status = pclose(pipe);
    EXPECT_NE(status, 0) << c.source;
    EXPECT_NE(output.find(c.message), std::string::npos) << output;
  }
}

TEST_F(ResourcesTest, IconsAndCursorsWithTheirTransparentPart) {
  ASSERT_TRUE(module);
  HICON icon = LoadIconA(module, MAKEINTRESOURCEA(5));
  ASSERT_TRUE(icon);
  const qoplat::IconImage* image = qoplat::iconImage(static_cast<uint32_t>(icon));
  ASSERT_TRUE(image);
  EXPECT_EQ(image->width, 4);
  EXPECT_EQ(image->height, 3);
  // Drawn over white: the corners stay white, the rest is blue.
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP surface = CreateBitmap(8, 8, 1, 32, nullptr);
  HGDIOBJ old = SelectObject(dc, surface);
  RECT all{0, 0, 8, 8};
  FillRect(dc, &all, HBRUSH(GetStockObject(WHITE_BRUSH)));
  // Drawn at (2, 2), the 4 by 3 icon covers x from 2 to 5 and y from 2 to 4. The points (2, 2) and
  // (5, 4) are therefore opposite corners, and (3, 2) and (2, 3) lie next to the first.
  EXPECT_TRUE(DrawIcon(dc, 2, 2, icon));
  EXPECT_EQ(GetPixel(dc, 2, 2), RGB(255, 255, 255));
  EXPECT_EQ(GetPixel(dc, 3, 2), RGB(0, 0, 255));
  EXPECT_EQ(GetPixel(dc, 2, 3), RGB(0, 0, 255));
  EXPECT_EQ(GetPixel(dc, 5, 4), RGB(255, 255, 255));
  SelectObject(dc, old);
  DeleteObject(surface);
  DeleteDC(dc);
  EXPECT_TRUE(DestroyIcon(icon));
  // The first call ended the handle, so a second one has nothing to destroy and reports failure.
  EXPECT_FALSE(DestroyIcon(icon));
  EXPECT_FALSE(DrawIcon(nullptr, 0, 0, icon));

  HCURSOR cursor = LoadCursorA(module, "pointer");
  ASSERT_TRUE(cursor);
  const qoplat::IconImage* shape = qoplat::iconImage(static_cast<uint32_t>(cursor));
  ASSERT_TRUE(shape);
  EXPECT_EQ(shape->hotspot.x, 1);
  EXPECT_EQ(shape->hotspot.y, 2);
  // The top byte of each pixel is its opacity: pixel 1 is fully transparent, and pixel 3 is opaque
  // black.
  EXPECT_EQ(shape->argb[1] >> 24, 0u);
  EXPECT_EQ(shape->argb[3], 0xFF000000u);
  // 0 marks a cursor that does not come from the system, which has to be shown from its own image.
  EXPECT_EQ(qoplat::systemCursorId(cursor), 0u);
  EXPECT_TRUE(DestroyCursor(cursor));
  // The system's cursors stay the system's.
  EXPECT_FALSE(qoplat::iconImage(static_cast<uint32_t>(LoadCursorA(nullptr, IDC_ARROW))));
  // System cursors are shared, so a program's attempt to destroy one is refused.
  EXPECT_FALSE(DestroyCursor(LoadCursorA(nullptr, IDC_ARROW)));
  EXPECT_FALSE(LoadIconA(module, "NOSUCH"));
  EXPECT_FALSE(LoadCursorA(module, MAKEINTRESOURCEA(5)));  // an icon of that number is no cursor
}

}  // namespace
