// Views standing in for the form, report and grid views of the parts still
// to come, made through the same seam as theirs (installed view makers), so
// that documents open into frames in the main window as they will then. A
// stand-in keeps the open request's table and answers what the frame and
// the main window ask of a view; it paints a small form: the document's
// name over three labelled fields.
#pragma once

#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "controls/frame.h"
#include "controls/open_request.h"
#include "controls/view_makers.h"
#include "core/document_messages.h"
#include "core/event.h"
#include "forms/report_view.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/text.h"
#include "platform/window/paint.h"
#include "platform/window/system_metrics.h"
#include "platform/window/window.h"
#include "shell/view.h"
#include "storage/tables/table.h"
#include "tableview/table_view.h"
#include "tests/support/document_headers.h"
#include "tests/support/installed_view_makers.h"

namespace qotest {

class StandInView : public cView {
 public:
  StandInView(uint16_t type, cTable* viewTable, HWND frameWindow, std::string documentName)
      : name(std::move(documentName)) {
    kind = type;
    table = viewTable;
    frame = frameGet(frameWindow);
  }
  void attach(HWND window) { hwnd = window; }
  void setType(uint16_t type) { kind = type; }
  long entries() const override { return table ? 42 : 0; }
  HMENU menuHandle() const override { return ownMenu; }
  void deleteRow(int row) override { deletedRows.push_back(row); }
  bool rowChangeable(int deleteFlag) const override { return deleteFlag ? deletable : restorable; }

  // What the view answers and what reached it.
  std::string name;
  HMENU ownMenu = nullptr;
  LRESULT agreesToClose = 1;
  int closeQuestions = 0;               // DOC_QUERYCLOSE asked
  std::map<WPARAM, LRESULT> available;  // DOC_QUERYAVAIL answers (0 when absent)
  std::vector<int> eventCodes;
  std::vector<int> eventValues;
  int previewEnters = 0;
  int previewLeaves = 0;
  std::vector<int> deletedRows;  // deleteRow's arguments
  bool deletable = true;          // rowChangeable's answers
  bool restorable = true;
  long recordAtOpen = 0;
  int32_t currentOnlyAtOpen = 0;  // the request's current-record-only switch
  int32_t reportFlagAtOpen = 0;   // the request's start-step flag (a report's menus)
  // What the view does when it gets kRunModal (a button of the form that
  // runs a dialog, say).
  static constexpr UINT kRunModal = WM_APP + 900;
  std::function<void(HWND)> modal;
};

class StandInViews : public InstalledViewMakers {
 public:
  static constexpr const char* kClassName = "qoTestStandInView";

  StandInViews() : InstalledViewMakers(kClassName, &StandInViews::proc) {}

  HWND createGridView(HWND frame, int id, cOpen* request) override {
    if (request->kind == DOCKIND_QUERY && !makeQueries) return ::createTableView(frame, id, request);
    return make(frame, id, request, request->kind == DOCKIND_QUERY ? VIEW_QUERY : VIEW_TABLE);
  }
  HWND createFormView(HWND frame, int id, cOpen* request, cNewDesign*) override {
    return make(frame, id, request, VIEW_FORM);
  }
  HWND createReportView(HWND frame, int id, cOpen* request, cNewDesign* design) override {
    if (!makeReports) return ::createReportView(frame, id, request, design);
    return make(frame, id, request, VIEW_REPORT);
  }

  // The stand-in shown by a document frame, null for any other window.
  StandInView* of(HWND frameWindow) const {
    cFrame* frame = frameGet(frameWindow);
    HWND data = frame ? frame->dataControl() : nullptr;
    return data ? reinterpret_cast<StandInView*>(GetWindowLongPtrA(data, 0)) : nullptr;
  }

  // False: reports open in the run time's own report view.
  bool makeReports = true;
  // False: queries run and show their result in the run time's own grid.
  bool makeQueries = true;
  // Runs while a view is being made, before its window exists.
  std::function<void(const std::string& name)> whileMaking;
  // What the views of the named documents answer to DOC_QUERYAVAIL from
  // the moment they are made (a view of another document answers 0).
  std::map<std::string, std::map<WPARAM, LRESULT>> availableIn;
  std::vector<std::unique_ptr<StandInView>> made;

