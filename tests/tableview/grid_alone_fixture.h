// A table opened alone in a document frame with its grid: people.yb with
// as many rows as asked, the grid, and keys given as a person gives them.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controls/frame.h"
#include "platform/window/window.h"
#include "storage/tables/table.h"
#include "tableview/table_view.h"
#include "tests/forms/form_table_fixture.h"
#include "tests/support/grid_frame.h"

namespace gridtest {

// people.yb with as many rows as asked: NAME, AGE, BORN, MEMO, PHOTO.
class GridAlone : public formtest::FormTable {
 protected:
  void TearDown() override {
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
  long current() const { return table.curRno(); }
  LRESULT send(UINT message, WPARAM w = 0, LPARAM l = 0) { return SendMessageA(grid->wnd(), message, w, l); }

  std::string tablePathText = tablePath();
  cTable table;
  HWND frameWindow{};
  cTableView* grid = nullptr;
};

}  // namespace gridtest
