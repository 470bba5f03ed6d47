// Printing a form laid out as the sample's start form (labels and boxes of
// seven address fields, a check box, two radio buttons and a button), one
// copy a sheet, for 1,000 records, into the PDF of a queue of a private
// print server, until the document is handed to the server. Goal: within
// 2 s. And turning to the next page of its print preview, the sheet drawn
// again. Goal: within 20 ms.
#include <benchmark/benchmark.h>
#include <sys/stat.h>

#include <memory>
#include <string>
#include <vector>

#include "bench/running_form.h"
#include "controls/frame.h"
#include "controls/open_request.h"
#include "core/document_messages.h"
#include "core/notification.h"
#include "core/value_type.h"
#include "forms/form_header.h"
#include "forms/form_print_block.h"
#include "forms/form_view.h"
#include "forms/user_item.h"
#include "platform/testkit/print_server.h"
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

// Both benchmarks run the same form over the same table, set up by RunningPeopleForm, whose
// start() makes the print server and its file queue, then the table, then the view, and stops at
// the first failure. One benchmark prints through the view; the other enters the preview, turns
// its pages and finally checks which record the sheet shows. The field names link the table's
// columns to the form's items.
constexpr int kRecords = 1000;
const char* const kFieldNames[] = {"NAME", "PHONE", "MOBILE", "EMAIL", "ADDRESS", "ZIP", "NOTE"};
// Must match the length of kFieldNames: makePeople walks the array itself, while makeForm counts
// up to this number.
constexpr int kFieldCount = 7;

bool makePeople(const std::string& path, cTable& table) {
  cFldList list;
  for (const char* name : kFieldNames) {
    cFld* f = list.append();
    f->setName(name);
    f->type = TYPE_STR;
    f->width = 40;
  }
  return qobench::makeFilledTable(path, list, table, kRecords,
                                  [](int r, int i) { return std::string(kFieldNames[i]) + " of person " + std::to_string(r); });
}

// Returns the item already attached to the root, so callers can still set its caption or source,
// or replace the sunken border as the labels do.
cUserItem* addItem(cUserItem* root, uint16_t kind, const char* name, RECT r) {
  auto* item = new cUserItem();
  item->kind = kind;
  item->name = name;
  item->rect = r;
  item->borderStyle = BORDER_SUNKEN;
  root->appendChild(item);
  return item;
}

cFormHeader* makeForm() {
  auto* form = new cFormHeader();
  auto* root = new cUserItem();
  root->kind = ITEM_BACKGROUND;
  root->rect = RECT{0, 0, 620, 440};
  root->fillColor = 0xF0F0F0;
  form->setRoot(root);
  // With one form a sheet, a sheet's number equals its record's number, both counted from 0; the
  // check after the preview loop relies on this.
  form->recordsAcross = form->recordsDown = 1;
  for (int i = 0; i < kFieldCount; ++i) {
    // The last row starts at 12 + 6 * 32 = 204 and its box ends at 228, above the check box and
    // radio buttons at 250.
    const int y = 12 + i * 32;
    cUserItem* label = addItem(root, ITEM_LABEL, (std::string("L") + kFieldNames[i]).c_str(), RECT{12, y, 72, y + 22});
    label->caption = kFieldNames[i];
    label->valueText = kFieldNames[i];
    label->borderStyle = BORDER_NONE;
    cUserItem* box = addItem(root, ITEM_FIELD, kFieldNames[i], RECT{77, y, 400, y + 24});
    box->source = kFieldNames[i];
  }
  addItem(root, ITEM_CHECKBOX, "Married", RECT{12, 250, 102, 268})->caption = "Married";
  addItem(root, ITEM_RADIO, "Person", RECT{132, 250, 212, 268})->caption = "Person";
  addItem(root, ITEM_RADIO, "Company", RECT{222, 250, 302, 268})->caption = "Company";
  addItem(root, ITEM_BUTTON, "Find", RECT{500, 12, 600, 40})->caption = "Find";
  return form;
}

