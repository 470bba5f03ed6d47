// What the sample's start form runs for a person at work: typing a name
// keeps its first letter in the field the report groups by, and the
// menu's text export writes the whole address book as comma-separated
// text that Python's csv reads back value for value, and its workbook
// export, chosen again after a change, writes the book as it is then; the
// orders and selections the menu offers, what the status bar says of
// each field, and when deleting and bringing back a record are offered.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "controls/frame.h"
#include "core/messages.h"
#include "platform/text/cp949.h"
#include "platform/window/keys.h"
#include "platform/window/window.h"
#include "services/app_info.h"
#include "shell/doc_functions.h"
#include "shell/wnd.h"
#include "storage/records/table_records.h"
#include "storage/tables/field_values.h"
#include "tableview/table_view.h"
#include "tests/support/pdf_text.h"
#include "tests/tableview/sample_start_form_fixture.h"
#include "tools/sample_app/sample_application.h"
#include "tools/sample_app/sample_people.h"

namespace {

constexpr int kNameField = 1;
constexpr int kAddressField = 3;
constexpr int kSortField = 6;
constexpr int kInitialField = 7;
// The menu's entries, numbered from its first popup command.
constexpr UINT kWorkbookExportEntry = 1001;
constexpr UINT kTextExportEntry = 1002;
constexpr UINT kByNameEntry = 1004;
constexpr UINT kByNumberEntry = 1005;
constexpr UINT kCompaniesEntry = 1006;
constexpr UINT kEveryoneEntry = 1007;
constexpr UINT kWorkbookImportEntry = 1009;

class SampleFormProcedures : public qotest::SampleStartFormOpen {
 protected:
  std::string stored(long record, int field) {
    cTable people;
    if (!people.open(path("ADDRESS.YB").c_str())) return "?";
    std::vector<char> r(static_cast<size_t>(people.recSize()));
    if (!people.records().recRead(r.data(), record)) return "?";
    return formtest::text(people.values().fldValueStr(r.data(), field));
  }
  // The person chooses the entry of the form's menu (numbered from the
  // first popup command) through its "메뉴" button.
  void chooseFromMenu(cFormView* form, UINT entry) {
    ui.answerMenus({entry});
    ui.click(form->root->findChild(kSampleMenuButton)->window, 5, 5);
    ui.runUntilIdle();
  }
  // The field's texts of the form's table in the order the form shows its
  // records.
  std::vector<std::string> shownInOrder(int field) {
    std::vector<std::string> out;
    std::vector<char> r(static_cast<size_t>(address.recSize()));
    for (long i = 0; i < address.entries(); ++i) {
      EXPECT_TRUE(address.records().recRead(r.data(), i)) << message();
      out.push_back(formtest::text(address.values().fldValueStr(r.data(), field)));
    }
    return out;
  }
  void setStored(long record, int field, const char* value) {
    std::vector<char> r(static_cast<size_t>(address.recSize()));
    ASSERT_TRUE(address.records().recRead(r.data(), record)) << message();
    ASSERT_TRUE(address.values().fldSetValueNoTrigger(r.data(), field, value));
    ASSERT_EQ(address.records().recUpdate(r.data(), record, nullptr), 1) << message();
  }
};

// Each suite works on a sample of its own.
class SampleNameInitial : public SampleFormProcedures {};
class SampleTextExport : public SampleFormProcedures {};
class SampleWorkbookExport : public SampleFormProcedures {};
class SampleOrderMenu : public SampleFormProcedures {};
class SampleWorkbookImport : public SampleFormProcedures {};
class SampleStatusTexts : public SampleFormProcedures {};
class SampleRecordCommands : public SampleFormProcedures {};

// A Korean name's first letter is its first two bytes; a Latin one's its
// first byte. The name is typed over the old one and written when the
// form moves on.
TEST_F(SampleNameInitial, TypingANameKeepsItsFirstLetter) {
  ASSERT_EQ(stored(0, kInitialField), nameInitial(samplePerson(1).name));
  cFormView* form = openStartForm();
  ASSERT_NE(form, nullptr) << message();
  const struct {
    const char* typed;
    const char* initial;
  } cases[] = {{"홍길동", "홍"}, {"Lee Min", "L"}, {"선우 진", "선"}};
  long record = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    ASSERT_EQ(form->curRno(), record);
    HWND name = form->root->findChild("Field2")->window;
    ui.click(name, 5, 5);
    ui.runUntilIdle();  // keys go where the focus is when they are given
    ui.pressKey(VK_HOME);
    ui.pressKey(VK_END, {VK_SHIFT});
    ui.typeText(c.typed);
    ui.pressKey(VK_TAB);
    ui.runUntilIdle();
    if (record == 0) {
      EXPECT_TRUE(ui.writePng(frameWindow, std::string(QO_TEST_BINARY_DIR) + "/sample_form_name_typed.png"));
    }
    navigate(FRAME_NEXT);
    EXPECT_EQ(stored(record, kNameField), c.typed);
    EXPECT_EQ(stored(record, kInitialField), c.initial);
    ++record;
  }
  EXPECT_TRUE(boxes.shown().empty()) << boxes.shown().front().text;
}

