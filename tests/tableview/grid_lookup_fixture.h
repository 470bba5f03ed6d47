// A grid over orders.yb whose KIND field looks its values up in kinds.yb:
// the two tables made with the lookup properties given, the lookup
// button clicked and a list item chosen with the keys.
#pragma once

#include <string>
#include <vector>

#include "controls/button.h"
#include "platform/testkit/message_boxes.h"
#include "platform/window/keys.h"
#include "platform/window/window.h"
#include "storage/records/table_records.h"
#include "storage/tables/field.h"
#include "storage/tables/field_values.h"
#include "storage/tables/table_name.h"
#include "tests/tableview/grid_alone_fixture.h"

namespace gridtest {

class GridLookup : public GridAlone {
 protected:
  // kinds.yb: KIND, NOTE, CODE; orders.yb: ITEM, KIND (a lookup field over
  // kinds.yb showing KIND and NOTE), CODE.
  cTableView* openOrders(const char* fetched = "", const char* receiving = "", const char* source = "kinds.yb") {
    makeTable("kinds.yb", {{"친구", "friend", 1}, {"가족", "family", 2}, {"회사", "work", 3}}, nullptr, "", "");
    makeTable("orders.yb", {{"pen", "", 0}, {"ink", "", 0}}, source, fetched, receiving);
    tablePathText = folder / "orders.yb";
    if (!table.open(tablePathText.c_str())) return nullptr;
    return openView();
  }
  // A validation condition of orders.yb's CODE, when set before opening.
  const char* codeRule = nullptr;
  struct Row {
    const char* a;
    const char* b;
    int code;
  };
  void makeTable(const char* name, std::initializer_list<Row> rows, const char* source, const char* fetched,
                 const char* receiving) {
    cFldList list;
    addField(list, source ? "ITEM" : "KIND", TYPE_STR, 10);
    addField(list, source ? "KIND" : "NOTE", TYPE_STR, 10);
    addField(list, "CODE", TYPE_INT);
    if (source) {
      cFld* kind = list.item(1);
      kind->lookup.setText(0, source);
      kind->lookup.setText(1, "KIND;NOTE");
      kind->lookup.setText(2, fetched);
      kind->lookup.setText(3, receiving);
      if (codeRule) {
        list.item(2)->validation = codeRule;
        list.item(2)->validationMsg = "code too big";
      }
    }
    std::string path = folder / name;
    int bad = -1;
    ASSERT_TRUE(cTableName(path.c_str()).createTableEx(list, CREATE_NO_INDEX, 0, nullptr, &bad)) << message();
    cTable made;
    ASSERT_TRUE(made.open(path.c_str()));
    std::vector<char> buffer(static_cast<size_t>(made.recSize()));
    for (const Row& row : rows) {
      made.records().recNew(buffer.data());
      setText(made, buffer.data(), 0, row.a);
      setText(made, buffer.data(), 1, row.b);
      setText(made, buffer.data(), 2, std::to_string(row.code));
      uint32_t flags = 0;
      ASSERT_TRUE(made.records().recAppend(buffer.data(), 1, 0, nullptr, &flags)) << message();
    }
  }
  std::string storedOrder(long record, int field, const std::string& path = "") {
    cTable other;
    if (!other.open((path.empty() ? tablePathText : path).c_str())) return "(cannot open)";
    std::vector<char> buffer(static_cast<size_t>(other.recSize()));
    if (!other.records().recRead(buffer.data(), record)) return "(cannot read)";
    return formtest::text(other.values().fldValueStrFormatted(buffer.data(), field, 0));
  }
  void clickButton() {
    HWND button = grid->cellEdit.lookupButton()->wnd();
    RECT r{};
    GetClientRect(button, &r);
    ui.click(button, r.right / 2, r.bottom / 2);
    ui.runUntilIdle();
  }
  // The lookup list dropped by the button, its item (from 0) chosen with
  // the keys.
  void choose(int item) {
    clickButton();
    for (int i = 0; i <= item; ++i) ui.pressKey(VK_DOWN);
    ui.pressKey(VK_RETURN);
    ui.runUntilIdle();
  }
  qoplat::testkit::MessageBoxRecorder boxes;
};

}  // namespace gridtest
