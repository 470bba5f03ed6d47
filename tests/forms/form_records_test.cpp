// The running form's commands on its records as a whole, driven as a person
// would: the find dialog bound to the form's frame, the range and group
// dialogs of a selection, and copying the current record into another
// table document through the save dialog.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "app/find_dialog.h"
#include "core/files.h"
#include "platform/controls/button.h"
#include "platform/controls/combobox.h"
#include "platform/controls/dialog.h"
#include "platform/testkit/common_dialogs.h"
#include "storage/records/table_records.h"
#include "storage/tables/field_values.h"
#include "tests/forms/running_form_fixture.h"
#include "tests/shell/scripted_windows.h"

namespace {

using formtest::RunningForm;

constexpr int kFindText = 2048, kFieldToggle = 2021, kFields = 2019, kInField = 2052, kModes = 2049,
              kFromStart = 2053, kFindNext = 2054;

class FormRecords : public RunningForm {
 protected:
  void TearDown() override {
    if (findDialog && IsWindow(findDialog)) DestroyWindow(findDialog);
    RunningForm::TearDown();
  }

  // The table of the form made anew with only NAME and AGE, a row a pair
  // (an empty NAME stays null).
  void makeNamesAndAges(cTable& into, const std::string& path,
                        const std::vector<std::pair<std::string, std::string>>& rows) {
    cFldList list;
    addField(list, "NAME", TYPE_STR, 12);
    addField(list, "AGE", TYPE_INT);
    cTableName name(path.c_str());
    int bad = -1;
    ASSERT_TRUE(name.createTableEx(list, CREATE_NO_INDEX, 0, nullptr, &bad)) << message();
    ASSERT_TRUE(into.open(path.c_str())) << message();
    std::vector<char> buffer(static_cast<size_t>(into.recSize()));
    for (const auto& [who, age] : rows) {
      into.records().recNew(buffer.data());
      if (!who.empty()) setText(into, buffer.data(), 0, who);
      setText(into, buffer.data(), 1, age);
      uint32_t flags = 0;
      ASSERT_TRUE(into.records().recAppend(buffer.data(), 1, 0, nullptr, &flags)) << message();
    }
  }
  void remakeTable(const std::vector<std::pair<std::string, std::string>>& rows) {
    table.close();
    cTableName(tablePath().c_str()).kill();
    makeNamesAndAges(table, tablePath(), rows);
  }

