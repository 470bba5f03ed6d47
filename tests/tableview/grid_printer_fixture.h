// A grid alone in its frame, printing on the queue "office" of a private
// print server started once for the test file; the queue writes each job
// into office.pdf of a folder of its own, which the tests read back.
#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <tuple>
#include <vector>

#include "platform/controls/listbox.h"
#include "platform/testkit/print_server.h"
#include "platform/testkit/temp_folder.h"
#include "shell/resources/dialog_ids.h"
#include "storage/dictionary/dictionary.h"
#include "tableview/print_list_format.h"
#include "tests/shell/scripted_windows.h"
#include "tests/support/dialog_typing.h"
#include "tests/tableview/grid_alone_fixture.h"

namespace gridtest {

// People P1, P2 ... aged 21, 22 ...
inline std::vector<formtest::Person> numberedPeople(int n) {
  std::vector<formtest::Person> rows;
  for (int i = 1; i <= n; ++i) rows.push_back({"P" + std::to_string(i), 20 + i});
  return rows;
}

// Stores a print format of the columns given (name, screen width, flags)
// under the name; the band heights (title, subtitle, field names, record,
// footer, in printer units) and the option flags when given.
inline void storeListFormat(const std::string& table, const char* name,
                            const std::vector<std::tuple<std::string, int, uint16_t>>& columns, uint16_t margin = 150,
                            const std::string& title = "목록", const std::vector<uint16_t>& heights = {},
                            int32_t flags = 735) {
  PrintListRecord record;
  record.title = title;
  record.flags = flags;
  for (uint16_t& m : record.margins) m = margin;
  for (size_t i = 0; i < heights.size() && i < std::size(record.heights); ++i) record.heights[i] = heights[i];
  for (const auto& [field, width, flags] : columns) {
    PrintListColumn column;
    column.name = field;
    column.width = static_cast<int16_t>(width);
    column.flags = flags;
    record.columns.push_back(column);
  }
  std::string bytes = encodePrintList(record);
  ASSERT_EQ(dicxNewData(table.c_str(), name, DIC_PRINT_LAYOUT, bytes.data(), static_cast<int32_t>(bytes.size())), 1);
}

class GridOnPrinter : public GridAlone {
 protected:
  static void SetUpTestSuite() {
    if (!qoplat::testkit::PrintServer::installed()) return;
    server = new qoplat::testkit::PrintServer;
    output = new qoplat::testkit::TempFolder;
    chmod(output->path().c_str(), 0777);
    if (!server->running() || !server->addFileQueue("office", *output / "office.pdf", true)) {
      delete server;
      server = nullptr;
    }
  }
  static void TearDownTestSuite() {
    delete server;
    server = nullptr;
    delete output;
    output = nullptr;
  }
  void SetUp() override {
    GridAlone::SetUp();
    if (!server) GTEST_SKIP() << "no private print server (cupsd)";
  }
  // The job's file once the server has written it; "" when none came.
  static std::string printedFile() {
    std::string path = *output / "office.pdf";
    if (!server->waitForJobs()) return "";
    struct stat info {};
    return stat(path.c_str(), &info) == 0 ? path : "";
  }
  // Answers the format dialog with the stored format of the row given.
  void chooseFormat(int row) {
    shelltest::inSteps(ui, {[&, row] {
      HWND dialog = GetActiveWindow();
      SendDlgItemMessageA(dialog, qo::dlg::kDicNames, LB_SETCURSEL, static_cast<WPARAM>(row), 0);
      qotest::clickItem(ui, dialog, IDOK);
    }});
  }
  void chooseFirstFormat() { chooseFormat(0); }
  static void forgetPrinted() { std::remove((*output / "office.pdf").c_str()); }

  static inline qoplat::testkit::PrintServer* server = nullptr;
  static inline qoplat::testkit::TempFolder* output = nullptr;
};

}  // namespace gridtest