// 메뉴 → 텍스트로 내보내기: a header line and every person in the table's
// order, texts quoted so that a comma or a quote in an address stays in
// its value.
TEST_F(SampleTextExport, TheMenusEntryWritesEveryPersonForPythonsCsv) {
  const char* awkward = "서울 \"본점\", 3층";
  setStored(1, kAddressField, awkward);
  // The launcher's folder is the work folder.
  const std::string launcherBefore = qoApp()->appFileName();
  qoApp()->setAppFileName((sample + "/" + kSampleLauncherName).c_str());
  cFormView* form = openStartForm();
  ASSERT_NE(form, nullptr) << message();
  chooseFromMenu(form, kTextExportEntry);
  qoApp()->setAppFileName(launcherBefore.c_str());
  const std::string file = sample + "/" + qoplat::cp949ToUtf8(kSampleTextExportFile);
  // The person is told the file was made, and where.
  ASSERT_EQ(boxes.shown().size(), 1u) << boxes.shown().front().text;
  EXPECT_EQ(boxes.shown()[0].text, std::string(kMsgGridExportMade) + "\n" + qoplat::utf8ToCp949(file));
  ASSERT_TRUE(std::filesystem::exists(file)) << message();

  // Python's csv reads the CP949 file; each row comes back with its values
  // between 0x1F, rows ended by 0x1E, in CP949 again.
  std::ofstream(sample + "/read.py") << "import csv, sys\n"
                                        "with open(sys.argv[1], encoding='cp949', newline='') as f:\n"
                                        "    for row in csv.reader(f):\n"
                                        "        sys.stdout.buffer.write('\\x1f'.join(row).encode('cp949') + b'\\x1e')\n";
  std::string out = qotest::commandOutput("/usr/bin/python3 '" + sample + "/read.py' '" + file + "'");
  std::vector<std::string> rows;
  for (size_t from = 0, end; (end = out.find('\x1e', from)) != std::string::npos; from = end + 1)
    rows.push_back(out.substr(from, end - from));
  ASSERT_EQ(rows.size(), static_cast<size_t>(kSamplePeople + 1)) << out.substr(0, 400);
  EXPECT_EQ(rows[0], "번호\x1f이름\x1f전화\x1f주소\x1f생일");
  for (int n = 1; n <= kSamplePeople; ++n) {
    SamplePerson p = samplePerson(n);
    char birthday[16];
    std::snprintf(birthday, sizeof birthday, "%04d.%02d.%02d", p.birthYear, p.birthMonth, p.birthDay);
    std::string address = n == 2 ? awkward : p.address;
    EXPECT_EQ(rows[static_cast<size_t>(n)],
              std::to_string(n) + "\x1f" + p.name + "\x1f" + p.phone + "\x1f" + address + "\x1f" + birthday)
        << n;
  }
}

