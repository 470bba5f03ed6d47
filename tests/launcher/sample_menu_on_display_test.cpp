// The sample application's menu on a real X server, used as a person
// would: the start form's "메뉴" button opens it; 엑셀로 내보내기 writes the
// address book into a workbook in the application's folder (anew each time
// it is chosen), 텍스트로 내보내기 into comma-separated text there, each
// saying where the file went once it is written, 인쇄 with OK in the print
// dialog prints every person on a sheet of their own, and 주소록 보고서 shows
// the address book report over the form (Esc goes back to the form);
// 이름순으로 보기 shows the first person by name; 엑셀에서 가져오기 reads the
// workbook back and shows its people over the form.
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "core/messages.h"
#include "platform/testkit/print_server.h"
#include "platform/text/cp949.h"
#include "tests/launcher/sample_on_display.h"
#include "tests/support/pdf_text.h"
#include "tools/sample_app/sample_application.h"
#include "tools/sample_app/sample_people.h"

namespace {

using qotest::SampleOnDisplay;
using qotest::waitFor;

class SampleMenuOnDisplay : public SampleOnDisplay {
 protected:
  // Its cases do not look at the logo.
  SampleMenuOnDisplay() { withoutLogo = true; }
  // The menu button is the one under the find button.
  void chooseFromMenu(const RECT& area, int down, const std::string& picture = "") {
    chooseFromButtonMenu(startFormButton(area, 1), down, picture);
  }
  // Where the report's page shows inside the main window, and how much of
  // it is of one colour (0 to 1).
  static RECT reportMiddle(const RECT& area) {
    return RECT{area.left + 40, area.top + 120, area.right - 40, area.bottom - 80};
  }
  double shareOf(const RECT& where, uint32_t colour) {
    std::vector<uint32_t> shot = person->grab(where);
    size_t n = 0;
    for (uint32_t p : shot) n += (p & 0xFFFFFF) == colour;
    return shot.empty() ? 0.0 : static_cast<double>(n) / static_cast<double>(shot.size());
  }
  // The application started with its message boxes logged, its logo gone
  // and its main window settled on the screen: that window (0 when it did
  // not come or the logo stayed).
  ::Window startedAndSettled() {
    environment = {{"QO_MSGBOX_LOG", folder / "boxes.log"}};
    ::Window main = startedMainWindow();
    if (main == 0) return 0;
    if (!logoGone()) {
      ADD_FAILURE() << "the logo stayed";
      return 0;
    }
    settle(screenRect(main));
    return main;
  }
  // The box that says the file was made and where, looked at and closed
  // with Enter; it is the only box of the run.
  void madeFileSaid(::Window main, const std::string& path, const std::string& picture) {
    ::Window box = 0;
    ASSERT_TRUE(waitFor([&] { return (box = otherWindowShown(main)) != 0; }, 20000)) << "nothing said the file was made";
    ASSERT_TRUE(readyForKeys(box)) << "the keys do not go to the box";
    writeScreenPng(screenRect(box), std::string(QO_TEST_BINARY_DIR) + "/" + picture);
    person->tap(XK_Return);
    ASSERT_TRUE(waitFor([&] { return otherWindowShown(main) == 0; }, 10000)) << "the box stayed";
    ASSERT_EQ(boxesLogged().size(), 1u) << folder.read("boxes.log");
    const std::string said = boxesLogged()[0];
    EXPECT_NE(said.find(qoplat::cp949ToUtf8(kMsgGridExportMade)), std::string::npos) << said;
    const std::string name = path.substr(path.find_last_of('/') + 1);
    const std::string folderName = app().substr(app().find_last_of('/') + 1);
    EXPECT_NE(said.find(folderName), std::string::npos) << said;
    EXPECT_NE(said.find(name), std::string::npos) << said;
    // The whole path as the host writes it: "/" throughout.
    EXPECT_NE(said.find(path), std::string::npos) << said;
    std::filesystem::remove(folder / "boxes.log");
  }
};

TEST_F(SampleMenuOnDisplay, TheMenuExportsTheAddressBookToAWorkbookAndPrintsTheForm) {
  if (!qoplat::testkit::PrintServer::installed()) GTEST_SKIP() << "cupsd is not installed";
  if (!qotest::popplerInstalled()) GTEST_SKIP() << "poppler-utils is not installed";
  qoplat::testkit::PrintServer printers;
  ::Window main = startedWithPrinter(printers);
  ASSERT_NE(main, 0u);
  const RECT area = screenRect(main);
  writeScreenPng(area, std::string(QO_TEST_BINARY_DIR) + "/sample_menu_button_on_display.png");

  // 메뉴 → 엑셀로 내보내기 (the second entry): the workbook beside the tables.
  chooseFromMenu(area, 1, "sample_menu_on_display.png");
  const std::string workbook = app() + "/" + qoplat::cp949ToUtf8(kSampleExportFile);
  ASSERT_TRUE(waitFor([&] { return std::filesystem::exists(workbook); }, 20000)) << stderrText();
  madeFileSaid(main, workbook, "sample_menu_workbook_made.png");
  // Chosen again, the entry writes the workbook anew and says so again.
  chooseFromMenu(area, 1);
  madeFileSaid(main, workbook, "sample_menu_workbook_made_again.png");
  // The workbook read back by Debian's xlrd: its rows, the header and the
  // first name.
  const std::string read = "/usr/bin/python3 -c \"import sys, xlrd; s = xlrd.open_workbook(sys.argv[1]).sheet_by_index(0); "
                           "print(s.nrows); print('|'.join(s.row_values(0))); print(s.row_values(1)[1])\" '" +
                           workbook + "' > '" + (folder / "rows.txt") + "' 2>&1";
  std::system(read.c_str());
  EXPECT_EQ(folder.read("rows.txt"), std::to_string(kSamplePeople + 1) + "\n" +
                                         reinterpret_cast<const char*>(u8"번호|이름|전화|주소|생일") + "\n" +
                                         qoplat::cp949ToUtf8(firstPersonField(1)) + "\n");

  // 메뉴 → 인쇄 (the first entry), then OK in the print dialog.
  chooseFromMenu(area, 0);
  ::Window dialog = 0;
  ASSERT_TRUE(waitFor([&] { return (dialog = windowTitled("인쇄")) != 0; }, 10000)) << stderrText();
  ASSERT_TRUE(readyForKeys(dialog)) << "the keys do not go to the print dialog";
  ASSERT_TRUE(confirmWithEnter(dialog, "인쇄"));
  ASSERT_TRUE(waitFor([&] { return folder.exists("office.pdf") && printers.waitForJobs(100); }, 60000)) << stderrText();
  EXPECT_EQ(qotest::pdfInfo(folder / "office.pdf", "Pages"), std::to_string(kSamplePeople));
  EXPECT_TRUE(boxesLogged().empty()) << boxesLogged()[0];
  closedByAltF4();
}

// 인쇄 with Esc struck at once, before the print dialog is on the screen
// (chosen from the 메뉴 button's menu, or from 서류 on the menu bar): the
// Esc is the dialog's, which closes without printing, and the form takes
// the keys again.
TEST_F(SampleMenuOnDisplay, EscStruckRightAfterPrintClosesThePrintDialog) {
  if (!qoplat::testkit::PrintServer::installed()) GTEST_SKIP() << "cupsd is not installed";
  qoplat::testkit::PrintServer printers;
  ::Window main = startedWithPrinter(printers);
  ASSERT_NE(main, 0u);
  const RECT area = screenRect(main);
  const std::pair<const char*, std::function<void()>> ways[] = {
      {"from the button's menu", [&] { chooseFromMenu(area, 0); }},
      {"from the menu bar", [&] { documentMenu(0); }},
  };
  for (const auto& [way, choosePrint] : ways) {
    choosePrint();
    person->tap(XK_Escape);
    // The dialog may be seen for a moment, or not at all; either way it goes.
    // Three seconds bound the look for one never seen: a dialog that came
    // later and stayed would still hold the keys the next check gives the
    // main window.
    bool seen = false;
    waitFor([&] {
      seen = seen || windowTitled("인쇄") != 0;
      return seen && windowTitled("인쇄") == 0;
    }, 3000);
    ASSERT_EQ(windowTitled("인쇄"), 0u) << way << ": the print dialog stayed open";
    ASSERT_TRUE(readyForKeys(main)) << way << ": the keys do not go back to the main window";
  }
  writeScreenPng(area, std::string(QO_TEST_BINARY_DIR) + "/sample_print_escaped.png");
  EXPECT_TRUE(printers.waitForJobs(100));
  EXPECT_FALSE(folder.exists("office.pdf"));
  EXPECT_TRUE(boxesLogged().empty()) << boxesLogged()[0];
  closedByAltF4();
}

// 메뉴 → 텍스트로 내보내기 (the third entry): the whole address book beside
// the launcher, read back by Python's csv once the procedure has written
// the last person.
TEST_F(SampleMenuOnDisplay, TheMenuExportsTheAddressBookToCommaSeparatedText) {
  ::Window main = startedAndSettled();
  ASSERT_NE(main, 0u);
  const RECT area = screenRect(main);
  chooseFromMenu(area, 2, "sample_menu_text_export.png");
  const std::string text = app() + "/" + qoplat::cp949ToUtf8(kSampleTextExportFile);
  // Each line comes back as "count|number|name|birthday" of its row.
  const std::string read =
      "/usr/bin/python3 -c \"import csv, sys; rows = list(csv.reader(open(sys.argv[1], encoding='cp949', newline=''))); "
      "print(len(rows)); [print('|'.join([r[0], r[1], r[4]])) for r in rows[:2] + rows[-1:]]\" '" +
      text + "' > '" + (folder / "rows.txt") + "' 2>&1";
  const std::string people = std::to_string(kSamplePeople + 1) + "\n";
  ASSERT_TRUE(waitFor(
      [&] {
        if (!std::filesystem::exists(text)) return false;
        std::system(read.c_str());
        return folder.read("rows.txt").rfind(people, 0) == 0;
      },
      20000))
      << folder.read("rows.txt") << stderrText();
  madeFileSaid(main, text, "sample_menu_text_made.png");
  auto line = [](int number) {
    SamplePerson p = samplePerson(number);
    char birthday[16];
    std::snprintf(birthday, sizeof birthday, "%04d.%02d.%02d", p.birthYear, p.birthMonth, p.birthDay);
    return std::to_string(number) + "|" + qoplat::cp949ToUtf8(p.name) + "|" + birthday + "\n";
  };
  EXPECT_EQ(folder.read("rows.txt"),
            people + reinterpret_cast<const char*>(u8"번호|이름|생일\n") + line(1) + line(kSamplePeople));
  EXPECT_TRUE(boxesLogged().empty()) << boxesLogged()[0];
  closedByAltF4();
}

// 메뉴 → 주소록 보고서 (the fourth entry): the address book report comes over
// the form at full size; a click shows its whole page on the grey ground,
// Page Down turns to the next page, and the application ends as usual.
TEST_F(SampleMenuOnDisplay, TheMenuOpensTheReportWhoseWholePageTurns) {
  if (!qoplat::testkit::PrintServer::installed()) GTEST_SKIP() << "cupsd is not installed";
  // The report measures its pages on the printer.
  qoplat::testkit::PrintServer printers;
  ::Window main = startedWithPrinter(printers);
  ASSERT_NE(main, 0u);
  const RECT area = screenRect(main);
  const RECT middle = reportMiddle(area);
  auto share = [&](uint32_t colour) { return shareOf(middle, colour); };
  const std::vector<uint32_t> form = person->grab(middle);
  chooseFromMenu(area, 3);
  // At full size the page fills the window white.
  ASSERT_TRUE(waitFor([&] { return share(0xFFFFFF) > 0.8; }, 20000)) << stderrText();
  settle(area);
  writeScreenPng(area, std::string(QO_TEST_BINARY_DIR) + "/sample_report_on_display.png");
  EXPECT_NE(person->grab(middle), form);

  person->click(POINT{(middle.left + middle.right) / 2, (middle.top + middle.bottom) / 2});
  ASSERT_TRUE(waitFor([&] { return share(0x808080) > 0.2; }, 10000)) << "the whole page on its grey ground";
  settle(area);
  writeScreenPng(area, std::string(QO_TEST_BINARY_DIR) + "/sample_report_whole_on_display.png");
  const std::vector<uint32_t> first = person->grab(middle);
  person->tap(XK_Next);
  ASSERT_TRUE(waitFor([&] { return person->grab(middle) != first; }, 10000)) << "the next page";
  settle(area);
  writeScreenPng(area, std::string(QO_TEST_BINARY_DIR) + "/sample_report_page2_on_display.png");
  EXPECT_GT(share(0x808080), 0.2) << "still the whole page";
  EXPECT_TRUE(boxesLogged().empty()) << boxesLogged()[0];
  closedByAltF4();
}

// Esc on the report goes back to the form it was opened over, as Esc on
// the query's grid does: the report's white page gives way to the form's
// ground again.
TEST_F(SampleMenuOnDisplay, EscOnTheReportGoesBackToTheForm) {
  if (!qoplat::testkit::PrintServer::installed()) GTEST_SKIP() << "cupsd is not installed";
  qoplat::testkit::PrintServer printers;
  ::Window main = startedWithPrinter(printers);
  ASSERT_NE(main, 0u);
  const RECT area = screenRect(main);
  const RECT middle = reportMiddle(area);
  auto white = [&] { return shareOf(middle, 0xFFFFFF); };
  const double formWhite = white();
  ASSERT_LT(formWhite, 0.5);
  chooseFromMenu(area, 3);
  ASSERT_TRUE(waitFor([&] { return white() > 0.8; }, 20000)) << stderrText();
  settle(area);
  person->tap(XK_Escape);
  ASSERT_TRUE(waitFor([&] { return white() < 0.5; }, 10000)) << "the report stayed";
  settle(area);
  writeScreenPng(area, std::string(QO_TEST_BINARY_DIR) + "/sample_report_left_with_esc.png");
  EXPECT_NEAR(white(), formWhite, 0.02) << "not the form as it was";
  EXPECT_TRUE(boxesLogged().empty()) << boxesLogged()[0];
  closedByAltF4();
}

// 메뉴 → 이름순으로 보기 (the fifth entry) on the fifth person: the form
// shows the first person by name, whose phone number a person then
// changes; closing writes it to that person and to no other.
TEST_F(SampleMenuOnDisplay, ByNameShowsTheFirstPersonByName) {
  ::Window main = startedAndSettled();
  ASSERT_NE(main, 0u);
  const RECT area = screenRect(main);
  for (int i = 0; i < 4; ++i) person->tap(XK_Next);
  settle(area);
  chooseFromMenu(area, 4);
  settle(area);
  writeScreenPng(area, std::string(QO_TEST_BINARY_DIR) + "/sample_menu_by_name.png");
  constexpr POINT kPhoneOnForm{200, 159};
  person->click(POINT{area.left + kPhoneOnForm.x, area.top + kPhoneOnForm.y});
  person->tap(XK_End);
  typeText("99");
  closedByAltF4();
  // The first name in the table's order of texts; of equal names the one
  // stored first.
  int first = 1;
  for (int number = 2; number <= kSamplePeople; ++number)
    if (samplePerson(number).name < samplePerson(first).name) first = number;
  ASSERT_NE(first, 5);
  EXPECT_EQ(storedPersonField(first - 1, kPhoneField), samplePerson(first).phone + "99");
  EXPECT_EQ(storedPersonField(4, kPhoneField), samplePerson(5).phone);
  EXPECT_TRUE(boxesLogged().empty()) << boxesLogged()[0];
}

// 메뉴 → 엑셀에서 가져오기 (the last entry) after the workbook export: the
// workbook's people come back into a table of their own, shown over the
// form in a grid; Esc puts the grid away and the form is as it was.
TEST_F(SampleMenuOnDisplay, TheExportedWorkbookIsImportedBackAndShownOverTheForm) {
  ::Window main = startedAndSettled();
  ASSERT_NE(main, 0u);
  const RECT area = screenRect(main);
  chooseFromMenu(area, 1);
  const std::string workbook = app() + "/" + qoplat::cp949ToUtf8(kSampleExportFile);
  madeFileSaid(main, workbook, "sample_menu_workbook_before_import.png");
  settle(area);
  const RECT middle{area.left + 40, area.top + 120, area.right - 40, area.bottom - 80};
  const std::vector<uint32_t> form = person->grab(middle);

  chooseFromMenu(area, 9);
  auto white = [&] {
    std::vector<uint32_t> shot = person->grab(middle);
    size_t n = 0;
    for (uint32_t p : shot) n += (p & 0xFFFFFF) == 0xFFFFFF;
    return shot.empty() ? 0.0 : static_cast<double>(n) / static_cast<double>(shot.size());
  };
  // The grid's white rows take the place of the form's grey ground.
  ASSERT_TRUE(waitFor([&] { return white() > 0.5; }, 20000)) << stderrText();
  settle(area);
  writeScreenPng(area, std::string(QO_TEST_BINARY_DIR) + "/sample_menu_imported_grid.png");
  const std::string imported = std::string(kSampleImportTable) + ".YB";
  for (long record : {0L, static_cast<long>(kSamplePeople) - 1}) {
    SamplePerson p = samplePerson(static_cast<int>(record) + 1);
    EXPECT_EQ(storedField(imported, record, 0), std::to_string(record + 1));
    EXPECT_EQ(storedField(imported, record, 1), p.name);
    EXPECT_EQ(storedField(imported, record, 3), p.address);
  }
  EXPECT_EQ(storedField(imported, kSamplePeople, 0), "?") << "more rows than people";

  person->tap(XK_Escape);
  ASSERT_TRUE(waitFor([&] { return person->grab(middle) == form; }, 10000)) << "the form did not come back as it was";
  EXPECT_TRUE(boxesLogged().empty()) << boxesLogged()[0];
  closedByAltF4();
}

// 메뉴 → 엑셀에서 가져오기 before any export: the import says once that the
// workbook is not there, and the form stays as it was, with nothing
// opened over it.
TEST_F(SampleMenuOnDisplay, WithoutAWorkbookTheImportSaysSoOnceAndTheFormStays) {
  ::Window main = startedAndSettled();
  ASSERT_NE(main, 0u);
  const RECT area = screenRect(main);
  const RECT middle{area.left + 40, area.top + 120, area.right - 40, area.bottom - 80};
  chooseFromMenu(area, 9);
  ::Window box = 0;
  ASSERT_TRUE(waitFor([&] { return (box = otherWindowShown(main)) != 0; }, 20000)) << stderrText();
  ASSERT_TRUE(readyForKeys(box)) << "the keys do not go to the box";
  settle(area);
  writeScreenPng(area, std::string(QO_TEST_BINARY_DIR) + "/sample_menu_import_without_workbook.png");
  // The fields beside the buttons (the menu's button takes the focus back).
  const RECT fields{middle.left, middle.top, middle.left + 340, middle.top + 40};
  const std::vector<uint32_t> behind = person->grab(fields);
  person->tap(XK_Return);
  ASSERT_TRUE(waitFor([&] { return otherWindowShown(main) == 0; }, 10000)) << "the box stayed";
  settle(area);
  // Nothing else is said, and the form is the one the box stood over.
  ASSERT_EQ(boxesLogged().size(), 1u) << folder.read("boxes.log");
  EXPECT_NE(boxesLogged()[0].find("The specified file does not exist."), std::string::npos) << boxesLogged()[0];
  EXPECT_EQ(person->grab(fields), behind);
  EXPECT_FALSE(std::filesystem::exists(app() + "/" + qoplat::cp949ToUtf8(kSampleImportTable) + ".YB"));
  closedByAltF4();
}

}  // namespace
