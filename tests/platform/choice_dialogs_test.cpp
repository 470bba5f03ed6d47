// The colour, font, folder and page set-up dialogs: scripted answers of the
// test kit, and each dialog driven as a person would, pictured.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/controls/combobox.h"
#include "platform/controls/dialog.h"
#include "platform/controls/listbox.h"
#include "platform/dialogs/common_dialogs.h"
#include "platform/testkit/common_dialogs.h"
#include "platform/testkit/temp_folder.h"
#include "platform/testkit/ui_driver.h"
#include "platform/text/cp949.h"
#include "tests/platform/dialog_labels.h"

using qoplat::CommonDialog;
using qoplat::testkit::CommonDialogRecorder;
using qoplat::testkit::TempFolder;
using qoplat::testkit::UiDriver;

namespace {

std::string picture(const char* name) { return std::string(QO_TEST_BINARY_DIR) + "/" + name; }

// A client rectangle starts at 0, 0, so half its right and bottom edges is the centre in the
// control's own coordinates.
void clickCentre(UiDriver& ui, HWND control) {
  RECT r;
  GetClientRect(control, &r);
  ui.click(control, r.right / 2, r.bottom / 2);
}

}  // namespace

TEST(ColorDialog, AClickedSwatchOrTypedValuesAreTheChoice) {
  UiDriver ui;
  CommonDialogRecorder dialogs;
  COLORREF custom[16];
  for (COLORREF& c : custom) c = RGB(255, 255, 255);
  // One custom colour differs from the white others, so the result shows which custom swatch was
  // clicked.
  custom[0] = RGB(1, 2, 3);
  CHOOSECOLORA cc{};
  cc.lStructSize = sizeof cc;
  cc.lpCustColors = custom;
  cc.rgbResult = RGB(10, 20, 30);
  cc.Flags = CC_RGBINIT;
  struct Case {
    const char* name;
    std::function<void(HWND)> act;
    COLORREF expected;
  } cases[] = {
      // The first basic colour, at the grid's top left.
      {"basic swatch", [&](HWND d) { ui.click(d, 12, 26); }, RGB(255, 128, 128)},
      {"custom swatch", [&](HWND d) { ui.click(d, 12, 154); }, RGB(1, 2, 3)},
      {"typed red", [&](HWND d) {
         // The red field starts at "10" from rgbResult. Two backspaces empty it and "99" replaces
         // it, while green 20 and blue 30 must stay as they were.
         SetFocus(GetDlgItem(d, 0x02C2));
         ui.pressKey(VK_END);
         ui.pressKey(VK_BACK);
         ui.pressKey(VK_BACK);
         ui.typeText("99");
       }, RGB(99, 20, 30)},
  };
  for (const Case& k : cases) {
    // Each dialog call uses up one queued answer, so a dialog that is to open for real needs its
    // own show() beforehand.
    dialogs.show();
    // The previous case left its choice in this field. Without the reset, "typed red" would start
    // from 1, 2, 3 and not end at 99, 20, 30.
    cc.rgbResult = RGB(10, 20, 30);
    // The step is queued before the call because ChooseColorA returns only once its dialog closes.
    // It runs while the dialog waits for input, and must close it with OK or the call would never
    // return.
    ui.whenWaiting([&] {
      HWND d = GetActiveWindow();
      k.act(d);
      if (std::strcmp(k.name, "basic swatch") == 0) ui.writePng(d, picture("color_dialog.png"));
      clickCentre(ui, GetDlgItem(d, IDOK));
    });
    ASSERT_TRUE(ChooseColorA(&cc)) << k.name;
    EXPECT_EQ(cc.rgbResult, k.expected) << k.name;
  }
  // A scripted colour answers the next call without any step to drive the dialog.
  dialogs.chooseColor(RGB(4, 5, 6));
  EXPECT_TRUE(ChooseColorA(&cc));
  EXPECT_EQ(cc.rgbResult, RGB(4, 5, 6));
  EXPECT_FALSE(ChooseColorA(&cc));  // the script is spent: cancelled
  EXPECT_EQ(dialogs.asked().back().kind, CommonDialog::Color);
}

