// Making a report view inside a document frame: an existing report loaded
// from the frame's copy (or its own file), or a new one laid out from the
// new-report wizard's block; its page work file, metrics and window.
// Exercised by tests/forms/report_view_test.cpp.
#include <memory>

#include "controls/frame.h"
#include "controls/open_request.h"
#include "core/error_state.h"
#include "core/files.h"
#include "core/messages.h"
#include "core/temp_file.h"
#include "forms/report_header.h"
#include "forms/report_layout_file.h"
#include "forms/report_pages.h"
#include "forms/report_view.h"
#include "forms/user_item.h"
#include "language/actions/macro.h"
#include "platform/window/window.h"
#include "platform/window/window_styles.h"
#include "shell/doc_functions.h"
#include "shell/library_classes.h"
#include "shell/print_functions.h"
#include "storage/sorting/table_selection.h"
#include "storage/tables/table.h"

namespace {

constexpr const char* kReportViewClass = "qoREPORTVIEW";
constexpr UINT kReportCdRomDrive = 5;
// No new-record button and no appending.
constexpr uint16_t kReportFrameFlags = FRAME_NO_NEW_BUTTON | FRAME_NO_APPEND;

// A failed creation: the view and any table it opened go without a word,
// then the failure is shown over the frame.
HWND failCreation(std::unique_ptr<cReportView>& view, std::unique_ptr<cTable>& opened, HWND owner) {
  qoErrorStop();
  if (view && opened && view->baseTable() == opened.get()) view->setTable(nullptr);
  view.reset();
  opened.reset();
  qoErrorStart();
  qoErrorShow(owner);
  return nullptr;
}

// The page work file: a name of the view's own, claimed by creating it.
bool claimWorkFile(cString& name) {
  char path[QO_MAX_PATH] = {};
  HFILE file = qoCreateTempFile(path, nullptr, "RF");
  if (!file) return false;
  qoCloseFile(file);
  name = path;
  return true;
}

}  // namespace

extern "C" HWND createReportView(HWND frameWindow, int id, cOpen* request, cNewDesign* design) {
  if (!request) return nullptr;
  qolSetClassProc(kReportViewClass, ReportViewProc);
  cFrame* frame = frameGet(frameWindow);
  auto view = std::make_unique<cReportView>();
  std::unique_ptr<cTable> opened;
  view->setFrame(frame);
  view->layout_ = newReportHeader();
  if (!view->layout_) return failCreation(view, opened, frameWindow);

  if (request->mode != OPEN_NEW) {
    if (!request->table) {
      qoErrorSetMsg(kMsgReportNoTable);
      return failCreation(view, opened, frameWindow);
    }
    view->setTable(request->table);
    const char* path = "";
    if (frame) path = (request->flags & FRAME_IN_PLACE) ? frame->docfile() : frame->tempfile();
    cReportLayoutFile file(path);
    if (!file.load(*view->layout_)) {
      if (frame) qoErrorSetFile(frame->docfile());
      return failCreation(view, opened, frameWindow);
    }
    if (frame && qoGetDriveType(frame->docfile()) == kReportCdRomDrive) view->readOnly = 1;
  } else {
    if (!design) {
      qoErrorSetMsg(kMsgReportNoDesign);
      return failCreation(view, opened, frameWindow);
    }
    opened = std::make_unique<cTable>();
    if (!opened->open(design->baseName)) return failCreation(view, opened, frameWindow);
    view->setTable(opened.get());
    if (!view->buildDefaultLayout(*design)) return failCreation(view, opened, frameWindow);
  }

  int dpiX = 0, dpiY = 0;
  if (!claimWorkFile(view->workFile) || !GetScreenDpi(&dpiX, &dpiY)) return failCreation(view, opened, frameWindow);
  view->screenDpiX = dpiX;
  view->screenDpiY = dpiY;
  view->pages_ = new cReportPages(view->workFile, nullptr);
  cReportView* object = view.get();
  view->pages_->runBandStatements = [object](cUserItem& band, long record, long first, long last) {
    object->evaluateBand(band, record, first, last);
  };
  if (!view->calcPrintMetrics()) return failCreation(view, opened, frameWindow);

  cTable* table = view->baseTable();
  view->setRecordSize(table ? table->recSize() + 1 : 1);
  const uint16_t flags = static_cast<uint16_t>(request->flags | kReportFrameFlags);
  view->setViewFlags(flags);
  if (frame) {
    frame->hideControlGeneral();
    frame->hideControl(FRAME_HSCALE);
    frame->hideControl(FRAME_VSCALE);
    frame->setFlags(flags);
    frame->showControlGeneral();
    frame->resize();
  }

  const DWORD style = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
  HWND window = CreateWindowExA(0, kReportViewClass, "", style, -1030, -1030, 1024, 1024, frameWindow,
                                HMENU(static_cast<uint32_t>(static_cast<uint16_t>(id))), nullptr, object);
  if (!window) {
    qoErrorSetMsg(kMsgFrameCannotCreate);
    return failCreation(view, opened, frameWindow);
  }
  // The window owns the view from here on; a table it opened itself stays
  // open as long as the view (the frame closes it with the view's table).
  view.release();
  object->ownTable = opened.release();
  if (frame) frame->setDataControl(window);

  if (request->mode != OPEN_NEW && request->currentOnly && table) {
    long kept = 0;
    if (table->selection().recSelectRange(request->recNo, request->recNo, &kept)) object->ownSelection = 1;
  }
  if (request->mode == OPEN_NEW) object->markModified();
  if (request->param && *request->param) {
    cMacro macro;
    qoErrorStop();
    const int found = object->loadMacro(request->param, macro);
    qoErrorStart();
    qoErrorClear();
    if (found && !object->runMacro(macro)) qoErrorShow(window);
  }
  object->layoutReport(0, request->reportFlag);
  return window;
}
