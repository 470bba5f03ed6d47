// What list printing asks of the designer module, answered by entries this
// test program exports in its place: the name of a new format when it is
// kept, and the page set-up of the list, after which the pages are worked
// out again and the frame told of a new page count.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>

#include "core/data_block.h"
#include "core/notification.h"
#include "platform/system/modules.h"
#include "platform/ui/message_box.h"
#include "services/app_info.h"
#include "storage/dictionary/dictionary.h"
#include "tableview/print_sheet.h"
#include "tableview/table_view.h"
#include "tests/tableview/grid_printer_fixture.h"

namespace {

std::function<int(char* name)> namingAnswer;
std::function<int(cView* view)> setupAnswer;

}  // namespace

extern "C" __attribute__((visibility("default"))) int DlgNewDicName(HWND, char* name, void*, cView*, int* one,
                                                                    int kind, int) {
  if (!one || *one != 1 || kind != DIC_PRINT_LAYOUT || !namingAnswer) return 0;
  return namingAnswer(name);
}

extern "C" __attribute__((visibility("default"))) int DlgListPrintSetup(cView* view) {
  return setupAnswer ? setupAnswer(view) : 0;
}

namespace gridtest {
namespace {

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
  ASSERT_EQ(grid->loadPrintFormat(), 1) << message();
  cPrintSheet* sheet = grid->printSheetOf();
  int pagesBefore = sheet->lastPage + 1;
  int rowsBefore = sheet->rowsPerPage;
  cView* asked = nullptr;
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

}  // namespace
}  // namespace gridtest