// 메뉴 → 엑셀로 내보내기 chosen a second time after a name was changed:
// the workbook is written anew with the name as it is now, and the person
// is told so each time.
TEST_F(SampleWorkbookExport, ChosenAgainTheEntryWritesTheBookAsItIsNow) {
  cFormView* form = openStartForm();
  ASSERT_NE(form, nullptr) << message();
  const std::string file = sample + "/" + qoplat::cp949ToUtf8(kSampleExportFile);
  // The second row's name as Debian's xlrd reads it, in CP949.
  auto secondName = [&] {
    return qotest::commandOutput(
        "/usr/bin/python3 -c \"import sys, xlrd; s = xlrd.open_workbook(sys.argv[1]).sheet_by_index(0); "
        "sys.stdout.buffer.write(str(s.nrows).encode() + b'|' + s.row_values(2)[1].encode('cp949'))\" '" +
        file + "'");
  };
  const std::string people = std::to_string(kSamplePeople + 1) + "|";
  for (const char* name : {static_cast<const char*>(nullptr), "김새이름"}) {
    SCOPED_TRACE(name ? name : "first");
    if (name) setStored(1, kNameField, name);
    boxes.clear();
    chooseFromMenu(form, kWorkbookExportEntry);
    ASSERT_EQ(boxes.shown().size(), 1u) << message();
    EXPECT_EQ(boxes.shown()[0].text, std::string(kMsgGridExportMade) + "\n" + qoplat::utf8ToCp949(file));
    EXPECT_EQ(secondName(), people + (name ? name : samplePerson(2).name));
  }
}

// A workbook that cannot be written (a folder holds its name) is said to
// the person with the reason, never as made, and the folder stays.
TEST_F(SampleWorkbookExport, AWorkbookThatCannotBeWrittenIsSaid) {
  cFormView* form = openStartForm();
  ASSERT_NE(form, nullptr) << message();
  const std::string file = sample + "/" + qoplat::cp949ToUtf8(kSampleExportFile);
  std::filesystem::remove(file);
  ASSERT_TRUE(std::filesystem::create_directory(file));
  chooseFromMenu(form, kWorkbookExportEntry);
  ASSERT_EQ(boxes.shown().size(), 1u);
  EXPECT_EQ(boxes.shown()[0].text.find(kMsgGridExportMade), std::string::npos) << boxes.shown()[0].text;
  EXPECT_TRUE(std::filesystem::is_directory(file));
}

// 메뉴 → 이름순으로 보기, 회사만 보기, 모두 보기, 번호순으로 보기: the form's
// people come in the order of their names, then only the companies, then
// everyone again, then in the order of their numbers; the form shows the
// record it stands on after each.
TEST_F(SampleOrderMenu, PeopleAreSortedNarrowedToTheCompaniesAndShownAllAgain) {
  cFormView* form = openStartForm();
  ASSERT_NE(form, nullptr) << message();
  HWND nameEdit = form->root->findChild("Field2")->window;
  auto shownName = [&] {
    char text[64] = {};
    GetWindowTextA(nameEdit, text, sizeof text);
    return std::string(text);
  };
  chooseFromMenu(form, kByNameEntry);
  std::vector<std::string> names = shownInOrder(kNameField);
  ASSERT_EQ(names.size(), static_cast<size_t>(kSamplePeople));
  EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
  EXPECT_EQ(shownName(), names.at(static_cast<size_t>(form->curRno())));

  int companies = 0;
  for (int n = 1; n <= kSamplePeople; ++n) companies += samplePerson(n).company ? 1 : 0;
  chooseFromMenu(form, kCompaniesEntry);
  std::vector<std::string> sorts = shownInOrder(kSortField);
  EXPECT_EQ(sorts.size(), static_cast<size_t>(companies));
  EXPECT_EQ(std::count(sorts.begin(), sorts.end(), "회사"), companies);
  EXPECT_EQ(shownName(), shownInOrder(kNameField).at(static_cast<size_t>(form->curRno())));

  chooseFromMenu(form, kEveryoneEntry);
  EXPECT_EQ(address.entries(), kSamplePeople);
  chooseFromMenu(form, kByNumberEntry);
  std::vector<char> r(static_cast<size_t>(address.recSize()));
  ASSERT_EQ(address.entries(), kSamplePeople);
  for (int n = 1; n <= kSamplePeople; ++n) {
    int number = 0;
    ASSERT_TRUE(address.records().recRead(r.data(), n - 1)) << message();
    EXPECT_TRUE(address.values().fldValue(r.data(), 0, &number));
    EXPECT_EQ(number, n);
  }
  EXPECT_EQ(shownName(), samplePerson(form->curRno() + 1).name);
  EXPECT_TRUE(boxes.shown().empty()) << boxes.shown().front().text;
}