TEST(FontDialog, TheChosenFaceStyleSizeAndEffectsFillTheRecord) {
  UiDriver ui;
  CommonDialogRecorder dialogs;
  LOGFONTA font{};
  font.lfHeight = -16;  // 12 points on the 96 dpi screen
  std::strcpy(font.lfFaceName, "굴림");
  CHOOSEFONTA cf{};
  cf.lStructSize = sizeof cf;
  cf.lpLogFont = &font;
  cf.Flags = CF_INITTOLOGFONTSTRUCT | CF_EFFECTS | CF_SCREENFONTS;
  dialogs.show();
  std::string faceShown, sizeShown;
  // This step changes the fields but leaves the dialog open. The step queued after it takes the
  // picture once the dialog waits again, then accepts with Enter.
  ui.whenWaiting([&] {
    HWND d = GetActiveWindow();
    char text[64];
    GetDlgItemTextA(d, 0x0470, text, sizeof text);
    faceShown = text;
    GetDlgItemTextA(d, 0x0472, text, sizeof text);
    sizeShown = text;
    EXPECT_EQ(qotest::clippedLabels(d), std::vector<std::string>{});
    // CB_SETCURSEL does not notify the parent, so the CBN_SELCHANGE a person's choice would cause
    // is sent by hand on the next line.
    SendDlgItemMessageA(d, 0x0471, CB_SETCURSEL, 2, 0);  // bold
    SendMessageA(d, WM_COMMAND, MAKEWPARAM(0x0471, CBN_SELCHANGE), static_cast<LPARAM>(GetDlgItem(d, 0x0471).id));
    clickCentre(ui, GetDlgItem(d, 0x0411));  // underline
    clickCentre(ui, GetDlgItem(d, 0x0472));  // into the size, as a person goes
    // The size shown is "12". Both digits are removed from the end before "20" is typed.
    ui.pressKey(VK_END);
    ui.pressKey(VK_BACK);
    ui.pressKey(VK_BACK);
    ui.typeText("20");
  });
  ui.whenWaiting([&] {
    ui.writePng(GetActiveWindow(), picture("font_dialog.png"));
    ui.pressKey(VK_RETURN);
  });
  ASSERT_TRUE(ChooseFontA(&cf));
  EXPECT_EQ(faceShown, "굴림");
  EXPECT_EQ(sizeShown, "12");
  // iPointSize counts tenths of a point, so 20 points give 200.
  EXPECT_EQ(cf.iPointSize, 200);
  // 20 * 96 / 72 is 26.67, which MulDiv rounds to 27, so the height is -27. The negative sign asks
  // for character height rather than cell height.
  EXPECT_EQ(font.lfHeight, -MulDiv(20, 96, 72));
  EXPECT_EQ(font.lfWeight, FW_BOLD);
  EXPECT_EQ(font.lfUnderline, 1);
  EXPECT_STREQ(font.lfFaceName, "굴림");
  EXPECT_TRUE(cf.nFontType & BOLD_FONTTYPE);
  LOGFONTA chosen{};
  std::strcpy(chosen.lfFaceName, "바탕");
  dialogs.chooseFont(chosen, 110, RGB(255, 0, 0));
  ASSERT_TRUE(ChooseFontA(&cf));
  EXPECT_STREQ(font.lfFaceName, "바탕");
  EXPECT_EQ(cf.iPointSize, 110);
  EXPECT_EQ(cf.rgbColors, RGB(255, 0, 0));
}

