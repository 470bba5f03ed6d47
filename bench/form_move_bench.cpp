// Moving a running form to the next record: the record read, twenty bound
// edits given their new texts, the events of the move, and the form and
// its edits repainted. Goal: under 2 ms a move.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "controls/frame.h"
#include "controls/open_request.h"
#include "core/value_type.h"
#include "forms/form_header.h"
#include "forms/form_view.h"
#include "bench/running_form.h"
#include "forms/user_item.h"
#include "platform/testkit/temp_folder.h"
#include "platform/testkit/ui_driver.h"
#include "platform/window/paint.h"
#include "platform/window/window.h"
#include "platform/window/window_styles.h"
#include "shell/doc_functions.h"
#include "storage/tables/field.h"
#include "storage/tables/field_values.h"
#include "storage/tables/table.h"
#include "storage/tables/table_name.h"

namespace {

// The table and a form over it are made once, outside the timing; each iteration then moves the
// view's binding to another record and redraws the frame with its children. makeTable and makeForm
// are tied together only by the names F00 to F19, which serve as field names in one and as item
// sources in the other, so both must format them alike.
constexpr int kFields = 20;
constexpr int kRecords = 1000;

// Ten text fields and ten integers, every record filled.
bool makeTable(const std::string& path, cTable& table) {
  cFldList list;
  for (int i = 0; i < kFields; ++i) {
    cFld* f = list.append();
    char name[16];
    std::snprintf(name, sizeof name, "F%02d", i);
    f->setName(name);
    f->type = i % 2 ? TYPE_INT : TYPE_STR;
    // Twenty characters hold the longest text, "Record 999 field 18", which has 19.
    f->width = i % 2 ? 0 : 20;
  }
  // Values are given as text for both types: record 2 has "65" in field 3 (2 * 31 + 3) and "Record
  // 2 field 4" in field 4.
  return qobench::makeFilledTable(path, list, table, kRecords, [](int r, int i) {
    return i % 2 ? std::to_string(r * 31 + i) : "Record " + std::to_string(r) + " field " + std::to_string(i);
  });
}

// Twenty field objects in two columns.
cFormHeader* makeForm() {
  auto* form = new cFormHeader();
  auto* root = new cUserItem();
  root->kind = ITEM_BACKGROUND;
  root->rect = RECT{0, 0, 620, 340};
  form->setRoot(root);
  for (int i = 0; i < kFields; ++i) {
    auto* item = new cUserItem();
    item->kind = ITEM_FIELD;
    char name[16];
    std::snprintf(name, sizeof name, "F%02d", i);
    item->name = name;
    item->source = name;
    // Items 0 to 9 go left, 10 to 19 right: F13 gets x = 310 and y = 106.
    int x = 10 + (i / 10) * 300;
    int y = 10 + (i % 10) * 32;
    item->rect = RECT{x, y, x + 280, y + 26};
    item->borderStyle = BORDER_SUNKEN;
    root->appendChild(item);
  }
  return form;
}

void BM_FormMoveToNextRecord(benchmark::State& state) {
  qoplat::testkit::TempFolder folder;
  qoplat::testkit::UiDriver ui;
  cTable table;
  if (!makeTable(folder / "bench.yb", table)) {
    state.SkipWithError("cannot make the table");
    return;
  }
  HWND top{};
  cFormView* view = qobench::openBenchForm(ui, table, makeForm(), folder / "bench.fd", 680, 400, &top);
  if (!view) {
    state.SkipWithError("cannot open the form");
    return;
  }
  HWND frameWindow = GetParent(view->wnd());
  long next = 1;
  for (auto _ : state) {
    view->binding.moveRecord(next, 0);
    // RDW_UPDATENOW paints before the call returns, so the drawing is timed with its move instead
    // of waiting for a later WM_PAINT.
    RedrawWindow(frameWindow, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    // After 999 comes 0. Neighbouring records differ in every field, so each move brings twenty
    // new values.
    next = (next + 1) % kRecords;
  }
  state.SetItemsProcessed(state.iterations());
  DestroyWindow(top);
}
BENCHMARK(BM_FormMoveToNextRecord)->Unit(benchmark::kMillisecond);

}  // namespace