// 회사만 보기 and 모두 보기 chosen while the form stands on a person down
// the book. A selection starts at its first record, so the form shows the
// first company; its release keeps the record the table stood on, so the
// form shows the company it showed, at that company's place among
// everyone, not the person whose place number it had. The contacts under
// it are that person's.
TEST_F(SampleOrderMenu, ASelectionShowsItsFirstPersonAndItsReleaseKeepsThePersonShown) {
  cFormView* form = openStartForm();
  ASSERT_NE(form, nullptr) << message();
  HWND nameEdit = form->root->findChild("Field2")->window;
  cTableView* contacts = contactsGrid(form);
  ASSERT_NE(contacts, nullptr);
  std::vector<int> companies;
  for (int n = 1; n <= kSamplePeople; ++n)
    if (samplePerson(n).company) companies.push_back(n);
  const int standingOn = 20;  // among the companies: person companies[20]
  const struct {
    UINT entry;
    long standingOn;  // the position the form stands on when it is chosen
    int shownPerson;  // the person's number shown after it, at number - 1 or first
    long position;
    long entries;
  } cases[] = {
      {kCompaniesEntry, standingOn, companies.front(), 0, static_cast<long>(companies.size())},
      {kEveryoneEntry, standingOn, companies.at(standingOn), companies.at(standingOn) - 1, kSamplePeople},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.entry);
    ASSERT_EQ(SendMessageA(form->wnd(), DOC_MOVERECORD, 0, c.standingOn), 1);
    ui.runUntilIdle();
    ASSERT_EQ(form->curRno(), c.standingOn);
    chooseFromMenu(form, c.entry);
    EXPECT_EQ(address.entries(), c.entries);
    EXPECT_EQ(form->curRno(), c.position);
    char shown[64] = {};
    GetWindowTextA(nameEdit, shown, sizeof shown);
    EXPECT_EQ(std::string(shown), samplePerson(c.shownPerson).name);
    EXPECT_EQ(peopleShown(contacts), std::vector<int>(kSampleContactsPerPerson, c.shownPerson));
  }
  EXPECT_TRUE(ui.writePng(frameWindow, std::string(QO_TEST_BINARY_DIR) + "/sample_form_everyone_again.png"));
  EXPECT_TRUE(boxes.shown().empty()) << boxes.shown().front().text;
}

// A person who goes through the form with Tab reads in the status bar
// what each field, choice and contacts column is for: the fields' comments
// of the two tables, the descriptions of the choices and of the contacts
// (a grid says its column's comment once the column changes: the last Tab
// goes on to the next row's first column).
TEST_F(SampleStatusTexts, EachStopOfTheTabOrderSaysWhatItIsFor) {
  cFormView* form = openStartForm();
  ASSERT_NE(form, nullptr) << message();
  const char* const said[] = {
      "사람마다 다른 번호: 연락 기록이 이 번호로 사람에 이어집니다.",
      "이름: 보고서는 이름의 첫 글자로 묶습니다.",
      "전화번호 (보기: 010-1234-5678)",
      "주소: 비워 두면 이름으로 채웁니다.",
      "생일 (보기: 1990.05.17)",
      "결혼한 사람이면 표시합니다.",
      "회사이면 표시합니다 (아니면 개인).",
      "이 사람과 연락한 기록: Tab으로 칸을 옮기고 Ctrl+Tab으로 나갑니다.",
      "연락한 날 (보기: 2024.03.05)",
      "연락한 방법: 목록에서 고릅니다 (Alt+↓).",
      "연락한 내용",
      "연락한 사람의 번호",
  };
  ui.click(form->root->findChild("Field1")->window, 5, 5);
  ui.runUntilIdle();
  for (const char* text : said) {
    SCOPED_TRACE(text);
    ASSERT_FALSE(comments.empty());
    EXPECT_EQ(comments.back(), text);
    if (std::string(text) == "주소: 비워 두면 이름으로 채웁니다.") {
      EXPECT_TRUE(ui.writePng(frameWindow, std::string(QO_TEST_BINARY_DIR) + "/sample_form_status_text.png"));
    }
    ui.pressKey(VK_TAB);
    ui.runUntilIdle();
  }
  EXPECT_TRUE(boxes.shown().empty()) << boxes.shown().front().text;
}

