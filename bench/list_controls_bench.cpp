// The lists of forms at their sizes: a combo with columns filled from a
// lookup table of 1,000 rows, dropped down and painted, as a person opening
// a lookup field sees it; and a list box filled with 10,000 items.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "controls/column_combo.h"
#include "controls/list_box.h"
#include "controls/lookup_list.h"
#include "controls/owner_draw.h"
#include "core/value_arrays.h"
#include "core/value_type.h"
#include "platform/controls/combo_box.h"
#include "platform/testkit/temp_folder.h"
#include "platform/window/window.h"
#include "platform/window/window_styles.h"
#include "storage/records/table_records.h"
#include "storage/tables/field.h"
#include "storage/tables/field_values.h"
#include "storage/tables/table.h"
#include "storage/tables/table_name.h"

namespace {

// Owner-drawn controls send their measure and draw messages to their parent window, so the host
// must pass them on for the lists' rows to be painted. TRUE goes back only for a message that
// forwardOwnerDraw took; everything else gets the default handling.
LRESULT CALLBACK listHostProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (forwardOwnerDraw(hwnd, msg, wParam, lParam)) return TRUE;
  return DefWindowProcA(hwnd, msg, wParam, lParam);
}

// Both benchmarks call this. The second registration of the same class name fails harmlessly,
// since the class from the first is still there for CreateWindowExA. The host is created visible
// because windows inside a hidden parent are not painted, and the painting is part of what is
// measured.
HWND makeListHost() {
  WNDCLASSA wc{};
  wc.lpfnWndProc = listHostProc;
  wc.lpszClassName = "QoListBenchHost";
  RegisterClassA(&wc);
  return CreateWindowExA(0, "QoListBenchHost", "", WS_POPUP | WS_VISIBLE, 0, 0, 640, 480, nullptr, nullptr, nullptr,
                         nullptr);
}

void addField(cFldList& list, const char* name, uint16_t type, uint16_t width = 0) {
  cFld* f = list.append();
  f->setName(name);
  f->type = type;
  f->width = width;
}

// The lookup table: a kind's name, its code and a remark, 1,000 rows.
bool makeLookup(const std::string& path, cTable& table) {
  cFldList list;
  addField(list, "KIND", TYPE_STR, 16);
  addField(list, "CODE", TYPE_INT);
  addField(list, "NOTE", TYPE_STR, 24);
  int bad = -1;
  if (!cTableName(path.c_str()).createTableEx(list, CREATE_NO_INDEX, 0, nullptr, &bad)) return false;
  if (!table.open(path.c_str())) return false;
  // One record buffer serves all the rows; recNew prepares it afresh before the three values are
  // written.
  std::vector<char> buffer(static_cast<size_t>(table.recSize()));
  for (int i = 0; i < 1000; ++i) {
    table.records().recNew(buffer.data());
    int changed = 0;
    // The field numbers 0, 1 and 2 follow the order of the addField calls above. Row 5 becomes
    // "kind 5", 1005 and the fixed remark, the number being given as text too.
    dbSetFldValueFromStr(&table, ("kind " + std::to_string(i)).c_str(), -1, buffer.data(), 0, &changed);
    dbSetFldValueFromStr(&table, std::to_string(1000 + i).c_str(), -1, buffer.data(), 1, &changed);
    dbSetFldValueFromStr(&table, "a remark of the kind", -1, buffer.data(), 2, &changed);
    uint32_t flags = 0;
    if (!table.records().recAppend(buffer.data(), 1, 0, nullptr, &flags)) return false;
  }
  return true;
}

void BM_ComboWithColumnsDroppedOverA1000RowLookupTable(benchmark::State& state) {
  qoplat::testkit::TempFolder folder;
  cTable table;
  if (!makeLookup(folder / "kinds.yb", table)) {
    state.SkipWithError("the lookup table could not be made");
    return;
  }
  HWND host = makeListHost();
  cCombo combo(host, 7, 0);
  combo.movesize(10, 10, 200, 320);
  combo.show();
  cComboProp properties;
  properties.setText(0, "kinds.yb");
  properties.setText(1, "KIND;CODE;NOTE");
  // The drop-down list is a window of its own, apart from the combo's, and it is the one that has
  // to be painted below.
  HWND list = qoplat::controls::ComboBox::of(combo.wnd())->list;
  int width = 0;
  for (auto _ : state) {
    // The fill gets the address of this width and may change it, so each round starts again from
    // 200 and does the same work.
    width = 200;
    CbFillLookupList(&combo, &properties, &table, &width);
    combo.setDroppedWidth(width);
    combo.showDropDown();
    // Paints at once, inside the timed round; no message loop runs here that would deliver the
    // paint later.
    UpdateWindow(list);
    combo.hideDropDown();
  }
  // Read after the last round, so the counter also shows whether repeated fills replaced the rows
  // or piled them up.
  state.counters["items"] = combo.count();
  DestroyWindow(host);
}
BENCHMARK(BM_ComboWithColumnsDroppedOverA1000RowLookupTable)->Unit(benchmark::kMillisecond);

void BM_ListBoxFilledWith10000Items(benchmark::State& state) {
  HWND host = makeListHost();
  cListbox box(host, 8, 2, 0);
  box.movesize(10, 10, 400, 300);
  // The texts are built before the timed loop, which leaves their formatting out of the
  // measurement. Item 3 reads "item 3", a tab, then "21".
  cArrayStr texts;
  for (int i = 0; i < 10000; ++i) texts.append(("item " + std::to_string(i) + "\t" + std::to_string(i * 7)).c_str());
  for (auto _ : state) {
    box.setContents(texts);
    UpdateWindow(box.wnd());
  }
  state.counters["items"] = box.count();
  DestroyWindow(host);
}
BENCHMARK(BM_ListBoxFilledWith10000Items)->Unit(benchmark::kMillisecond);

}  // namespace
