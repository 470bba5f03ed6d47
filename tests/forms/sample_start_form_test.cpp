// The sample application's start form as the generator writes it: read
// back through the form file, with its objects, their actions, the macro
// and procedures in the address table's dictionary, and the contacts
// linked to their person.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/event.h"
#include "forms/form_file.h"
#include "forms/form_header.h"
#include "forms/user_item.h"
#include "language/actions/action.h"
#include "language/actions/macro.h"
#include "language/actions/menu.h"
#include "language/actions/stored_automation.h"
#include "storage/dictionary/dictionary.h"
#include "storage/records/table_records.h"
#include "storage/relations/table_relations.h"
#include "storage/tables/field_values.h"
#include "storage/tables/table.h"
#include "tests/support/error_text.h"
#include "tests/support/sample_made_once.h"
#include "tools/sample_app/sample_application.h"

namespace {

// The sample is copied once for the file's tests: they only read it.
class SampleStartForm : public testing::Test {
 protected:
  // Runs once before the first test. The checks stop here if the sample could not be made, because
  // folder is meaningful only after that, and path() and so SetUp build every file name from it.
  static void SetUpTestSuite() {
    qotest::SampleMadeOnce::make();
    ASSERT_TRUE(qotest::SampleMadeOnce::made()) << "qosample failed";
    folder = qotest::SampleMadeOnce::folder();
    ASSERT_TRUE(qotest::SampleMadeOnce::runHere(folder));
  }
  static void TearDownTestSuite() { qotest::SampleMadeOnce::forget(); }

  // googletest builds a new fixture object for each test, so form is loaded afresh each time while
  // folder is shared. A fatal failure here keeps the test body from running, which is why the
  // tests use form.root() without checking it again.
  void SetUp() override {
    ASSERT_EQ(cFormFile(path(kSampleStartForm).c_str()).load(form), 1) << message();
    ASSERT_NE(form.root(), nullptr);
  }
  static std::string path(const std::string& name) { return folder + "/" + name; }
  // Finds an object of the form by name. A function that returns a reference cannot use ASSERT, so
  // a missing name is recorded as a failure and a shared empty item is returned; the test then
  // goes on to fail its comparisons instead of dereferencing null.
  const cUserItem& child(const char* name) {
    cUserItem* item = form.root()->findChild(name);
    EXPECT_NE(item, nullptr) << name;
    static cUserItem none;
    return item ? *item : none;
  }