 private:
  HWND make(HWND frame, int id, cOpen* request, uint16_t type) {
    std::string name = request->name ? request->name : "";
    size_t slash = name.find_last_of("/\\");
    if (whileMaking) whileMaking(slash == std::string::npos ? name : name.substr(slash + 1));
    made.push_back(std::make_unique<StandInView>(type, request->table, frame,
                                                 slash == std::string::npos ? name : name.substr(slash + 1)));
    StandInView* view = made.back().get();
    view->recordAtOpen = request->table ? request->table->curRno() : -1;
    view->currentOnlyAtOpen = request->currentOnly;
    view->reportFlagAtOpen = request->reportFlag;
    if (auto offered = availableIn.find(view->name); offered != availableIn.end()) view->available = offered->second;
    HWND window = CreateWindowExA(0, kClassName, "", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, frame,
                                  HMENU(static_cast<uint32_t>(id)), nullptr, nullptr);
    SetWindowLongPtrA(window, 0, reinterpret_cast<LONG_PTR>(view));
    view->attach(window);
    return window;
  }

  static void paint(HWND window, StandInView* view) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(window, &ps);
    RECT client{};
    GetClientRect(window, &client);
    FillRect(dc, &client, HBRUSH(static_cast<uint32_t>(COLOR_WINDOW + 1)));
    HGDIOBJ font = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
    SetBkMode(dc, TRANSPARENT);
    TextOutA(dc, 16, 12, view->name.c_str(), static_cast<int>(view->name.size()));
    const char* labels[] = {"이름", "전화", "주소"};
    for (int i = 0; i < 3; ++i) {
      int y = 44 + i * 30;
      TextOutA(dc, 16, y + 3, labels[i], static_cast<int>(std::strlen(labels[i])));
      RECT box{60, y, client.right > 220 ? client.right - 24 : 196, y + 21};
      DrawEdge(dc, &box, EDGE_SUNKEN, BF_RECT);
    }
    SelectObject(dc, font);
    EndPaint(window, &ps);
  }

  static LRESULT CALLBACK proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* view = reinterpret_cast<StandInView*>(GetWindowLongPtrA(window, 0));
    if (!view) return DefWindowProcA(window, message, wParam, lParam);
    switch (message) {
      case DOC_VIEWCLASS:
      case DOC_WNDCLASS: return reinterpret_cast<LRESULT>(view);
      case DOC_TABLE: return reinterpret_cast<LRESULT>(view->baseTable());
      case DOC_QUERYCLOSE: ++view->closeQuestions; return view->agreesToClose;
      case DOC_PREFSIZE: return MAKELONG(360, 160);
      case DOC_QUERYAVAIL: {
        auto found = view->available.find(wParam);
        return found == view->available.end() ? 0 : found->second;
      }
      case DOC_EVENT: {
        auto* event = reinterpret_cast<cEvent*>(lParam);
        view->eventCodes.push_back(event->event());
        view->eventValues.push_back(event->value());
        return 0;
      }
      // A grid's preview is its type + 8, as the grid answers it.
      case DOC_PREVIEWENTER:
        ++view->previewEnters;
        view->setType(static_cast<uint16_t>(isGridView(view->viewType()) ? view->viewType() + 8 : VIEW_FORM_PREVIEW));
        return 1;
      case DOC_PREVIEWLEAVE:
        ++view->previewLeaves;
        view->setType(static_cast<uint16_t>(view->viewType() == VIEW_FORM_PREVIEW ? VIEW_FORM : view->viewType() - 8));
        return 1;
      case StandInView::kRunModal:
        if (view->modal) view->modal(window);
        return 0;
      case WM_PAINT: paint(window, view); return 0;
      default: return DefWindowProcA(window, message, wParam, lParam);
    }
  }
};

}  // namespace qotest