// The form running over the people in a frame of a top window.
struct RunningPeopleForm {
  qoplat::testkit::TempFolder folder;
  qoplat::testkit::UiDriver ui;
  std::unique_ptr<qoplat::testkit::PrintServer> server;
  cTable table;
  HWND top{}, frameWindow{};
  cFormView* view = nullptr;

  // The view is set last, so a failure at any step leaves it null; the preview benchmark tests
  // that instead of the result.
  bool start() {
    if (!qoplat::testkit::PrintServer::installed()) return false;
    server = std::make_unique<qoplat::testkit::PrintServer>();
    // The print server writes office.pdf into this folder and may run under another account.
    chmod(folder.path().c_str(), 0777);
    if (!server->running() || !server->addFileQueue("office", folder / "office.pdf", true)) return false;
    if (!makePeople(folder / "people.yb", table)) return false;
    view = qobench::openBenchForm(ui, table, makeForm(), folder / "people.fd", 680, 500, &top);
    if (view) frameWindow = GetParent(view->wnd());
    return view != nullptr;
  }
  // The body runs before the members are destroyed, so the windows go while the table still
  // exists. The folder is declared first and therefore goes last, after the table and the server
  // that use files in it.
  ~RunningPeopleForm() {
    if (top) DestroyWindow(top);
  }
};

void BM_FormPrintThousandRecordsToPdf(benchmark::State& state) {
  RunningPeopleForm run;
  if (!run.start()) {
    state.SkipWithError("no print server or no form");
    return;
  }
  for (auto _ : state) {
    if (run.view->print(0) != 1) {
      state.SkipWithError("printing failed");
      break;
    }
    // Waiting off the clock keeps the server's own work out of the figure and gives the job time
    // to finish before the next iteration prints to the same queue.
    state.PauseTiming();
    run.server->waitForJobs(60000);
    state.ResumeTiming();
  }
  // lastPage counts from 0, hence the added one: 1,000 records at one a sheet give 1000.
  state.counters["sheets"] = run.view->previewer.printBlock ? run.view->previewer.printBlock->lastPage + 1 : 0;
}
// A fixed count of three keeps the library from repeating these long runs to fill its minimum
// time.
BENCHMARK(BM_FormPrintThousandRecordsToPdf)->Unit(benchmark::kMillisecond)->Iterations(3);

// The top window lets its documents switch to their preview.
LRESULT CALLBACK switchingTop(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == DOC_NOTIFY) {
    endNotiWay(reinterpret_cast<cNoti*>(lParam));
    return wParam == NOTI_QUERYSWITCH ? 1 : 0;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

void BM_FormPreviewNextPage(benchmark::State& state) {
  RunningPeopleForm run;
  // Must come before DOC_PREVIEWENTER is sent, as the switch is asked of the top window. The
  // former procedure is not kept, so other messages now end in DefWindowProcA.
  if (run.start()) SetWindowLongPtrA(run.top, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&switchingTop));
  if (!run.view || !SendMessageA(run.frameWindow, DOC_PREVIEWENTER, 0, 0)) {
    state.SkipWithError("no print server or no preview");
    return;
  }
  run.ui.runUntilIdle();
  HWND page = run.view->previewer.previewWindow();
  for (auto _ : state) {
    // The last sheet has no next one, so another move comes first; that iteration carries two
    // moves but one repaint.
    if (run.view->previewer.printBlock->currentPage >= run.view->previewer.printBlock->lastPage) DocMoveRecord(run.view->wnd(), -1);
    DocMoveRecord(run.view->wnd(), -3);
    // Paints the sheet at once, so that its drawing falls within the iteration.
    UpdateWindow(page);
  }
  // The sheet was drawn: its record was the last one shown.
  const cUserItem* name = run.view->rootItem()->findChild("NAME");
  // On sheet 5 the item must read "NAME of person 5". A missing item or an empty text fails the
  // comparison too.
  const std::string expected = "NAME of person " + std::to_string(run.view->previewer.printBlock->currentPage);
  if (!name || std::string(name->valueText.data() ? name->valueText.data() : "") != expected)
    state.SkipWithError("the page was not drawn");
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FormPreviewNextPage)->Unit(benchmark::kMillisecond);

}  // namespace