// 레코드 삭제 and 레코드 복구 of the main window's 자료 menu are offered
// only where they would change something, for the record of the place
// with the focus: the person while a field has it, the contact row while
// the contacts grid has it.
TEST_F(SampleRecordCommands, DeleteAndBringBackAreOfferedOnlyWhereTheyWouldChangeSomething) {
  cFormView* form = openStartForm();
  ASSERT_NE(form, nullptr) << message();
  cTableView* contacts = contactsGrid(form);
  ASSERT_NE(contacts, nullptr);
  const cWnd* document = DocWndClass(frameWindow);
  ASSERT_NE(document, nullptr);
  auto offered = [&] { return std::vector<bool>{document->rowChangeable(1), document->rowChangeable(0)}; };
  auto focusName = [&] {
    ui.click(form->root->findChild("Field2")->window, 5, 5);
    ui.runUntilIdle();
  };
  auto focusContact = [&] {
    ui.click(contacts->wnd(), cTableView::kSelectorCx + contacts->layout()->x(3) + 6, contacts->painter.rowTop(0) + 4);
    ui.runUntilIdle();
  };
  const struct {
    const char* step;
    std::function<void()> run;
    std::vector<bool> deleteAndBack;
  } steps[] = {
      {"a person", focusName, {true, false}},
      {"their first contact", focusContact, {true, false}},
      {"the contact deleted", [&] { frameGet(frameWindow)->deleteRow(1); }, {false, true}},
      {"the person again", focusName, {true, false}},
      {"the deleted contact again", focusContact, {false, true}},
      {"the contact brought back", [&] { frameGet(frameWindow)->deleteRow(0); }, {true, false}},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(s.step);
    s.run();
    ui.runUntilIdle();
    EXPECT_EQ(offered(), s.deleteAndBack);
  }
  EXPECT_TRUE(boxes.shown().empty()) << boxes.shown().front().text;
}

// 메뉴 → 엑셀에서 가져오기 after the workbook export: the workbook's rows
// come back into a table of their own, value for value; chosen again after
// a name was changed and exported anew, that table is made anew.
TEST_F(SampleWorkbookImport, TheExportedWorkbookComesBackRowForRow) {
  // The import names its files in the work folder, the application's own.
  const std::string workBefore = qoApp()->workDir();
  qoApp()->setWorkDir((sample + "/").c_str());
  struct WorkFolderBack {
    std::string folder;
    ~WorkFolderBack() { qoApp()->setWorkDir(folder.c_str()); }
  } back{workBefore};
  cFormView* form = openStartForm();
  ASSERT_NE(form, nullptr) << message();
  const std::string table = path(kSampleImportTable) + ".YB";
  for (const char* name : {static_cast<const char*>(nullptr), "김새이름"}) {
    SCOPED_TRACE(name ? name : "first");
    if (name) setStored(1, kNameField, name);
    chooseFromMenu(form, kWorkbookExportEntry);
    boxes.clear();
    chooseFromMenu(form, kWorkbookImportEntry);
    EXPECT_TRUE(boxes.shown().empty()) << boxes.shown().front().text;
    cTable imported;
    ASSERT_TRUE(imported.open(table.c_str())) << message();
    ASSERT_EQ(imported.entries(), kSamplePeople);
    std::vector<char> r(static_cast<size_t>(imported.recSize()));
    for (int n = 1; n <= kSamplePeople; ++n) {
      ASSERT_TRUE(imported.records().recRead(r.data(), n - 1)) << message();
      SamplePerson p = samplePerson(n);
      char birthday[16];
      std::snprintf(birthday, sizeof birthday, "%04d.%02d.%02d", p.birthYear, p.birthMonth, p.birthDay);
      const std::string expected[] = {std::to_string(n), name && n == 2 ? name : p.name, p.phone, p.address, birthday};
      for (int field = 0; field < 5; ++field)
        EXPECT_EQ(formtest::text(imported.values().fldValueStr(r.data(), field)), expected[field]) << n << ", " << field;
    }
  }
}

}  // namespace
