// A table whose records are the rows of a table on the private PostgreSQL
// server, in a grid as a person uses it: the rows show a page at a time,
// typing into a cell and leaving the row writes it to the server, no new
// row is offered, and Ctrl+Delete deletes the row on the server.
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "controls/typed_edit.h"
#include "core/document_messages.h"
#include "core/messages.h"
#include "platform/testkit/database_server.h"
#include "platform/window/keys.h"
#include "storage/records/record.h"
#include "storage/records/table_records.h"
#include "storage/server/odbc_library.h"
#include "storage/sorting/record_search.h"
#include "storage/tables/field_values.h"
#include "storage/tables/server_connect.h"
#include "storage/tables/table_users.h"
#include "tableview/column_layout.h"
#include "tableview/grid_editor.h"
#include "tableview/table_view.h"
#include "tests/forms/form_on_display_fixture.h"
#include "tests/forms/form_table_fixture.h"
#include "tests/platform/screen_pictures.h"
#include "tests/tableview/grid_alone_fixture.h"

using qoplat::testkit::DatabaseServer;
using qoplat::testkit::XPerson;

namespace {

class GridServerTable : public gridtest::GridAlone {
 protected:
  void SetUp() override {
    if (!DatabaseServer::installed()) GTEST_SKIP() << "no database server or ODBC drivers";
    GridAlone::SetUp();
    ASSERT_TRUE(DatabaseServer::shared().running());
    ASSERT_TRUE(serverSql(
        "drop table if exists people; create table people (name varchar(12) primary key, age integer);"
        "insert into people select 'p' || lpad(g::text, 4, '0'), g from generate_series(1, 300) g"));
    ASSERT_NO_FATAL_FAILURE(linkTable(false));
    currentConnection() = cConnect();
    currentConnection().uid = DatabaseServer::kUser;
    currentConnection().pwd = DatabaseServer::kPassword;
    ASSERT_TRUE(table.open(tablePathText.c_str())) << message();
  }
  // The table file linked to the server's people table; NAME is its key
  // when keyed.
  void linkTable(bool keyed) {
    cFldList list;
    addField(list, "NAME", TYPE_STR, 12);
    addField(list, "AGE", TYPE_INT);
    if (keyed) list.item(0)->flags |= FLD_PRIMARY;
    cConnect link;
    link.dsn = DatabaseServer::kPostgresSource;
    link.table = "people";
    int bad = -1;
    ASSERT_TRUE(cTableName(tablePathText.c_str()).createTableEx(list, CREATE_NO_INDEX, 0x8000, &link, &bad))
        << message();
  }
  void TearDown() override {
    if (!DatabaseServer::installed()) return;
    GridAlone::TearDown();
    table.close();
    FreeODBCLibrary();
    currentConnection() = cConnect();
  }
  static bool serverSql(const std::string& sql, std::string* output = nullptr) {
    return DatabaseServer::shared().run(sql, output);
  }
  static std::string serverValue(const std::string& sql) {
    std::string out;
    if (!serverSql(sql, &out)) return "<failed>";
    while (!out.empty() && (out.back() == '\n' || out.back() == ' ')) out.pop_back();
    return out;
  }
};

TEST_F(GridServerTable, RowsAreBrowsedEditedAppendedAndDeletedOnTheServer) {
  ASSERT_NE(openView(), nullptr) << message();
  EXPECT_EQ(grid->entries(), 300);
  ASSERT_TRUE(ui.writePng(frameWindow, std::string(QO_TEST_BINARY_DIR) + "/grid_server_table.png"));

  // A page down and back reads the rows by key.
  grid->setFocus();
  key(VK_NEXT);
  key(VK_NEXT);
  EXPECT_GT(current(), 10);
  key(VK_HOME, {VK_CONTROL});
  EXPECT_EQ(current(), 0);

  // Typing into a cell and leaving the row writes the row on the server.
  clickCell(1, 1);
  key(VK_END);
  type("7");
  key(VK_DOWN);
  EXPECT_EQ(current(), 2);
  EXPECT_EQ(serverValue("select age from people where name = 'p0002'"), "27");

  // The rows are the server's: the grid shows no new row after the last
  // and the frame no new-record button.
  EXPECT_EQ(grid->rights & RIGHT_ADD, 0);
  EXPECT_NE(grid->viewFlags() & VIEW_NO_APPEND, 0);
  EXPECT_FALSE(grid->appendable());
  key(VK_END, {VK_CONTROL});
  key(VK_DOWN);
  EXPECT_EQ(current(), 299);
  EXPECT_EQ(grid->entries(), 300);

  // Ctrl+Delete deletes the current row on the server.
  key(VK_HOME, {VK_CONTROL});
  key(VK_DELETE, {VK_CONTROL});
  EXPECT_EQ(serverValue("select count(*) from people where name = 'p0001'"), "0");
  EXPECT_EQ(serverValue("select count(*) from people"), "299");
  ASSERT_TRUE(ui.writePng(frameWindow, std::string(QO_TEST_BINARY_DIR) + "/grid_server_table_edited.png"));
}

// The find on the key column of a server-linked table whose key field is
// NAME goes to the row by its key, not through every row before it.
TEST_F(GridServerTable, AFindOnTheKeyColumnLandsOnTheRowOfThatKey) {
  table.close();
  std::filesystem::remove(tablePathText);
  ASSERT_NO_FATAL_FAILURE(linkTable(true));
  ASSERT_TRUE(table.open(tablePathText.c_str())) << message();
  ASSERT_NE(openView(), nullptr) << message();
  cFindRequest find;
  find.text = "p0250";
  find.field = "NAME";
  find.flags = FIND_FROM_END | FIND_BEGINNING | FIND_WHOLE | FIND_WITH_CASE;
  EXPECT_EQ(send(DOC_FIND, 0, reinterpret_cast<LPARAM>(&find)), 1) << message();
  EXPECT_EQ(current(), 249);
  EXPECT_EQ(grid->currentColumn(), 0);
  // Another user adds rows before it: the next find of a row not yet seen
  // still lands on it.
  ASSERT_TRUE(serverSql("insert into people values ('a1', 1), ('a2', 2), ('p0260x', 3)"));
  find.text = "p0290";
  EXPECT_EQ(send(DOC_FIND, 0, reinterpret_cast<LPARAM>(&find)), 1) << message();
  cRecord record(table.recSize());
  ASSERT_TRUE(table.records().recRead(record, current()));
  EXPECT_STREQ(table.values().fldValueStr(record, 0).data(), "p0290");
  find.text = "p9999";
  EXPECT_EQ(send(DOC_FIND, 0, reinterpret_cast<LPARAM>(&find)), 0);
  EXPECT_EQ(message(), kMsgNoSuchData);
  ASSERT_TRUE(ui.writePng(frameWindow, std::string(QO_TEST_BINARY_DIR) + "/grid_server_table_found.png"));
}

class GridServerTableOnDisplay : public formtest::OnDisplay<GridServerTable> {};

// On a private X server, a person clicks into the grid, pages down, types
// a new age over the current one and moves on: the row on the server has
// it.
TEST_F(GridServerTableOnDisplay, APersonEditsARowOfTheServerTableInTheGrid) {
  ASSERT_NE(openView(), nullptr) << message();
  ShowWindow(top, SW_SHOW);
  qoplat::testkit::settleDisplay();
  const POINT cell = onScreen(grid->wnd(), 17 + grid->layout()->x(1) + 6, grid->painter.rowTop(0) + 4);
  RECT frame{};
  GetWindowRect(frameWindow, &frame);
  XPerson hands(server.name());
  // Each key goes once the grid has taken the one before (a page is read
  // from the server).
  clickAt(hands, cell, [&] { return grid->currentColumn() == 1; });
  tapAndRun(hands, XK_Next, [&] { return current() > 5; });
  const long paged = current();
  for (KeySym k : {XK_End, XK_BackSpace, XK_BackSpace, XK_BackSpace, XK_9}) hands.tap(k);
  tapAndRun(hands, XK_9, [&] {
    cEdit* editor = grid->cellEdit.cellEditor();
    return editor && formtest::text(editor->text()) == "99";
  });
  tapAndRun(hands, XK_Down, [&] { return current() == paged + 1; });
  qoplat::testkit::settleDisplay();
  const std::vector<uint32_t> seen = hands.grab(frame);
  qotest::writePixels(std::string(QO_TEST_BINARY_DIR) + "/grid_server_table_on_display.png", seen,
                      frame.right - frame.left, frame.bottom - frame.top);
  const long edited = current() - 1;
  ASSERT_GT(edited, 5);
  char name[32];
  std::snprintf(name, sizeof name, "p%04ld", edited + 1);
  ASSERT_TRUE(qoplat::testkit::pumpUntil(
      [&] { return serverValue(std::string("select age from people where name = '") + name + "'") == "99"; }, 5000))
      << serverValue(std::string("select age from people where name = '") + name + "'");
}

}  // namespace
