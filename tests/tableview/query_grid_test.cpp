// A query document opened as the main window opens it: its steps run into
// a result table of its own that the grid shows; the result can be edited
// without touching the tables the query read, it prints as a list from
// the grid's columns without asking for a stored format, and closing the
// grid takes the result's files with it.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "controls/frame.h"
#include "controls/open_request.h"
#include "controls/view_creation.h"
#include "core/document_messages.h"
#include "platform/text/cp949.h"
#include "services/app_info.h"
#include "shell/resources/dialog_ids.h"
#include "shell/view.h"
#include "storage/records/table_records.h"
#include "storage/tables/field_values.h"
#include "storage/tables/query_document.h"
#include "tableview/print_sheet.h"
#include "tests/support/dialog_typing.h"
#include "tests/support/pdf_text.h"
#include "tests/tableview/grid_printer_fixture.h"

namespace gridtest {
namespace {

struct QueryStep {
  int kind;
  const char* param;
};

// The query's grid opened as a document of its own, the way the main
// window opens a query, in a frame of 520 x 300.
template <class Base>
class QueryGridOf : public Base {
 protected:
  void TearDown() override {
    if (queryFrame && IsWindow(queryFrame)) DestroyWindow(queryFrame);
    Base::TearDown();
  }
  // Writes the query document of the steps as ORDER.YQ beside people.yb.
  std::string writeQuery(const std::vector<QueryStep>& steps) {
    cQryList list;
    for (const QueryStep& s : steps) {
      cQry* step = list.append();
      step->setAct(s.kind);
      step->setParam(0, s.param);
    }
    std::string path = this->folder / "ORDER.YQ";
    EXPECT_EQ(cQueryFile(path.c_str()).save(list), 1) << this->message();
    return path;
  }
  cTableView* openQuery(const std::string& path) {
    cOpen request;
    request.kind = DOCKIND_QUERY;
    request.parent = this->top;
    request.name = path.c_str();
    request.mode = OPEN_RUN;
    queryFrame = createView(&request);
    if (!queryFrame) return nullptr;
    MoveWindow(queryFrame, 0, 0, 520, 300, TRUE);
    this->ui.runUntilIdle();
    return qotest::gridOfFrame(queryFrame);
  }
  // The frame closes as the main window closes a document.
  void closeQuery() {
    ASSERT_EQ(SendMessageA(queryFrame, DOC_QUERYCLOSE, 0, 0), 1);
    DestroyWindow(queryFrame);
    queryFrame = nullptr;
    this->ui.runUntilIdle();
  }
  std::set<std::string> filesOfFolder() const {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(this->folder.path()))
      names.insert(entry.path().filename().string());
    return names;
  }
  // The text of a field of each record of the grid's table.
  static std::vector<std::string> column(cTableView* grid, int field) {
    std::vector<std::string> out;
    cTable* result = reinterpret_cast<cTable*>(SendMessageA(grid->wnd(), DOC_TABLE, 0, 0));
    std::vector<char> buffer(static_cast<size_t>(result->recSize()) + 1);
    for (long r = 0; r < result->entries(); ++r) {
      result->records().recRead(buffer.data(), r);
      out.push_back(formtest::text(result->values().fldValueStrFormatted(buffer.data(), field, 0)));
    }
    return out;
  }

