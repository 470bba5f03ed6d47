// A table opened alone in a document frame with its grid: people.yb with
// as many rows as asked, the grid, and keys given as a person gives them.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controls/frame.h"
#include "platform/shell_open/shell_execute.h"
#include "platform/window/window.h"
#include "storage/records/table_records.h"
#include "storage/tables/field_values.h"
#include "storage/tables/table.h"
#include "storage/tables/table_name.h"
#include "tableview/column_layout.h"
#include "tableview/table_view.h"
#include "tests/forms/form_table_fixture.h"
#include "tests/support/grid_frame.h"

namespace gridtest {

// people.yb with as many rows as asked: NAME, AGE, BORN, MEMO, PHOTO.
class GridAlone : public formtest::FormTable {
 protected:
  void TearDown() override {
    qoplat::setProcessLauncher(nullptr);
    if (frameWindow && IsWindow(frameWindow)) DestroyWindow(frameWindow);
    FormTable::TearDown();
  }

  cTableView* open(const std::vector<formtest::Person>& rows = formtest::kPeople) {
    makePeople(table, rows);
    return openView();
  }
  // The grid of the table in a new frame, with the layout text given.
  cTableView* openView(const char* columns = "") {
    if (frameWindow) DestroyWindow(frameWindow);
    frameWindow = qotest::openGridFrame(top, table, tablePathText.c_str(), columns);
    if (!frameWindow) return nullptr;
    ui.runUntilIdle();
    grid = qotest::gridOfFrame(frameWindow);
    return grid;
  }
  std::string box(int control) const {
    char text[40] = {};
    GetWindowTextA(frameGet(frameWindow)->control(control), text, sizeof text);
    return text;
  }
  // Keys reach the grid's window as a person's keys do when it has the
  // focus.
  void press(int key, std::initializer_list<int> modifiers = {}) {
    SetFocus(grid->wnd());
    ui.pressKey(key, modifiers);
    ui.runUntilIdle();
  }
  // Keys typed into whatever has the focus (the grid's cell editor), one
  // key pressed with its modifiers, a click into a cell: each followed by
  // the program running until idle.
  void type(const char* text) {
    ui.typeText(text);
    ui.runUntilIdle();
  }
  void key(int k, std::initializer_list<int> modifiers = {}) {
    ui.pressKey(k, modifiers);
    ui.runUntilIdle();
  }
  void clickCell(long r, int column) {
    ui.click(grid->wnd(), 17 + grid->layout()->x(column) + 6, grid->painter.rowTop(r) + 4);
    ui.runUntilIdle();
  }
  // people.yb made of the fields with one record of the texts, open.
  void makeOneRecord(cFldList& fields, const std::vector<const char*>& values) {
    int bad = -1;
    ASSERT_TRUE(cTableName(tablePathText.c_str()).createTableEx(fields, CREATE_NO_INDEX, 0, nullptr, &bad)) << message();
    ASSERT_TRUE(table.open(tablePathText.c_str()));
    std::vector<char> buffer(static_cast<size_t>(table.recSize()));
    table.records().recNew(buffer.data());
    for (size_t i = 0; i < values.size(); ++i) setText(table, buffer.data(), static_cast<int>(i), values[i]);
    uint32_t flags = 0;
    ASSERT_TRUE(table.records().recAppend(buffer.data(), 1, 0, nullptr, &flags));
  }
  // The desktop knows the file types of the mime globs given; the programs
  // it would start to open a file are recorded in `started` instead.
  void desktopOpens(const char* globs) {
    folder.holdUserFolders();
    folder.write("mime/globs2", globs);
    qoplat::setProcessLauncher([this](const std::vector<std::string>& argv, bool) {
      started.push_back(argv);
      return 0;
    });
  }
  long current() const { return table.curRno(); }
  // The first field of each record in the order the table now reads them.
  std::vector<std::string> names() {
    std::vector<std::string> out;
    std::vector<char> buffer(static_cast<size_t>(table.recSize()));
    for (long n = 0; n < table.entries(); ++n) {
      table.records().recRead(buffer.data(), n);
      out.push_back(formtest::text(table.values().fldValueStrFormatted(buffer.data(), 0, 0)));
    }
    return out;
  }
  // The first field of each record of another table file (a copy), read
  // through its own opening.
  static std::vector<std::string> namesIn(const std::string& path) {
    cTable other;
    std::vector<std::string> found;
    if (!other.open(path.c_str())) return {"(cannot open)"};
    std::vector<char> buffer(static_cast<size_t>(other.recSize()));
    for (long r = 0; r < other.entries(); ++r)
      if (other.records().recRead(buffer.data(), r))
        found.push_back(formtest::text(other.values().fldValueStrFormatted(buffer.data(), 0, 0)));
    return found;
  }
  LRESULT send(UINT message, WPARAM w = 0, LPARAM l = 0) { return SendMessageA(grid->wnd(), message, w, l); }

  std::string tablePathText = tablePath();
  cTable table;
  HWND frameWindow{};
  cTableView* grid = nullptr;
  std::vector<std::vector<std::string>> started;
};

}  // namespace gridtest