  static std::string folder;
  cFormHeader form;
};

std::string SampleStartForm::folder;

TEST_F(SampleStartForm, ShowsEveryAddressFieldWithItsLabel) {
  cTable base;  // the address book beside the form
  ASSERT_EQ(base.open(form.baseTable), 1) << message();
  // Then the two kept by the choice objects and the first letter of the name.
  EXPECT_EQ(base.fldCount(), kSampleFormFields + 3);
  EXPECT_EQ(form.formFlags, 0u);  // record controls shown
  const cUserItem& root = *form.root();
  EXPECT_EQ(root.type(), ITEM_BACKGROUND);
  // Listed in the order of the root's children, where each field takes two places, the label and
  // then its box: for i = 2 the label is child 4 with the caption "전화:" and the box is child 5
  // with the source "전화".
  const char* fields[] = {"번호", "이름", "전화", "주소", "생일"};
  // Starts below any valid position, so a first box at 0 would still pass the strict comparison;
  // after that each box must lie lower than the one before.
  int y = -1;
  for (int i = 0; i < 5; ++i) {
    const cUserItem& label = *root.child(2 * i);
    const cUserItem& box = *root.child(2 * i + 1);
    EXPECT_EQ(label.type(), ITEM_LABEL) << i;
    EXPECT_EQ(str(label.caption), std::string(fields[i]) + ":");
    EXPECT_EQ(box.type(), ITEM_FIELD) << i;
    EXPECT_STREQ(box.source, fields[i]);
    EXPECT_EQ(box.GetY(), label.GetY()) << i;
    EXPECT_LE(label.rect.right, box.rect.left) << i;
    EXPECT_GT(box.GetY(), y) << "one row each";
    y = box.GetY();
  }
}

TEST_F(SampleStartForm, ContactsSitInAChildTableObjectLinkedToThePerson) {
  const cUserItem& contacts = child("ChildTable1");
  EXPECT_EQ(contacts.type(), ITEM_CHILDTABLE);
  EXPECT_STREQ(contacts.source, "CONTACT.YB");
  EXPECT_LE(contacts.rect.right, form.root()->rect.right);

  cTable address;
  ASSERT_EQ(address.open(path("ADDRESS.YB").c_str()), 1) << message();
  std::vector<char> person(static_cast<size_t>(address.recSize()));
  // Record numbers start at 0, so this is the fourth person.
  ASSERT_EQ(address.records().recRead(person.data(), 3), 1) << message();
  cTable* list = dbOpenChildFile(path("CONTACT.YB").c_str());
  ASSERT_NE(list, nullptr) << message();
  // Narrows the list to the contacts of the person in the buffer, so entries() below counts that
  // person's contacts and not the whole table. The check is not fatal, since returning early would
  // skip the delete that frees the list.
  EXPECT_EQ(dbSetChildIndex(list, &address, person.data()), 1) << message();
  EXPECT_EQ(list->entries(), kSampleContactsPerPerson);
  delete list;
}

// A contact's kind is one of the kinds' list, the lookup list its cell
// drops down, or none yet; anything else typed into the cell is refused
// with a message that names the kinds, and the record keeps its kind.
TEST_F(SampleStartForm, AContactsKindComesFromTheKindsList) {
  cTable contacts;
  ASSERT_EQ(contacts.open(path("CONTACT.YB").c_str()), 1) << message();
  const int kind = contacts.fldNo("종류");
  // Field numbers start at 0, so 0 is a valid answer.
  ASSERT_GE(kind, 0);
  // The values below are set in this buffer and read back from it; the test makes no call to write
  // the record to the table.
  std::vector<char> contact(static_cast<size_t>(contacts.recSize()));
  ASSERT_EQ(contacts.records().recRead(contact.data(), 0), 1) << message();
  cTable kinds;
  ASSERT_EQ(kinds.open(path("KINDS.YB").c_str()), 1) << message();
  ASSERT_EQ(kinds.entries(), 4);
  std::vector<char> listed(static_cast<size_t>(kinds.recSize()));
  for (long k = 0; k < kinds.entries(); ++k) {
    ASSERT_EQ(kinds.records().recRead(listed.data(), k), 1) << message();
    // Copied into a string of its own, so the name stays valid after the returned value is gone.
    const std::string name = kinds.values().fldValueStr(listed.data(), 0).data();
    EXPECT_EQ(contacts.values().fldSetValue(0, contact.data(), kind, name.c_str(), nullptr), 1) << name << ": " << message();
    // Reading the value back shows that the whole name was kept, not just that the call reported
    // success.
    EXPECT_STREQ(contacts.values().fldValueStr(contact.data(), kind).data(), name.c_str());
  }
  EXPECT_EQ(contacts.values().fldSetValue(0, contact.data(), kind, "", nullptr), 1) << message();
  // Puts a known kind in place for the refusals below, each of which must leave exactly this value
  // behind.
  ASSERT_EQ(contacts.values().fldSetValue(0, contact.data(), kind, "전자우편", nullptr), 1) << message();
  // Apart from "abc" these are near misses: "전 화" is a listed kind with a space inside, "편" only
  // the start of "편지", and "전자우편함" a listed kind with one syllable more. Only a whole, exact match
  // may pass.
  for (const char* typed : {"abc", "전 화", "편", "전자우편함"}) {
    EXPECT_EQ(contacts.values().fldSetValue(0, contact.data(), kind, typed, nullptr), 0) << typed;
    // Searching backwards from position 0 can match only at the very start, so this tests how the
    // message begins and leaves open what follows its first line.
    EXPECT_EQ(message().rfind("종류는 목록에서 고르십시오 (Alt+↓): 전화, 방문, 편지, 전자우편.\n", 0), 0u)
        << typed << ": " << message();
    EXPECT_STREQ(contacts.values().fldValueStr(contact.data(), kind).data(), "전자우편") << typed;
  }
}

TEST_F(SampleStartForm, TheButtonsMacroChoosesAPersonThenFindsThem) {
  const cUserItem& button = child("Button1");
  EXPECT_EQ(button.type(), ITEM_BUTTON);
  EXPECT_STREQ(button.caption, "찾기");
  cAction click;
  ASSERT_EQ(button.findAction(EVENT_CLICK, click), ACT_MACRO);
  EXPECT_STREQ(click.param(), kSampleFindMacro);

  cMacro macro;
  ASSERT_EQ(dicGetMacro(path("ADDRESS.YB").c_str(), kSampleFindMacro, macro), 1) << message();
  ASSERT_EQ(macro.count(), 2);
  // The order matters: the procedure comes first because the Find after it takes its value from
  // the variable that the procedure deals with.
  EXPECT_EQ(macro.item(0)->type(), ACT_PROC);
  EXPECT_EQ(str(macro.item(0)->param()), std::string(kSampleChooseProc) + ";1");
  EXPECT_STREQ(macro.item(1)->name(), "Find");
  EXPECT_EQ(str(macro.item(1)->param()), std::string(kSampleFindVariable) + ";이름;1;0;0");

  cString chosen;
  ASSERT_EQ(dicGetProc(path("ADDRESS.YB").c_str(), kSampleChooseProc, chosen), 1) << message();
  // Ties the two steps together by name: a variable renamed in the macro but not in the
  // procedure's text would fail here. The procedure itself is not run.
  EXPECT_NE(std::string(chosen).find(kSampleFindVariable), std::string::npos);
}

// The married box and the company box keep their choice in the record
// through procedures, and every record shown puts it back by assigning the
// boxes' variables (which a print preview runs as well as the form).
TEST_F(SampleStartForm, TheChoiceObjectsKeepTheirChoiceInTheRecord) {
  // Looks for the married box by type, taking the first check box among the children. The company
  // box is a check box too, so the married one has to come before it in the form.
  const cUserItem* box = nullptr;
  for (int i = 0; i < form.root()->childCount() && !box; ++i)
    if (form.root()->child(i)->type() == ITEM_CHECKBOX) box = form.root()->child(i);
  ASSERT_NE(box, nullptr);
  const cUserItem& married = *box;
  EXPECT_STREQ(married.source, "기혼");
  cAction updated;
  ASSERT_EQ(married.findAction(EVENT_UPDATED, updated), ACT_PROC);
  EXPECT_EQ(str(updated.param()), std::string(kSampleMarriedProc) + ";1");
  const cUserItem& company = child(kSampleCompanyBox);
  EXPECT_EQ(company.type(), ITEM_CHECKBOX);
  EXPECT_STREQ(company.source, kSampleCompanyBox);
  ASSERT_EQ(company.findAction(EVENT_UPDATED, updated), ACT_PROC);
  EXPECT_EQ(str(updated.param()), std::string(kSampleSortProc) + ";1");
  cAction moved;
  // This action belongs to the root and not to either box, so one procedure serves both whenever a
  // record is shown.
  ASSERT_EQ(form.root()->findAction(EVENT_RECORDMOVED, moved), ACT_PROC);
  EXPECT_EQ(str(moved.param()), std::string(kSampleShowChoicesProc) + ";1");
  for (const char* proc : {kSampleMarriedProc, kSampleSortProc, kSampleShowChoicesProc}) {
    cString text;
    EXPECT_EQ(dicGetProc(path("ADDRESS.YB").c_str(), proc, text), 1) << proc << ": " << message();
  }
  cTable address;
  ASSERT_EQ(address.open(path("ADDRESS.YB").c_str()), 1) << message();
  std::vector<char> person(static_cast<size_t>(address.recSize()));
  ASSERT_EQ(address.records().recRead(person.data(), 1), 1) << message();
  // Fields 5 and 6 hold the two choices. Records 1 and 2 cover both states of each: "예" and "개인"
  // in the first, an empty text and "회사" in the second, so an unmarried person is stored as empty
  // and not as a word for no.
  EXPECT_EQ(str(address.values().fldValueStr(person.data(), 5)), "예");
  EXPECT_EQ(str(address.values().fldValueStr(person.data(), 6)), "개인");
  ASSERT_EQ(address.records().recRead(person.data(), 2), 1) << message();
  EXPECT_EQ(str(address.values().fldValueStr(person.data(), 5)), "");
  EXPECT_EQ(str(address.values().fldValueStr(person.data(), 6)), "회사");
}

TEST_F(SampleStartForm, ChangingTheNameRunsTheAddressProcedure) {
  const cUserItem& name = child("Field2");
  EXPECT_STREQ(name.source, "이름");
  cAction updated;
  ASSERT_EQ(name.findAction(EVENT_UPDATED, updated), ACT_PROC);
  EXPECT_EQ(str(updated.param()), std::string(kSampleFillProc) + ";1");
  cString text;
  ASSERT_EQ(dicGetProc(path("ADDRESS.YB").c_str(), kSampleFillProc, text), 1) << message();
  // Looks for an assignment to the address field in the procedure's text, without running it.
  EXPECT_NE(std::string(text).find("주소 ="), std::string::npos);
}

TEST_F(SampleStartForm, TheMenuPrintsExportsTwiceAndOpensTheReport) {
  cMenu menu;
  ASSERT_EQ(dicGetMenu(path("ADDRESS.YB").c_str(), kSampleMenu, menu), 1) << message();
  // The expected entries in menu order, compared by index, so moving an entry in the menu means
  // moving it here. The parameter is a std::string because several are joined from a name and a
  // suffix.
  const struct {
    const char* caption;
    const char* action;
    std::string param;
  } entries[] = {
      {"인쇄", "Print", ""},
      {"엑셀로 내보내기", "Proc", std::string(kSampleExportProc) + ";1"},
      {"텍스트로 내보내기", "Proc", std::string(kSampleTextExportProc) + ";1"},
      {kSampleReportMenuEntry, "modalOpen", kSampleReport},
      {kSampleByNameEntry, "Sort", std::string(kSampleByNameSort) + ";0"},
      {kSampleByNumberEntry, "Sort", std::string(kSampleByNumberSort) + ";0"},
      {kSampleCompaniesEntry, "SelectIf", std::string(kSampleCompaniesCondition) + ";0"},
      {kSampleEveryoneEntry, "Unselect", "1"},
      {kSampleSettingsEntry, "dlgConfig", ""},
      {kSampleImportEntry, "Macro", kSampleImportMacro},
  };
  // Fatal, because the loop below dereferences ten items; a new menu entry needs this count, the
  // loop's bound and the table changed together.
  ASSERT_EQ(menu.count(), 10);
  for (int i = 0; i < 10; ++i) {
    SCOPED_TRACE(entries[i].caption);
    EXPECT_EQ(str(menu.item(i)->caption), entries[i].caption);
    EXPECT_EQ(str(menu.item(i)->action.name()), entries[i].action);
    EXPECT_EQ(str(menu.item(i)->action.param()), entries[i].param);
  }
  // Both exports are the application's own procedures, in the table's
  // dictionary.
  for (const char* name : {kSampleExportProc, kSampleTextExportProc, kSampleImportProc}) {
    // The import procedure is looked up here as well, since the menu's import entry names only a
    // macro and the comparison above would not notice the procedure missing.
    cString text;
    EXPECT_EQ(dicGetProc(path("ADDRESS.YB").c_str(), name, text), 1) << name << ": " << message();
  }
}

}  // namespace
