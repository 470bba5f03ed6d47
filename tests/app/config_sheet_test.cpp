// The configuration sheet as a person uses it from the running application:
// the main window's settings command opens it on the page last used, the
// pages show the settings, the browse buttons fill them from the file
// dialogs, OK writes the settings file and the application takes the new
// values at once, Cancel changes nothing.
#include "app/config_sheet.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/main_state.h"
#include "controls/cell_grid.h"
#include "controls/typed_edit.h"
#include "core/notification.h"
#include "platform/controls/dialog.h"
#include "platform/controls/edit.h"
#include "platform/controls/property_sheet.h"
#include "platform/controls/tab_control.h"
#include "platform/files/write_faults.h"
#include "platform/profile/private_profile.h"
#include "platform/testkit/common_dialogs.h"
#include "platform/window/keys.h"
#include "platform/window/window.h"
#include "services/app_info.h"
#include "tests/app/start_up_fixture.h"
#include "tests/shell/scripted_windows.h"

namespace {

// Runs the whole application for a test and works the sheet with simulated keys and clicks. The
// command that opens the sheet returns only when the sheet closes, so a person's steps are queued
// beforehand and carried out while it waits. Steps collect what they see into local variables, and
// the checks after the run compare those, the settings file, mainState() and qoApp(). The page
// last used outlives a run, so tests that need a certain page click its tab first.
constexpr int kSettingsCommand = 32794;

class ConfigSheet : public qotest::StartUp {
 protected:
  void SetUp() override {
    // The base fixture is set up first. These two aliases are the program's own list, which the
    // tests expect to meet in the grid and in the written file.
    StartUp::SetUp();
    package.aliases = {{"DATA", "C:\\DATA"}, {"PICS", "C:\\PICS"}};
  }
  std::string ini() const { return folder / "addrbook.INI"; }
  // The default "(none)" tells a missing key from one stored empty, which reads as "".
  std::string key(const char* section, const char* name) const {
    char text[300] = {};
    GetPrivateProfileStringA(section, name, "(none)", text, sizeof text, ini().c_str());
    return text;
  }

  // The sheet on the screen (it is the active window while it runs).
  static HWND sheet() { return GetActiveWindow(); }
  // Asked for anew at each use, since changing the page changes the window the control ids belong
  // to.
  static HWND page() { return PropSheet_GetCurrentPageHwnd(sheet()); }
  static std::string itemText(int id) {
    char text[300] = {};
    GetDlgItemTextA(page(), id, text, sizeof text);
    return text;
  }
  // Replaces an edit's text as a person would: all selected, then typed.
  void retype(int id, const char* text) {
    HWND edit = GetDlgItem(page(), id);
    SetFocus(edit);
    // The old text is deleted by key before typing, so retyping with "" really empties the field.
    SendMessageA(edit, EM_SETSEL, 0, -1);
    ui.pressKey(VK_DELETE);
    ui.typeText(text);
  }
  // Clicks the middle of the button. The parent is the page for browse buttons and the sheet for
  // OK and Cancel.
  void clickButton(HWND parent, int id) {
    HWND button = GetDlgItem(parent, id);
    RECT r{};
    GetClientRect(button, &r);
    ui.click(button, r.right / 2, r.bottom / 2);
  }
  void nextPage() { ui.pressKey(VK_TAB, {VK_CONTROL}); }

  // Runs the application and opens the sheet from the main window's
  // command, the person's steps queued for when it waits; `after` runs
  // once the command returned, before the main window closes.
  void runSheet(std::vector<std::function<void()>> steps, std::function<void()> after = {}) {
    // The expected 0 is what the application returns once its main window has been closed.
    EXPECT_EQ(start(package, [&, steps, after](HWND main) {
                // The steps have to be queued before the command is sent, because the send does
                // not come back while the sheet is open.
                shelltest::inSteps(ui, steps);
                SendMessageA(main, WM_COMMAND, kSettingsCommand, 0);
                // Runs while the main window is still open, so a test can look at the file before
                // closing down.
                if (after) after();
                closeMainWindow(main);
              }),
              0);
  }
  // A step: the person clicks the tab of the page.
  std::function<void()> toPage(int index) {
    // The tab's place is looked up when the step runs; no sheet exists yet when the step list is
    // built.
    return [this, index] {
      HWND tab = PropSheet_GetTabControl(sheet());
      RECT item{};
      SendMessageA(tab, TCM_GETITEMRECT, index, reinterpret_cast<LPARAM>(&item));
      ui.click(tab, (item.left + item.right) / 2, (item.top + item.bottom) / 2);
    };
  }

