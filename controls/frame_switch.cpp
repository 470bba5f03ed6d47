// Switching a frame between a run view and its designer.
// Exercised by tests/controls/frame_saving_test.cpp.
#include "controls/designer_entries.h"
#include "controls/frame.h"
#include "controls/open_request.h"
#include "controls/view_makers.h"
#include "core/document_messages.h"
#include "core/error_state.h"
#include "core/notification.h"
#include "shell/view.h"

// Replaces the view in a frame with its designer, or the designer with its run view, keeping the
// frame window. The parent is asked first, then the old view, and either can stop the switch by
// answering 0. The new view is made while the old one still exists, so a failure can put the old
// one back.
LRESULT cFrame::switchView(UINT message) {
  HWND old = controls[FRAME_DATA];
  int type = viewType();
  bool toDesign = message == DOC_TODESIGN;
  // If the view is not of the kind this message switches from, the message is passed on to it
  // unchanged.
  if (toDesign ? (type < VIEW_TABLE || type > VIEW_REPORT) : (type < VIEW_TABLE_DESIGN || type > VIEW_REPORT_DESIGN))
    return old ? SendMessageA(old, message, 0, 0) : 0;
  cNoti ask;
  if (!ask.send(hwnd, NOTI_QUERYSWITCH)) return 0;
  if (!SendMessageA(old, DOC_QUERYCLOSE, 0, 0)) return 0;

  cOpen request;
  request.table = reinterpret_cast<cTable*>(SendMessageA(old, DOC_TABLE, 0, 0));
  request.parent = hwnd;
  request.ctrlId = 1;
  request.mode = toDesign ? OPEN_DESIGN : OPEN_RUN;
  // Going from these two designers to the run view, the document is opened by kind and file name.
  // The other types get no name here.
  if (type == VIEW_TABLE_DESIGN || type == VIEW_QUERY_DESIGN) {
    request.kind = type == VIEW_TABLE_DESIGN ? DOCKIND_TABLE : DOCKIND_QUERY;
    request.name = docName;
  }

  // The slot stays empty while the new view is made, so messages reaching the frame meanwhile are
  // not sent to the old view.
  controls[FRAME_DATA] = nullptr;
  HWND made = nullptr;
  switch (type) {
    case VIEW_TABLE:
      made = designStructure(hwnd, 1, request.table);
      if (made) {
        hideControlGeneral();
        border = 0;
      }
      break;
    case VIEW_QUERY: made = designQuery(hwnd, 1, &request); break;
    case VIEW_FORM:
      made = designForm(hwnd, 1, &request);
      if (made) border = request.border;
      break;
    case VIEW_REPORT: made = designReport(hwnd, 1, &request); break;
    case VIEW_TABLE_DESIGN:
    case VIEW_QUERY_DESIGN: made = viewMakers().createGridView(hwnd, 1, &request); break;
    case VIEW_FORM_DESIGN:
      made = viewMakers().createFormView(hwnd, 1, &request, nullptr);
      if (made) border = 2;
      break;
    default: made = viewMakers().createReportView(hwnd, 1, &request, nullptr); break;
  }
  if (!made) {
    controls[FRAME_DATA] = old;
    qoErrorShow(hwnd);
    return 0;
  }
  controls[FRAME_DATA] = made;
  resize();
  // The old view goes only after its successor is in the slot. Its WM_PARENTNOTIFY then matches no
  // slot, and the new view stays registered.
  DestroyWindow(old);
  SetFocus(made);
  return 1;
}