namespace {

struct BrowseLog {
  std::vector<UINT> messages;
  std::string lastSelection;
};

// The data argument is the lParam of the BROWSEINFOA, here the test's BrowseLog. Every message is
// noted, so the test can check their order afterwards.
int CALLBACK browseCallback(HWND window, UINT message, LPARAM lParam, LPARAM data) {
  auto* log = reinterpret_cast<BrowseLog*>(data);
  log->messages.push_back(message);
  char path[260];
  if (message == BFFM_INITIALIZED) {
    // The path is copied first, because a BFFM_SELCHANGED arriving during the send would assign
    // lastSelection and could free the text being passed.
    std::string start = log->lastSelection;
    // TRUE says that lParam is a path string and not an item identifier list.
    SendMessageA(window, BFFM_SETSELECTIONA, TRUE, reinterpret_cast<LPARAM>(start.c_str()));
  }
  if (message == BFFM_SELCHANGED && SHGetPathFromIDListA(reinterpret_cast<LPCITEMIDLIST>(lParam), path)) {
    log->lastSelection = path;
    SendMessageA(window, BFFM_SETSTATUSTEXTA, 0, reinterpret_cast<LPARAM>(path));
  }
  return 0;
}

}  // namespace

TEST(FolderBrowser, TheCallbackStartsItInAFolderAndAClickedChildIsChosen) {
  UiDriver ui;
  CommonDialogRecorder dialogs;
  TempFolder folder;
  // The literal is in code page 949 while the folder is given a UTF-8 name. The dialog's A
  // functions are later compared with the code page 949 form.
  folder.write(qoplat::cp949ToUtf8("작업") + "/a.yb", "x");
  folder.write("other/b.yb", "x");
  BrowseLog log;
  log.lastSelection = folder.path();
  char name[260] = "";
  BROWSEINFOA bi{};
  bi.lpszTitle = "작업 폴더를 고르십시오.";
  bi.ulFlags = BIF_RETURNONLYFSDIRS | BIF_STATUSTEXT;
  bi.lpfn = browseCallback;
  bi.lParam = reinterpret_cast<LPARAM>(&log);
  bi.pszDisplayName = name;
  dialogs.show();
  std::string status;
  ui.whenWaiting([&] {
    HWND d = GetActiveWindow();
    HWND list = GetDlgItem(d, 0x3741);
    EXPECT_EQ(qotest::clippedLabels(d), std::vector<std::string>{});
    // A start index of -1 searches the list from its first item. The row is looked up by text, so
    // the test does not depend on where it is sorted beside "other".
    LRESULT at = SendMessageA(list, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("작업"));
    RECT r{};
    SendMessageA(list, LB_GETITEMRECT, static_cast<WPARAM>(at), reinterpret_cast<LPARAM>(&r));
    ui.click(list, r.left + 5, (r.top + r.bottom) / 2);
  });
  ui.whenWaiting([&] {
    HWND d = GetActiveWindow();
    char text[260];
    // The status line holds what the callback sent on the last selection change, so it should show
    // the clicked child's full path.
    GetDlgItemTextA(d, 0x3743, text, sizeof text);
    status = text;
    ui.writePng(d, picture("folder_browser.png"));
    clickCentre(ui, GetDlgItem(d, IDOK));
  });
  LPITEMIDLIST item = SHBrowseForFolderA(&bi);
  ASSERT_TRUE(item);
  char path[260];
  ASSERT_TRUE(SHGetPathFromIDListA(item, path));
  // The returned item list belongs to the caller, who must free it. ILFree here and CoTaskMemFree
  // below both do so.
  ILFree(item);
  std::string expected = folder.path() + "/작업";
  EXPECT_STREQ(path, expected.c_str());
  EXPECT_STREQ(name, "작업");
  EXPECT_EQ(status, expected);
  ASSERT_GE(log.messages.size(), 2u);
  EXPECT_EQ(log.messages[0], static_cast<UINT>(BFFM_INITIALIZED));
  EXPECT_EQ(log.messages.back(), static_cast<UINT>(BFFM_SELCHANGED));
  dialogs.chooseFolder("/srv/data");
  item = SHBrowseForFolderA(&bi);
  ASSERT_TRUE(item);
  SHGetPathFromIDListA(item, path);
  CoTaskMemFree(item);
  EXPECT_STREQ(path, "/srv/data");
  // The display name is the last part of the scripted path.
  EXPECT_STREQ(name, "data");
  EXPECT_EQ(dialogs.asked().back().title, "작업 폴더를 고르십시오.");
  EXPECT_FALSE(SHBrowseForFolderA(&bi));
}