  qotest::PackageContents package;
};

TEST_F(ConfigSheet, OkWritesTheSettingsFileAndTheApplicationUsesThemAtOnce) {
  // PICS differs from the program's list, OLD is not in it and DATA is missing here, so the three
  // checks on the alias section below each cover a different case.
  folder.write("addrbook.INI", "[Settings]\r\nWorkDir=\r\nLineOut=0\r\n[Path Alias]\r\nPICS=C:\\MINE\r\nOLD=C:\\GONE\r\n");
  std::filesystem::create_directory(folder / "work");
  std::string newWork = folder / "work";
  std::vector<std::string> shown;
  HWND sheetWindow = nullptr;
  runSheet({[&] {
              sheetWindow = sheet();
              char caption[64] = {};
              GetWindowTextA(sheetWindow, caption, sizeof caption);
              shown.push_back(caption);
              HWND apply = GetDlgItem(sheetWindow, IDC_PROPSHEET_APPLY);
              // Passes both when the button does not exist and when it exists but is hidden.
              EXPECT_FALSE(apply && IsWindowVisible(apply)) << "no apply button";
              shown.push_back(itemText(2102) + "|" + itemText(2106));
              retype(2102, newWork.c_str());
              nextPage();
            },
            [&] { nextPage(); },
            [&] {
              shown.push_back(itemText(2109));
              retype(2109, "9");
              clickButton(sheetWindow, IDOK);
            }});
  // The lone bar means that the work folder and the zip file fields were both empty.
  EXPECT_EQ(shown, (std::vector<std::string>{"환경 설정", "|", "0"}));
  EXPECT_EQ(key("Settings", "WorkDir"), newWork);
  EXPECT_EQ(key("Settings", "LineOut"), "9");
  // The file had no PostFile key; an empty value instead of "(none)" shows that OK wrote it.
  EXPECT_EQ(key("Settings", "PostFile"), "");
  // The whole alias section is written again from the program's list.
  EXPECT_EQ(key("Path Alias", "DATA"), "C:\\DATA");
  // For an alias in both places the file's folder wins over the program's.
  EXPECT_EQ(key("Path Alias", "PICS"), "C:\\MINE");
  // An alias the program's list does not have is gone after the rewrite.
  EXPECT_EQ(key("Path Alias", "OLD"), "(none)");
  EXPECT_EQ(mainState().settings.lineOut, 9);
  EXPECT_EQ(qoApp()->lineOut(), 9);
  // The application keeps the folder with a closing slash, while the file has it as typed.
  EXPECT_EQ(std::string(qoApp()->workDir()), newWork + "/");
  EXPECT_FALSE(IsWindow(sheetWindow));
  EXPECT_TRUE(boxes.shown().empty());
}

TEST_F(ConfigSheet, CancelLeavesTheFileAsItWasAndTheNextSheetOpensOnTheLastPage) {
  const std::string before = "[Settings]\r\nWorkDir=" + folder.path() + "\r\nLineOut=\r\n";
  folder.write("addrbook.INI", before);
  std::string afterCancel;
  // The number is really typed before Escape, so an unchanged file shows that the edit was
  // dropped.
  runSheet({toPage(CONFIG_PAGE_OTHERS), [&] { retype(2109, "123"); }, [&] { ui.pressKey(VK_ESCAPE); }},
           [&] { afterCancel = folder.read("addrbook.INI"); });
  EXPECT_EQ(afterCancel, before);
  EXPECT_EQ(lastConfigPage(), CONFIG_PAGE_OTHERS);
  EXPECT_EQ(mainState().settings.lineOut, -1);

  // Opened again, the sheet shows the page left last, with the stored number.
  std::vector<int> lineOutShown;
  // No tab is clicked in this second run: finding control 2109 on the open page is the proof that
  // the sheet came back to it.
  runSheet({[&] {
    lineOutShown.push_back(GetDlgItem(page(), 2109) != nullptr);
    lineOutShown.push_back(static_cast<int>(itemText(2109).size()));
    clickButton(sheet(), IDCANCEL);
  }});
  // 1 says the field is there, and 0 is the length of its text, since the stored LineOut is empty.
  EXPECT_EQ(lineOutShown, (std::vector<int>{1, 0}));
}

TEST_F(ConfigSheet, AnEmptyOutsideLineIsStoredEmptyAndReadsAsNone) {
  folder.write("addrbook.INI", "[Settings]\r\nLineOut=42\r\n");
  std::string shown;
  runSheet({toPage(CONFIG_PAGE_OTHERS),
            [&] {
              shown = itemText(2109);
              retype(2109, "");
            },
            [&] { ui.pressKey(VK_RETURN); }});  // OK is the sheet's default button
  EXPECT_EQ(shown, "42");
  // The key stays in the file with an empty value, while the program reads it as -1.
  EXPECT_EQ(key("Settings", "LineOut"), "");
  EXPECT_EQ(mainState().settings.lineOut, -1);
  EXPECT_EQ(qoApp()->lineOut(), -1);
}

TEST_F(ConfigSheet, TheBrowseButtonsFillThePageFromTheFolderAndFileDialogs) {
  // The answers are given to the recorder before the run, as the dialogs open in the middle of it.
  qoplat::testkit::CommonDialogRecorder dialogs;
  std::filesystem::create_directory(folder / "chosen");
  dialogs.chooseFolder(folder / "chosen");
  dialogs.chooseFiles({folder / "POST.YB"});
  std::vector<std::string> filled;
  // Button 2103 fills field 2102 and button 2107 fills field 2106.
  runSheet({toPage(CONFIG_PAGE_FILE), [&] { clickButton(page(), 2103); }, [&] { clickButton(page(), 2107); },
            [&] {
              // Read while the page still exists, just before Cancel closes the sheet.
              filled.push_back(itemText(2102));
              filled.push_back(itemText(2106));
              clickButton(sheet(), IDCANCEL);
            }});
  EXPECT_EQ(filled, (std::vector<std::string>{folder / "chosen", folder / "POST.YB"}));
  // A hard stop, because the lines below index both entries.
  ASSERT_EQ(dialogs.asked().size(), 2u);
  EXPECT_EQ(dialogs.asked()[0].title, "작업경로");
  EXPECT_EQ(dialogs.asked()[1].title, "우편번호 서류 찾기");
  EXPECT_EQ(dialogs.asked()[1].defaultExtension, "YB");
  EXPECT_EQ(dialogs.asked()[1].filters, (std::vector<std::string>{"바탕서류 (*.YB)", "*.yb"}));
}

TEST_F(ConfigSheet, AZipTableThatCannotBeOpenedIsShownAndTheRestStillApplies) {
  folder.write("addrbook.INI", "[Settings]\r\nLineOut=1\r\n");
  // The file exists but holds plain text, so it is opening it as a table that fails, not finding
  // it.
  folder.write("NOTATABLE.YB", "this is no table");
  std::string zip = folder / "NOTATABLE.YB";
  runSheet({toPage(CONFIG_PAGE_FILE), [&] { retype(2106, zip.c_str()); }, toPage(CONFIG_PAGE_OTHERS), [&] { retype(2109, "7"); },
            [&] { clickButton(sheet(), IDOK); }});
  // Just one message appears, and the path is still stored together with the number from the other
  // page.
  ASSERT_EQ(boxes.shown().size(), 1u);
  EXPECT_EQ(key("Settings", "PostFile"), zip);
  EXPECT_EQ(key("Settings", "LineOut"), "7");
  EXPECT_EQ(qoApp()->lineOut(), 7);
}

TEST_F(ConfigSheet, ToolDialogsAreDisabledWhileTheSheetRunsAndItsPagesArePictured) {
  folder.write("addrbook.INI", "[Settings]\r\nWorkDir=" + folder.path() + "\r\nLineOut=9\r\n");
  // Starts as true, so the final check fails too if the step that reads the state never ran.
  bool toolEnabled = true;
  HWND tool = nullptr;
  std::vector<bool> written;
  const char* names[] = {"config_sheet_file.png", "config_sheet_alias.png", "config_sheet_others.png"};
  auto picture = [&](int index) {
    // The index is copied because the parameter is gone when the step runs; the other variables
    // live until the end of the test.
    return [&, index] {
      written.push_back(ui.writePng(sheet(), std::string(QO_TEST_BINARY_DIR) + "/" + names[index]));
      nextPage();
    };
  };
  // Calls start directly instead of runSheet, since the tool window needs the main window as its
  // owner before the sheet opens.
  EXPECT_EQ(start(package, [&](HWND main) {
              tool = CreateWindowExA(0, "#32770", "찾기", WS_POPUP | WS_VISIBLE, 0, 0, 120, 60, main, nullptr,
                                     nullptr, nullptr);
              mainState().findDialog = tool;
              // The state is read while the sheet is open. The file page is then chosen
              // explicitly, so that the three pictures match their names whichever page was used
              // last.
              shelltest::inSteps(ui, {[&] { toolEnabled = IsWindowEnabled(tool); }, toPage(CONFIG_PAGE_FILE), picture(0), picture(1),
                                      picture(2), [&] { clickButton(sheet(), IDCANCEL); }});
              SendMessageA(main, WM_COMMAND, kSettingsCommand, 0);
              // The command has returned, so the sheet is closed and the tool window must take
              // input again.
              EXPECT_TRUE(IsWindowEnabled(tool));
              // The application's handle is cleared before the window it names is destroyed.
              mainState().findDialog = nullptr;
              DestroyWindow(tool);
              closeMainWindow(main);
            }),
            0);
  EXPECT_FALSE(toolEnabled);
  EXPECT_EQ(written, (std::vector<bool>{true, true, true}));
}

TEST_F(ConfigSheet, TheAliasPageEditsTheAliasesInItsGrid) {
  folder.write("addrbook.INI", "[Settings]\r\nWorkDir=" + folder.path() + "\r\nLineOut=9\r\n");
  // Filled in by a step and used by the later ones through clickCell.
  cCell* grid = nullptr;
  std::vector<std::string> shown;
  auto clickCell = [&](int column, int row) {
    RECT r;
    grid->get_cellrect(&r, column, row);
    ui.click(grid->wnd(), (r.left + r.right) / 2, (r.top + r.bottom) / 2);
  };
  runSheet({toPage(CONFIG_PAGE_ALIAS),
            [&] {
              grid = cellOf(GetDlgItem(page(), 2108));
              ASSERT_NE(grid, nullptr);
              RECT placed{};
              GetWindowRect(grid->wnd(), &placed);
              POINT corner{placed.left, placed.top};
              // The grid's corner is turned from screen into page coordinates, so the check does
              // not depend on where the sheet stands.
              ScreenToClient(page(), &corner);
              shown.push_back(std::to_string(corner.x) + "," + std::to_string(corner.y));
              // The two aliases come from the package, as the file has no alias section; row 2 is
              // therefore the one behind the last alias.
              shown.push_back(std::to_string(grid->entries()));
              // The new alias is typed into the "+" row, its folder beside it.
              clickCell(0, 2);
            },
            [&] { ui.typeText("WORK"); },
            [&] { ui.pressKey(VK_TAB); },
            [&] { ui.typeText("/srv/work"); },
            [&] { ui.pressKey(VK_RETURN); },
            [&] {
              shown.push_back(std::to_string(grid->entries()));
              // The first alias goes.
              clickCell(0, 0);
            },
            [&] { ui.pressKey(VK_F7); },
            [&] {
              // F7 removed the alias in the clicked row, so the count falls from 3 to 2.
              shown.push_back(std::to_string(grid->entries()));
              ui.writePng(sheet(), std::string(QO_TEST_BINARY_DIR) + "/config_sheet_alias_edited.png");
              clickButton(sheet(), IDOK);
            }});
  // First the grid's corner on the page, then the row count at the start, after adding and after
  // removing.
  EXPECT_EQ(shown, (std::vector<std::string>{"10,10", "2", "3", "2"}));
  // The removed alias is missing from the file altogether, not stored empty.
  EXPECT_EQ(key("Path Alias", "DATA"), "(none)");
  EXPECT_EQ(key("Path Alias", "PICS"), "C:\\PICS");
  EXPECT_EQ(key("Path Alias", "WORK"), "/srv/work");
}

TEST_F(ConfigSheet, AFullDiskLeavesTheOldSettingsFileWhole) {
  const std::string before = "[Settings]\r\nWorkDir=" + folder.path() + "\r\nLineOut=3\r\n";
  folder.write("addrbook.INI", before);
  std::string afterOk;
  runSheet({toPage(CONFIG_PAGE_OTHERS), [&] { retype(2109, "8"); },
            [&] {
              // Armed right before OK, so the fault meets the saving of the settings and not an
              // earlier write.
              qoplat::armWriteFault(1, qoplat::WriteFault::DiskFull);
              clickButton(sheet(), IDOK);
            }},
           [&] {
             // Taken back before the main window closes, so that closing runs without the fault.
             qoplat::armWriteFault(0, qoplat::WriteFault::DiskFull);
             afterOk = folder.read("addrbook.INI");
           });
  EXPECT_EQ(afterOk, before);
  // No half-written new file stays beside the old one.
  EXPECT_FALSE(folder.exists("addrbook.INI.new"));
  ASSERT_EQ(boxes.shown().size(), 1u);
  EXPECT_EQ(qoApp()->lineOut(), 8) << "the run still uses what was confirmed";
}

}  // namespace
