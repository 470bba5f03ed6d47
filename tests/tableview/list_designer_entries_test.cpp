// What list printing asks of the designer module, answered by entries this
// test program exports in its place: the name of a new format when it is
// kept, and the page set-up of the list, after which the pages are worked
// out again and the frame told of a new page count.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "core/data_block.h"
#include "core/document_messages.h"
#include "core/notification.h"
#include "platform/controls/listbox.h"
#include "platform/system/modules.h"
#include "platform/text/cp949.h"
#include "platform/ui/message_box.h"
#include "platform/window/menus.h"
#include "services/app_info.h"
#include "shell/resources/dialog_ids.h"
#include "storage/dictionary/dictionary.h"
#include "storage/records/table_records.h"
#include "storage/tables/field_values.h"
#include "storage/tables/table.h"
#include "storage/tables/table_name.h"
#include "tableview/column_layout.h"
#include "tableview/print_list_format.h"
#include "tableview/print_sheet.h"
#include "tableview/table_view.h"
#include "tests/shell/scripted_windows.h"
#include "tests/support/dialog_typing.h"
#include "tests/support/pdf_text.h"
#include "tests/tableview/grid_printer_fixture.h"

namespace {

std::function<int(char* name)> namingAnswer;
std::function<int(cView* view)> setupAnswer;
std::function<int(cPrintSheet* sheet, cTable* table)> groupAnswer;
std::function<int(HWND owner, const char* caption, char* text, int size)> textAnswer;
std::function<int(cView* view, int* groupsChanged)> fieldsAnswer;

}  // namespace

extern "C" __attribute__((visibility("default"))) int DlgNewDicName(HWND, char* name, void*, cView*, int* one,
                                                                    int kind, int) {
  if (!one || *one != 1 || kind != DIC_PRINT_LAYOUT || !namingAnswer) return 0;
  return namingAnswer(name);
}

extern "C" __attribute__((visibility("default"))) int DlgListPrintSetup(cView* view) {
  return setupAnswer ? setupAnswer(view) : 0;
}

extern "C" __attribute__((visibility("default"))) int MakeListGroup(cPrintSheet* sheet, cTable* table) {
  return groupAnswer ? groupAnswer(sheet, table) : 0;
}

extern "C" __attribute__((visibility("default"))) int DlgSetText(HWND owner, const char* caption, char* text,
                                                                 int size) {
  return textAnswer ? textAnswer(owner, caption, text, size) : 0;
}

extern "C" __attribute__((visibility("default"))) int DlgListPrintFlds(cView* view, int* groupsChanged) {
  return fieldsAnswer ? fieldsAnswer(view, groupsChanged) : 0;
}

