// A table made and filled for a form benchmark, and a form running over it
// in a document frame of a top window, as the form benchmarks need them.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "controls/frame.h"
#include "controls/open_request.h"
#include "forms/form_view.h"
#include "platform/testkit/ui_driver.h"
#include "platform/window/window.h"
#include "platform/window/window_styles.h"
#include "shell/doc_functions.h"
#include "storage/records/table_records.h"
#include "storage/tables/field.h"
#include "storage/tables/field_values.h"
#include "storage/tables/table.h"
#include "storage/tables/table_name.h"

namespace qobench {

// Makes the table of the fields and opens it, then appends `records`
// records, field i of record r holding text(r, i).
inline bool makeFilledTable(const std::string& path, cFldList& fields, cTable& table, int records,
                            const std::function<std::string(int, int)>& text) {
  int bad = -1;
  if (!cTableName(path.c_str()).createTableEx(fields, CREATE_NO_INDEX, 0, nullptr, &bad) || !table.open(path.c_str()))
    return false;
  std::vector<char> record(static_cast<size_t>(table.recSize()));
  for (int r = 0; r < records; ++r) {
    table.records().recNew(record.data());
    for (int i = 0; i < table.fldCount(); ++i) {
      int changed = 0;
      dbSetFldValueFromStr(&table, text(r, i).c_str(), -1, record.data(), i, &changed);
    }
    uint32_t flags = 0;
    if (!table.records().recAppend(record.data(), 1, 0, nullptr, &flags)) return false;
  }
  return true;
}

// The form (which it takes) running over the table in a frame of a new top
// window of the size given; the document is named docPath. Null when the
// form does not open. The top window is in *top.
inline cFormView* openBenchForm(qoplat::testkit::UiDriver& ui, cTable& table, cFormHeader* form,
                                const std::string& docPath, int width, int height, HWND* top) {
  WNDCLASSA wc{};
  wc.lpfnWndProc = DefWindowProcA;
  wc.lpszClassName = "QoFormBenchTop";
  RegisterClassA(&wc);
  *top = CreateWindowExA(0, "QoFormBenchTop", "", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, width + 20,
                         height + 20, nullptr, nullptr, nullptr, nullptr);
  registerFrameProc();
  HWND frameWindow = CreateWindowExA(0, "qoVIEWFRAME", "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, width, height,
                                     *top, HMENU(1), nullptr, nullptr);
  cOpen request;
  request.kind = DOCKIND_FORM;
  request.parent = *top;
  request.table = &table;
  frameGet(frameWindow)->setDocName(docPath.c_str());
  HWND window = createFormViewOf(frameWindow, 1, &request, form, nullptr);
  if (!window) return nullptr;
  frameGet(frameWindow)->setDataControl(window);
  frameGet(frameWindow)->resize();
  ui.runUntilIdle();
  return static_cast<cFormView*>(DocViewClass(window));
}

}  // namespace qobench