  HWND queryFrame = nullptr;
};

using QueryGrid = QueryGridOf<GridAlone>;

const std::vector<QueryStep> kOlderByName = {
    {QRY_FILE, "people.yb"}, {QRY_SELECT, "AGE > 30"}, {QRY_SORT, "NAME^"}};

TEST_F(QueryGrid, TheResultOfTheStepsIsShownAndEditedWithoutTouchingTheTablesRead) {
  makePeople(table);
  table.close();
  std::string query = writeQuery(kOlderByName);
  const std::set<std::string> before = filesOfFolder();
  cTableView* view = openQuery(query);
  ASSERT_NE(view, nullptr) << message();
  EXPECT_EQ(view->viewType(), VIEW_QUERY);
  EXPECT_EQ(view->entries(), 2);
  EXPECT_EQ(column(view, 0), (std::vector<std::string>{"Lee", "Kim"}));
  EXPECT_GT(filesOfFolder().size(), before.size()) << "the result's own table file";
  ASSERT_TRUE(ui.writePng(queryFrame, std::string(QO_TEST_BINARY_DIR) + "/query_grid.png"));

  // Every right on the result: a typed age is written into it, and a new
  // row appends to it; the people read by the query stay as they were.
  view->setFocus();
  ui.runUntilIdle();
  auto key = [&](int k) {
    ui.pressKey(k);
    ui.runUntilIdle();
  };
  auto type = [&](const char* text) {
    ui.typeText(text);
    ui.runUntilIdle();
  };
  key(VK_RIGHT);
  type("55");
  key(VK_DOWN);
  EXPECT_EQ(column(view, 1), (std::vector<std::string>{"55", "31"})) << message();
  key(VK_DOWN);
  key(VK_HOME);
  type("Choi");
  key(VK_RETURN);
  key(VK_UP);
  EXPECT_EQ(column(view, 0), (std::vector<std::string>{"Lee", "Kim", "Choi"})) << message();
  EXPECT_EQ(storedCount(), 3);
  EXPECT_EQ(stored(1, 1), "42");

  // Closing asks nothing and leaves the folder as it was before.
  closeQuery();
  EXPECT_TRUE(boxes.shown().empty()) << boxes.shown()[0].text;
  EXPECT_EQ(filesOfFolder(), before);
}

TEST_F(QueryGrid, AQueryThatGivesNoResultOpensNoGridAndLeavesNoFiles) {
  makePeople(table);
  table.close();
  struct Case {
    const char* what;
    std::vector<QueryStep> steps;
  } cases[] = {
      {"a table that is not there", {{QRY_FILE, "nobody.yb"}, {QRY_SORT, "NAME"}}},
      {"a condition that does not compile", {{QRY_FILE, "people.yb"}, {QRY_SELECT, "AGE >"}}},
      {"a sort before any table", {{QRY_SORT, "NAME"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string query = writeQuery(c.steps);
    const std::set<std::string> before = filesOfFolder();
    qoErrorClear();
    EXPECT_EQ(openQuery(query), nullptr);
    EXPECT_EQ(queryFrame, nullptr);
    // The reason is left for the opener to show, with what was being done.
    std::string reason = message();
    EXPECT_NE(reason.find("\n하던 일 : Execute Query"), std::string::npos) << reason;
    EXPECT_EQ(filesOfFolder(), before);
  }
  EXPECT_TRUE(boxes.shown().empty()) << boxes.shown()[0].text;
}

// The copy dialog of a query's grid names the query document and puts a
// target given without a folder beside it, not in the folder of the
// temporary result table.
TEST_F(QueryGrid, ItsCopyDialogNamesTheQueryAndCopiesBesideIt) {
  makePeople(table);
  table.close();
  const std::string temporary = folder / "tmp";
  std::filesystem::create_directory(temporary);
  qoApp()->setTempDir((temporary + "/").c_str());
  std::string query = writeQuery(kOlderByName);
  cTableView* view = openQuery(query);
  ASSERT_NE(view, nullptr) << message();
  std::string named;
  shelltest::inSteps(ui, {[&] {
                            HWND dialog = GetActiveWindow();
                            char text[300] = {};
                            GetDlgItemTextA(dialog, qo::dlg::kCopySource, text, sizeof text);
                            named = text;
                            qotest::typeOverItem(ui, dialog, qo::dlg::kCopyTarget, "older");
                          },
                          [&] { qotest::clickItem(ui, GetActiveWindow(), IDOK); }});
  EXPECT_EQ(SendMessageA(view->wnd(), DOC_COPYRECORDS, 0, 0), 1) << message();
  EXPECT_EQ(named, query);
  EXPECT_EQ(namesIn(folder / "older.YB"), (std::vector<std::string>{"Lee", "Kim"}));
  EXPECT_FALSE(std::filesystem::exists(temporary + "/older.YB"));
}

using QueryGridOnPrinter = QueryGridOf<GridOnPrinter>;

TEST_F(QueryGridOnPrinter, TheResultPrintsAsAListOfTheGridsColumnsWithoutAskingForAFormat) {
  if (!qotest::popplerInstalled()) GTEST_SKIP() << "poppler-utils is not installed";
  makePeople(table, numberedPeople(60));
  table.close();
  // Only the people past 70, the eldest first.
  std::string query = writeQuery({{QRY_FILE, "people.yb"}, {QRY_SELECT, "AGE > 70"}, {QRY_SORT, "AGE^"}});
  const std::set<std::string> before = filesOfFolder();
  cTableView* view = openQuery(query);
  ASSERT_NE(view, nullptr) << message();
  ASSERT_EQ(view->entries(), 10);
  forgetPrinted();
  // No choice of stored formats comes up: nothing is scripted to answer it.
  ASSERT_EQ(view->print(0), 1) << message();
  ASSERT_NE(view->printSheetOf(), nullptr);
  std::string pdf = printedFile();
  ASSERT_FALSE(pdf.empty());
  EXPECT_EQ(qotest::pdfInfo(pdf, "Pages"), "1");
  std::string text = qotest::pdfText(pdf);
  for (const char* shown : {"NAME", "AGE", "P60", "P51", "80", "71", "총자료수: 10"})
    EXPECT_NE(text.find(qoplat::cp949ToUtf8(shown)), std::string::npos) << shown << " in " << text;
  EXPECT_EQ(text.find("P50"), std::string::npos) << "a record the query left out";
  EXPECT_LT(text.find("P60"), text.find("P51")) << "the query's order";
  qotest::commandOutput("pdftoppm -png -r 40 -f 1 -singlefile '" + pdf + "' '" + std::string(QO_TEST_BINARY_DIR) +
                        "/query_list_printed_page'");
  // The new format is never offered for keeping, and nothing is stored
  // beside the table the query read.
  closeQuery();
  EXPECT_TRUE(boxes.shown().empty()) << boxes.shown()[0].text;
  EXPECT_EQ(filesOfFolder(), before);
}

}  // namespace
}  // namespace gridtest