namespace {

// Builds the movable DEVNAMES block for the dialog; the caller frees it. Offsets count characters
// from the start of the structure: "winspool" and its terminator take 9, so the device "PDF" is at
// +9, and its 4 put the output "FILE:" at +13.
HGLOBAL fileNames() {
  const char texts[] = "winspool\0PDF\0FILE:\0";
  HGLOBAL h = GlobalAlloc(GHND, sizeof(DEVNAMES) + sizeof texts);
  auto* n = static_cast<DEVNAMES*>(GlobalLock(h));
  *n = DEVNAMES{sizeof(DEVNAMES), sizeof(DEVNAMES) + 9, sizeof(DEVNAMES) + 13, 0};
  std::memcpy(reinterpret_cast<char*>(n) + sizeof(DEVNAMES), texts, sizeof texts);
  GlobalUnlock(h);
  return h;
}

}  // namespace

TEST(PageSetupDialog, OrientationPaperAndMarginsComeBackInHundredthsOfAMillimetre) {
  UiDriver ui;
  CommonDialogRecorder dialogs;
  PAGESETUPDLGA psd{};
  psd.lStructSize = sizeof psd;
  psd.hDevNames = fileNames();
  psd.Flags = PSD_MARGINS | PSD_INHUNDREDTHSOFMILLIMETERS;
  // In hundredths of a millimetre, this is 20 mm left and right and 15 mm top and bottom.
  psd.rtMargin = RECT{2000, 1500, 2000, 1500};
  dialogs.show();
  std::string leftShown;
  ui.whenWaiting([&] {
    HWND d = GetActiveWindow();
    char text[32];
    GetDlgItemTextA(d, 0x0483, text, sizeof text);
    leftShown = text;
    EXPECT_EQ(qotest::clippedLabels(d), std::vector<std::string>{});
    clickCentre(ui, GetDlgItem(d, 0x0421));  // landscape
    clickCentre(ui, GetDlgItem(d, 0x0484));  // into the top margin, as a person goes
    // The top margin reads "15". Replacing it with "30" must come back as 3000, while the
    // untouched left margin stays 2000.
    ui.pressKey(VK_END);
    ui.pressKey(VK_BACK);
    ui.pressKey(VK_BACK);
    ui.typeText("30");
  });
  ui.whenWaiting([&] {
    ui.writePng(GetActiveWindow(), picture("page_setup_dialog.png"));
    ui.pressKey(VK_RETURN);
  });
  ASSERT_TRUE(PageSetupDlgA(&psd));
  EXPECT_EQ(leftShown, "20");
  EXPECT_EQ(psd.rtMargin.top, 3000);
  EXPECT_EQ(psd.rtMargin.left, 2000);
  // A4 turned: 297 x 210 mm.
  EXPECT_EQ(psd.ptPaperSize.x, 29700);
  EXPECT_EQ(psd.ptPaperSize.y, 21000);
  // hDevMode was null going in, so the block locked here was allocated by the dialog, and the test
  // frees it at the end.
  auto* mode = static_cast<DEVMODEA*>(GlobalLock(psd.hDevMode));
  ASSERT_TRUE(mode);
  EXPECT_EQ(mode->dmOrientation, DMORIENT_LANDSCAPE);
  EXPECT_EQ(mode->dmPaperSize, DMPAPER_A4);
  GlobalUnlock(psd.hDevMode);
  dialogs.cancel();
  EXPECT_FALSE(PageSetupDlgA(&psd));
  GlobalFree(psd.hDevMode);
  GlobalFree(psd.hDevNames);
}