namespace gridtest {
namespace {

// One row of a grouped copy: its name and age, and its group code.
struct GroupedRow {
  const char* name;
  int age;
  int isSum, count, level;
};

// Writes the grouped copy as the designer does: the view's fields, the
// rows in print order, each with its group code.
int writeGroupedCopy(cPrintSheet* sheet, cTable* table, const std::vector<GroupedRow>& rows) {
  cFldList fields;
  table->fldList(fields, 1);
  cTableName name(static_cast<const char*>(sheet->groupTableName));
  int bad = -1;
  if (!name.createTableEx(fields, CREATE_NO_INDEX, 0, nullptr, &bad)) return 0;
  cTable copy;
  if (!copy.open(static_cast<const char*>(sheet->groupTableName))) return 0;
  std::vector<char> buffer(static_cast<size_t>(copy.recSize()));
  for (const GroupedRow& row : rows) {
    copy.records().recNew(buffer.data());
    int changed = 0;
    dbSetFldValueFromStr(&copy, row.name, -1, buffer.data(), 0, &changed);
    dbSetFldValueFromStr(&copy, std::to_string(row.age).c_str(), -1, buffer.data(), 1, &changed);
    cPrintSheet::setGroupRecord(buffer.data(), row.isSum, row.count, row.level);
    uint32_t flags = 0;
    if (!copy.records().recAppend(buffer.data(), 1, 0, nullptr, &flags)) return 0;
  }
  return 1;
}

class ListDesignerEntries : public GridOnPrinter {
 protected:
  void SetUp() override {
    GridOnPrinter::SetUp();
    qoApp()->setDllInstance(0, GetModuleHandleA(nullptr));
  }
  void TearDown() override {
    qoApp()->setDllInstance(0, HINSTANCE{});
    namingAnswer = nullptr;
    setupAnswer = nullptr;
    groupAnswer = nullptr;
    textAnswer = nullptr;
    fieldsAnswer = nullptr;
    GridOnPrinter::TearDown();
  }
  bool stored(const char* name) {
    cData item;
    bool there = dicxGetData(tablePathText.c_str(), name, DIC_PRINT_LAYOUT, item);
    qoErrorClear();
    return there;
  }
};

TEST_F(ListDesignerEntries, ANewFormatKeptIsStoredUnderTheNameThePersonGives) {
  ASSERT_NE(open(), nullptr) << message();
  ASSERT_EQ(grid->loadPrintFormat(), 1) << message();
  cPrintSheet* sheet = grid->printSheetOf();
  // The person gives no name: the format stays unsaved and the view where
  // it was.
  namingAnswer = [](char*) { return 0; };
  boxes.script({IDYES});
  EXPECT_EQ(grid->savePrintInfo(), 0);
  EXPECT_EQ(sheet->modified, 1);
  EXPECT_STREQ(sheet->printName, "");

  namingAnswer = [](char* name) {
    std::strcpy(name, "월별 명단");
    return 1;
  };
  boxes.clear();
  boxes.script({IDYES});
  EXPECT_EQ(grid->savePrintInfo(), 1);
  ASSERT_EQ(boxes.shown().size(), 1u);
  EXPECT_EQ(boxes.shown()[0].text, "새 인쇄 서식을 보관하시겠습니까?");
  EXPECT_STREQ(sheet->printName, "월별 명단");
  EXPECT_EQ(sheet->modified, 0);
  EXPECT_TRUE(stored("월별 명단"));
}

TEST_F(ListDesignerEntries, ThePageSetUpWorksOutThePagesAgainAndTellsTheFrame) {
  ASSERT_NE(open(numberedPeople(120)), nullptr) << message();
  cView* asked = nullptr;
  // A grid never printed has no format to set up: the designer is not
  // asked.
  setupAnswer = [&](cView* view) {
    asked = view;
    return 1;
  };
  EXPECT_EQ(grid->printSetup(), 0);
  EXPECT_EQ(asked, nullptr);
  EXPECT_EQ(grid->printSheetOf(), nullptr);
  ASSERT_EQ(grid->loadPrintFormat(), 1) << message();
  cPrintSheet* sheet = grid->printSheetOf();
  int pagesBefore = sheet->lastPage + 1;
  int rowsBefore = sheet->rowsPerPage;
  setupAnswer = [&](cView* view) {
    asked = view;
    auto* grid = dynamic_cast<cTableView*>(view);
    grid->printSheetOf()->marginTop = 800;
    grid->printSheetOf()->marginBottom = 800;
    return 1;
  };
  notes.clear();
  values.clear();
  EXPECT_EQ(grid->printSetup(), 1);
  EXPECT_EQ(asked, grid);
  EXPECT_LT(sheet->rowsPerPage, rowsBefore);
  EXPECT_GT(sheet->lastPage + 1, pagesBefore);
  // The frame is told to show the count again.
  EXPECT_NE(std::find(notes.begin(), notes.end(), int(NOTI_ENTRIES)), notes.end());

  // Margins that leave less than an inch: the set-up fails with the
  // message left for the caller.
  setupAnswer = [](cView* view) {
    dynamic_cast<cTableView*>(view)->printSheetOf()->marginLeft = 1900;
    return 1;
  };
  qoErrorClear();
  EXPECT_EQ(grid->printSetup(), 0);
  EXPECT_EQ(message(), "여백을 너무 크게 설정했습니다.");
  qoErrorClear();
  // A cancelled set-up changes nothing.
  setupAnswer = [](cView*) { return 0; };
  EXPECT_EQ(grid->printSetup(), 0);
}

TEST_F(ListDesignerEntries, AGroupedListPrintsTheDesignersCopyWithGroupSumsAndCounts) {
  if (!qotest::popplerInstalled()) GTEST_SKIP() << "poppler-utils is not installed";
  ASSERT_NE(open({{"Kim", 31}, {"Lee", 42}, {"Kim", 33}}), nullptr) << message();
  // Grouped by NAME, with labels, counts and the ages of each group summed.
  PrintListRecord record;
  record.title = "이름별";
  record.flags = 735 | PL_GROUP_MODE | PL_GROUP_LABELS;
  for (uint16_t& m : record.margins) m = 150;
  PrintListColumn name;
  name.name = "NAME";
  name.width = 120;
  name.flags = FID_SHOWN | FID_GROUP;
  PrintListColumn age = name;
  age.name = "AGE";
  age.width = 80;
  age.flags = FID_SHOWN | FID_RIGHT;
  record.columns = {name, age};
  std::string bytes = encodePrintList(record);
  ASSERT_EQ(dicxNewData(tablePathText.c_str(), "GROUPS", DIC_PRINT_LAYOUT, bytes.data(),
                        static_cast<int32_t>(bytes.size())),
            1);
  cTable* asked = nullptr;
  groupAnswer = [&](cPrintSheet* sheet, cTable* table) {
    asked = table;
    return writeGroupedCopy(sheet, table,
                            {{"Kim", 31, 0, 0, 0}, {"Kim", 33, 0, 0, 1}, {"Kim", 64, 1, 2, 1},
                             {"Lee", 42, 0, 0, 0}, {"Lee", 42, 1, 1, 1}, {"", 106, 1, 3, 0}});
  };
  forgetPrinted();
  shelltest::inSteps(ui, {[&] {
    HWND dialog = GetActiveWindow();
    SendDlgItemMessageA(dialog, qo::dlg::kDicNames, LB_SETCURSEL, 0, 0);
    qotest::clickItem(ui, dialog, IDOK);
  }});
  ASSERT_EQ(grid->print(0), 1) << message();
  cPrintSheet* sheet = grid->printSheetOf();
  EXPECT_EQ(asked, &table);
  ASSERT_NE(sheet->groupTable, nullptr);
  EXPECT_EQ(sheet->groupFids, std::vector<int32_t>{0});
  EXPECT_EQ(sheet->printRecordCount(), 6);
  // The codes read back from the copy.
  std::vector<char> row(static_cast<size_t>(sheet->groupTable->recSize()));
  ASSERT_TRUE(sheet->groupTable->records().recRead(row.data(), 2));
  EXPECT_TRUE(sheet->isSumRecord(row.data()));
  EXPECT_EQ(sheet->startFld(row.data()), 1);
  EXPECT_EQ(sheet->ctRecOfGroup(row.data()), 2);

  std::string pdf = printedFile();
  ASSERT_FALSE(pdf.empty());
  std::string text = qotest::pdfText(pdf);
  for (const std::string& shown : {std::string("이름별"), std::string("계(2)"), std::string("계(1)"),
                                   std::string("총계(3)"), std::string("64"), std::string("106")})
    EXPECT_NE(text.find(qoplat::cp949ToUtf8(shown)), std::string::npos) << shown << " in " << text;
  // The second Kim stands under the first without its name again.
  size_t first = text.find("Kim");
  ASSERT_NE(first, std::string::npos);
  EXPECT_EQ(text.find("Kim", first + 1), std::string::npos) << text;
  // Outside group mode the record counts line does not print.
  EXPECT_EQ(text.find(qoplat::cp949ToUtf8("자료수:")), std::string::npos);
  qotest::commandOutput("pdftoppm -png -r 120 -x 0 -y 0 -W 1000 -H 330 -f 1 -singlefile '" + pdf + "' '" +
                        std::string(QO_TEST_BINARY_DIR) + "/list_grouped_page'");
}

TEST_F(ListDesignerEntries, WithoutGroupLabelsTheCopyPrintsBackwardsWithGroupValuesOnItsSumRows) {
  if (!qotest::popplerInstalled()) GTEST_SKIP() << "poppler-utils is not installed";
  ASSERT_NE(open({{"Kim", 31}, {"Lee", 42}, {"Kim", 33}}), nullptr) << message();
  storeListFormat(tablePathText, "GROUPS", {{"NAME", 120, FID_SHOWN | FID_GROUP}, {"AGE", 80, FID_SHOWN | FID_RIGHT}},
                  150, "이름별", {}, 735 | PL_GROUP_MODE);
  groupAnswer = [&](cPrintSheet* sheet, cTable* table) {
    return writeGroupedCopy(sheet, table,
                            {{"Kim", 31, 0, 0, 1}, {"Kim", 33, 0, 0, 1}, {"Kim", 64, 1, 2, 1},
                             {"Lee", 42, 0, 0, 1}, {"Lee", 42, 1, 1, 1}, {"", 106, 1, 3, 0}});
  };
  forgetPrinted();
  chooseFirstFormat();
  ASSERT_EQ(grid->print(0), 1) << message();
  ASSERT_NE(grid->printSheetOf()->groupTable, nullptr);
  std::string pdf = printedFile();
  ASSERT_FALSE(pdf.empty());
  std::string text = qotest::pdfText(pdf);
  // Last row first: the grand total, then each group's sum row labelled
  // with its value and count above its records, whose names are blank.
  std::vector<size_t> at;
  for (const std::string& shown :
       {std::string("총계(3)"), std::string("Lee (1)"), std::string("42"), std::string("Kim (2)"), std::string("33"),
        std::string("31")}) {
    at.push_back(text.find(qoplat::cp949ToUtf8(shown)));
    EXPECT_NE(at.back(), std::string::npos) << shown << " in " << text;
  }
  EXPECT_TRUE(std::is_sorted(at.begin(), at.end())) << text;
  size_t kim = text.find("Kim");
  EXPECT_EQ(text.find("Kim", kim + 1), std::string::npos) << text;
  // No group sum is labelled "계".
  const std::string total = qoplat::cp949ToUtf8("총계");
  EXPECT_EQ(text.find(qoplat::cp949ToUtf8("계"), text.find(total) + total.size()), std::string::npos) << text;
  qotest::commandOutput("pdftoppm -png -r 120 -x 0 -y 0 -W 1000 -H 330 -f 1 -singlefile '" + pdf + "' '" +
                        std::string(QO_TEST_BINARY_DIR) + "/list_grouped_backwards_page'");
}

TEST_F(ListDesignerEntries, ThePreviewsTextsAndPrintedFieldsChangeThroughTheDesignersDialogs) {
  ASSERT_NE(open(numberedPeople(150)), nullptr) << message();
  // Bands high enough to be told apart on the fitted page.
  storeListFormat(tablePathText, "LIST", {{"NAME", 120, FID_SHOWN}, {"AGE", 60, FID_SHOWN | FID_RIGHT}}, 150, "목록",
                  {400, 400, 300, 150, 400});
  vetoes.insert(NOTI_QUERYSWITCH);
  chooseFirstFormat();
  ASSERT_EQ(SendMessageA(frameWindow, DOC_PREVIEWENTER, 0, 0), 1) << message();
  ui.runUntilIdle();
  cPrintSheet* sheet = grid->printSheetOf();
  HWND layout = grid->listPreview.layoutWnd();
  ASSERT_NE(layout, nullptr);
  const int32_t* guide = sheet->guidePos;
  const int x = (guide[7] + guide[9]) / 2;
  auto choose = [&](int y, UINT command) {
    ui.answerMenus({command});
    ui.click(layout, x, y, qoplat::MouseButton::Right);
    ui.runUntilIdle();
  };

  // "글.." offers the title, then the subtitle, in a 200-byte buffer.
  struct Asked {
    HWND owner;
    std::string caption, text;
    int size;
  };
  std::vector<Asked> asked;
  const char* answer = "새 제목";
  textAnswer = [&](HWND owner, const char* caption, char* text, int size) {
    asked.push_back({owner, caption, text, size});
    std::strcpy(text, answer);
    return 1;
  };
  choose((guide[0] + guide[2]) / 2, 107);
  answer = "새 부제목";
  choose((guide[2] + guide[3]) / 2, 109);
  ASSERT_EQ(asked.size(), 2u);
  EXPECT_EQ(asked[0].owner, grid->wnd());
  EXPECT_EQ(asked[0].caption, "제목");
  EXPECT_EQ(asked[0].text, "목록");
  EXPECT_EQ(asked[0].size, 200);
  EXPECT_EQ(asked[1].caption, "부제목");
  EXPECT_EQ(asked[1].text, "");
  EXPECT_STREQ(static_cast<const char*>(sheet->title), "새 제목");
  EXPECT_STREQ(static_cast<const char*>(sheet->subTitle), "새 부제목");
  EXPECT_EQ(sheet->modified, 1);
  // A text dialog cancelled keeps the text.
  textAnswer = [](HWND, const char*, char* text, int) {
    std::strcpy(text, "버림");
    return 0;
  };
  choose((guide[0] + guide[2]) / 2, 107);
  EXPECT_STREQ(static_cast<const char*>(sheet->title), "새 제목");

  // "항목 지정.." groups the list by NAME: the grouped copy is made and the
  // frame shows its page count.
  const int pagesBefore = sheet->lastPage + 1;
  cView* fieldsOf = nullptr;
  fieldsAnswer = [&](cView* view, int* groupsChanged) {
    fieldsOf = view;
    cPrintSheet* s = dynamic_cast<cTableView*>(view)->printSheetOf();
    s->fids->addFlag(0, FID_GROUP);
    s->flags |= PL_GROUP_MODE | PL_GROUP_LABELS;
    s->rebuildFieldRoles();
    *groupsChanged = 1;
    return 1;
  };
  groupAnswer = [&](cPrintSheet* s, cTable* table) {
    return writeGroupedCopy(s, table, {{"P1", 21, 0, 0, 0}, {"P1", 21, 1, 1, 1}, {"", 21, 1, 1, 0}});
  };
  choose((guide[0] + guide[2]) / 2, 102);
  EXPECT_EQ(fieldsOf, grid);
  ASSERT_NE(sheet->groupTable, nullptr);
  EXPECT_EQ(sheet->lastPage, 0);
  EXPECT_NE(pagesBefore, 1);
  EXPECT_EQ(box(FRAME_ENTRY), "1");
  ui.runUntilIdle();
  ASSERT_TRUE(ui.writePng(frameWindow, std::string(QO_TEST_BINARY_DIR) + "/list_preview_designer_changes.png"));
  boxes.script({IDNO});
}

}  // namespace
}  // namespace gridtest