  // A person's click or typing is queued: inside a dialog's own loop the
  // loop takes it; for the modeless find dialog settle() hands it over.
  void clickControl(HWND control) {
    RECT r{};
    GetClientRect(control, &r);
    ui.click(control, r.right / 2, r.bottom / 2);
  }
  void press(HWND dialog, int id) { clickControl(GetDlgItem(dialog, id)); }
  void typeOver(HWND dialog, int id, const char* text) {
    clickControl(GetDlgItem(dialog, id));
    ui.runUntilIdle();  // keys go where the focus is when they are given
    ui.pressKey(VK_HOME);
    ui.pressKey(VK_END, {VK_SHIFT});
    ui.typeText(text);
  }
  void settle() { ui.runUntilIdle(); }
  static std::vector<std::string> comboTexts(HWND combo) {
    std::vector<std::string> texts;
    for (int i = 0; i < static_cast<int>(SendMessageA(combo, CB_GETCOUNT, 0, 0)); ++i) {
      char text[64] = {};
      SendMessageA(combo, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
      texts.push_back(text);
    }
    return texts;
  }
  static std::string chosen(HWND combo) {
    char text[64] = {};
    GetWindowTextA(combo, text, sizeof text);
    return text;
  }
  void forgetNotes() {
    notes.clear();
    values.clear();
    texts.clear();
  }
  std::vector<int> notesSeen(std::initializer_list<int> codes) const {
    std::vector<int> seen;
    for (int code : notes)
      if (std::find(codes.begin(), codes.end(), code) != codes.end()) seen.push_back(code);
    return seen;
  }
  std::string storedIn(const std::string& path, long record, int field) const {
    cTable other;
    if (!other.open(path.c_str())) return "(cannot open)";
    std::vector<char> buffer(static_cast<size_t>(other.recSize()));
    if (!other.records().recRead(buffer.data(), record)) return "(cannot read)";
    return formtest::text(other.values().fldValueStrFormatted(buffer.data(), field, 0));
  }
  long countIn(const std::string& path) const {
    cTable other;
    return other.open(path.c_str()) ? other.entries() : -1;
  }

  HWND findDialog{};
  qoplat::testkit::CommonDialogRecorder fileDialogs;
};

TEST_F(FormRecords, TheFindDialogMovesTheFormToTheRecordItFinds) {
  buildPeopleForm();
  cFormView* view = open();
  ASSERT_NE(view, nullptr);
  findDialog = createFindDialog(top, 300, 40, frameWindow);
  ASSERT_TRUE(findDialog);
  ShowWindow(findDialog, SW_SHOW);
  ui.runUntilIdle();
  // The form searches by a chosen field, not in every field at once: the
  // field list without the picture, the focused field chosen, the start of
  // a value offered, no current-field box.
  HWND fields = GetDlgItem(findDialog, kFields);
  EXPECT_TRUE(IsWindowVisible(fields));
  EXPECT_FALSE(IsWindowVisible(GetDlgItem(findDialog, kInField)));
  EXPECT_EQ(comboTexts(fields), (std::vector<std::string>{"NAME", "AGE", "BORN", "MEMO"}));
  EXPECT_EQ(chosen(fields), "NAME");
  EXPECT_EQ(comboTexts(GetDlgItem(findDialog, kModes)),
            (std::vector<std::string>{"전체 내용 일치", "일부 내용 일치", "시작 부분 일치"}));
  EXPECT_FALSE(IsWindowEnabled(GetDlgItem(findDialog, kFromStart)));

  typeOver(findDialog, kFindText, "park");
  settle();
  EXPECT_TRUE(IsWindowEnabled(GetDlgItem(findDialog, kFromStart)));
  press(findDialog, kFromStart);
  settle();
  EXPECT_EQ(view->curRno(), 2);
  EXPECT_EQ(shown("Name"), "Park");
  EXPECT_EQ(GetFocus(), GetDlgItem(findDialog, kFindNext));
  ui.writePng(findDialog, std::string(QO_TEST_BINARY_DIR) + "/form_find_dialog.png");

  // Kim lies before the current record: the next one is not found, the
  // form's message is shown over the dialog and the record stays.
  typeOver(findDialog, kFindText, "Kim");
  settle();
  press(findDialog, kFindNext);
  settle();
  EXPECT_EQ(view->curRno(), 2);
  ASSERT_EQ(boxes.shown().size(), 1u);
  EXPECT_EQ(boxes.shown()[0].text.rfind("해당 자료가 없습니다.", 0), 0u) << boxes.shown()[0].text;
  EXPECT_EQ(GetFocus(), GetDlgItem(findDialog, kFromStart));

  // Another field, chosen from the list with the keys.
  clickControl(fields);
  settle();
  ui.pressKey(VK_DOWN);
  ui.pressKey(VK_RETURN);
  ui.runUntilIdle();
  EXPECT_EQ(chosen(fields), "AGE");
  typeOver(findDialog, kFindText, "42");
  settle();
  press(findDialog, kFromStart);
  settle();
  EXPECT_EQ(view->curRno(), 1);
  EXPECT_EQ(shown("Age"), "42");
}

TEST_F(FormRecords, WithTheFieldListHiddenTheFocusedObjectMustBeAField) {
  buildPeopleForm();
  cFormView* view = open();
  ASSERT_NE(view, nullptr);
  // The person clicks into AGE, then opens the dialog and hides the list:
  // the focused field is searched.
  clickInto("Age");
  findDialog = createFindDialog(top, 300, 40, frameWindow);
  ShowWindow(findDialog, SW_SHOW);
  settle();
  press(findDialog, kFieldToggle);
  settle();
  EXPECT_FALSE(IsWindowVisible(GetDlgItem(findDialog, kFields)));
  char toggle[4] = {};
  GetDlgItemTextA(findDialog, kFieldToggle, toggle, sizeof toggle);
  EXPECT_STREQ(toggle, "o");
  typeOver(findDialog, kFindText, "27");
  settle();
  press(findDialog, kFromStart);
  settle();
  EXPECT_EQ(view->curRno(), 2);
  EXPECT_TRUE(boxes.shown().empty());
  // Closed with its button, the dialog remembers the text and the hidden
  // list for the next showing.
  press(findDialog, IDCANCEL);
  settle();
  EXPECT_FALSE(IsWindow(findDialog));

  // Now the variable box has the focus: there is no field to search.
  clickInto("Count");
  findDialog = createFindDialog(top, 300, 40, frameWindow);
  ShowWindow(findDialog, SW_SHOW);
  settle();
  char text[41] = {};
  GetDlgItemTextA(findDialog, kFindText, text, sizeof text);
  EXPECT_STREQ(text, "27");
  EXPECT_FALSE(IsWindowVisible(GetDlgItem(findDialog, kFields)));
  press(findDialog, kFromStart);
  settle();
  EXPECT_EQ(view->curRno(), 2);
  ASSERT_EQ(boxes.shown().size(), 1u);
  EXPECT_EQ(boxes.shown()[0].text.rfind("현재 Object는 항목이 아닙니다.", 0), 0u) << boxes.shown()[0].text;
  // The list shown again for the cases after this one.
  press(findDialog, kFieldToggle);
  settle();
}

TEST_F(FormRecords, ARangeChosenInItsDialogBecomesTheSelection) {
  buildPeopleForm();
  cFormView* view = open();
  ASSERT_NE(view, nullptr);
  forgetNotes();
  // Cancelled: nothing is selected and the parent hears nothing.
  shelltest::inSteps(ui, {[&] { press(GetActiveWindow(), IDCANCEL); }});
  EXPECT_EQ(SendMessageA(frameWindow, DOC_SELECTRANGE, 0, 0), 0);
  EXPECT_EQ(table.order().selected(), 0);
  EXPECT_TRUE(notesSeen({NOTI_ENTRIES, NOTI_SELECTED}).empty());

  std::vector<std::string> startsWith;
  shelltest::inSteps(ui, {[&] {
    HWND dialog = GetActiveWindow();
    char start[20] = {}, end[20] = {};
    GetDlgItemTextA(dialog, 2062, start, sizeof start);
    GetDlgItemTextA(dialog, 2063, end, sizeof end);
    startsWith = {start, end};
    typeOver(dialog, 2062, "2");
    press(dialog, IDOK);
  }});
  SendMessageA(frameWindow, DOC_SELECTRANGE, 0, 0);
  EXPECT_EQ(startsWith, (std::vector<std::string>{"1", "3"}));
  EXPECT_EQ(table.order().selected(), 1);
  EXPECT_EQ(view->entries(), 2);
  EXPECT_EQ(view->curRno(), 0);
  EXPECT_EQ(shown("Name"), "Lee");
  EXPECT_EQ(notesSeen({NOTI_ENTRIES, NOTI_SELECTED}), (std::vector<int>{NOTI_ENTRIES, NOTI_SELECTED}));
}

TEST_F(FormRecords, AGroupKeepsTheFirstRecordOfEachValueAndNullTheRecordsWithEmptyFields) {
  remakeTable({{"Kim", "31"}, {"", "42"}, {"Kim", "27"}, {"Park", "40"}});
  buildPeopleForm();
  cFormView* view = open();
  ASSERT_NE(view, nullptr);
  shelltest::inSteps(ui, {[&] {
    typeOver(GetActiveWindow(), 2023, "NAME");
    press(GetActiveWindow(), IDOK);
  }});
  SendMessageA(frameWindow, DOC_SELECTGROUP, 0, 0);
  EXPECT_EQ(view->entries(), 3);

  EXPECT_EQ(table.order().unselect(), 1);
  DocReset(frameWindow, 0);
  forgetNotes();
  SendMessageA(frameWindow, DOC_SELECTNULL, 0, 0);
  EXPECT_EQ(view->entries(), 1);
  EXPECT_EQ(shown("Age"), "42");
  EXPECT_EQ(notesSeen({NOTI_ENTRIES, NOTI_SELECTED}), (std::vector<int>{NOTI_ENTRIES, NOTI_SELECTED}));

  // A group of no field is refused with the table's message; nothing changes.
  boxes.clear();
  shelltest::inSteps(ui, {[&] {
    typeOver(GetActiveWindow(), 2023, "NOSUCH");
    press(GetActiveWindow(), IDOK);
  }});
  SendMessageA(frameWindow, DOC_SELECTGROUP, 0, 0);
  ASSERT_EQ(boxes.shown().size(), 1u);
  EXPECT_EQ(view->entries(), 1);
}

TEST_F(FormRecords, TheCurrentRecordIsAppendedToTheTableNamedInTheSaveDialog) {
  buildPeopleForm();
  cFormView* view = open(1);
  ASSERT_NE(view, nullptr);
  const std::string target = folder / "target.yb";
  cTable made;
  makeNamesAndAges(made, target, {{"Choi", "50"}});
  made.close();

  forgetNotes();
  fileDialogs.chooseFiles({target});
  EXPECT_EQ(SendMessageA(frameWindow, DOC_COPYRECORDS, 0, 0), 0);
  ASSERT_EQ(fileDialogs.asked().size(), 1u);
  EXPECT_EQ(fileDialogs.asked()[0].title, "Copy To");
  EXPECT_EQ(fileDialogs.asked()[0].defaultExtension, "YB");
  EXPECT_EQ(countIn(target), 2);
  EXPECT_EQ(storedIn(target, 1, 0), "Lee");
  EXPECT_EQ(storedIn(target, 1, 1), "42");
  auto copied = std::find(notes.begin(), notes.end(), NOTI_RECORDSCOPIED);
  ASSERT_NE(copied, notes.end());
  EXPECT_EQ(texts[static_cast<size_t>(copied - notes.begin())], target);
  EXPECT_TRUE(boxes.shown().empty());

  // A name of no table: the warning, nothing made; cancelled: nothing.
  forgetNotes();
  const std::string missing = folder / "missing.yb";
  fileDialogs.chooseFiles({missing});
  SendMessageA(frameWindow, DOC_COPYRECORDS, 0, 0);
  ASSERT_EQ(boxes.shown().size(), 1u);
  EXPECT_EQ(boxes.shown()[0].text, "서류를 찾을 수 없습니다.");
  EXPECT_FALSE(qoIsFile(missing.c_str()));
  fileDialogs.cancel();
  SendMessageA(frameWindow, DOC_COPYRECORDS, 0, 0);
  EXPECT_EQ(countIn(target), 2);
  EXPECT_TRUE(notesSeen({NOTI_RECORDSCOPIED}).empty());
}

}  // namespace
