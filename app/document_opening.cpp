// Exercised by tests/startup/main_documents_test.cpp.
#include "app/document_opening.h"

#include <memory>
#include <string>

#include "app/current_document.h"
#include "app/main_documents.h"
#include "app/main_state.h"
#include "controls/frame.h"
#include "controls/open_request.h"
#include "controls/view_creation.h"
#include "core/document_messages.h"
#include "core/error_state.h"
#include "core/files.h"
#include "core/messages.h"
#include "core/str_functions.h"
#include "platform/window/window.h"
#include "services/message_boxes.h"
#include "shell/message_pump.h"
#include "shell/view.h"
#include "storage/tables/any_file.h"
#include "storage/tables/table.h"

namespace {

constexpr int kViewWindowId = 1;

HWND mainWindow() { return mainState().mainWindow; }

// A new table opened on the path; null (deleted again, the reason shown)
// when it does not open.
cTable* openTableChecked(const char* path) {
  cTable* table = new cTable;
  if (table->open(path)) return table;
  delete table;
  qoErrorShow(mainWindow());
  return nullptr;
}

// The frame of a form or report in the main window, in run mode, working on
// the document file itself. A view that could not be made leaves its reason
// pending; it is shown here.
HWND openDocumentWindow(int kind, const char* name, cTable* table, long record, int reportValue,
                        const char* openText) {
  if (kind != DOCKIND_FORM && kind != DOCKIND_REPORT) return nullptr;
  cOpen request;
  request.kind = static_cast<uint16_t>(kind);
  request.parent = mainWindow();
  request.name = name;
  request.mode = OPEN_RUN;
  request.ctrlId = kViewWindowId;
  request.flags = FRAME_IN_PLACE;
  request.table = table;
  request.recNo = static_cast<int32_t>(record);
  // The report value is the report's current-record-only switch: nonzero
  // narrows the report to the record it opens at.
  request.currentOnly = reportValue;
  request.param = openText;
  HWND frame = createView(&request);
  if (!frame) qoErrorShow(mainWindow());
  return frame;
}

// The document name the frame shows; empty without a frame.
cString documentName(HWND document) {
  cFrame* frame = frameGet(document);
  return cString(frame ? frame->docfile() : "");
}

// The current document (if any) stacked and hidden under the one about to
// open; it is answered.
HWND coverCurrent() {
  cMainState& state = mainState();
  HWND covered = state.currentDocument;
  if (covered) {
    state.documentStack.push_back(covered);
    ShowWindow(covered, SW_HIDE);
  }
  return covered;
}

// The end of opening a document over a covered one (or none): the new
// window becomes the current document, or the covered one is shown again
// rather than left hidden.
HWND settleOpened(HWND window, HWND covered) {
  cMainState& state = mainState();
  if (!window) {
    if (covered) {
      state.documentStack.pop_back();
      ShowWindow(covered, SW_SHOWNORMAL);
    }
    afterDocumentSwitch();
    return nullptr;
  }
  state.previousDocument.setBlank();
  setCurrentDocument(window);
  afterDocumentSwitch();
  return window;
}

// The grid of a query's result as the current document, stacked over the
// current one or replacing it; the grid owns its result table.
HWND openQueryDocument(const char* path, bool stack) {
  cMainState& state = mainState();
  HWND covered = nullptr;
  if (stack) {
    covered = coverCurrent();
  } else {
    HWND current = state.currentDocument;
    setCurrentDocument(nullptr);
    closeDocumentWindow(current, true);
  }
  cOpen request;
  request.kind = DOCKIND_QUERY;
  request.parent = mainWindow();
  request.name = path;
  request.mode = OPEN_RUN;
  request.ctrlId = kViewWindowId;
  HWND window = createView(&request);
  // A query that does not run says why over the document it was asked
  // over, shown again first, not over an empty window.
  HWND opened = settleOpened(window, covered);
  if (!window) qoErrorShow(mainWindow());
  return opened;
}

}  // namespace

HWND openStartDocument(const char* name, const char* openText, bool stack) {
  return openWorkDocument(name, openText, stack, false);
}

HWND openRequestedDocument(const char* name, const char* openText, bool stack) {
  return openWorkDocument(name, openText, stack, true);
}

HWND openWorkDocument(const char* name, const char* openText, bool stack, bool withQueries) {
  cMainState& state = mainState();
  if (!name || !*name) {
    MbError(state.mainWindow, kMsgNoDocumentName);
    return nullptr;
  }
  cFileName path = workFolderPath(name);
  cAnyFile file(path);
  uint16_t kind = file.fileType();
  switch (kind) {
    case ANYFILE_UNKNOWN: qoErrorShow(state.mainWindow); return nullptr;
    case ANYFILE_TABLE: return nullptr;
    case ANYFILE_QUERY: return withQueries ? openQueryDocument(path, stack) : nullptr;
    case ANYFILE_FORM:
    case ANYFILE_REPORT: break;
    default: {
      cString text(static_cast<const char*>(path));
      text << "\n" << kMsgNotThisProgramsDocument;
      MbError(state.mainWindow, text);
      return nullptr;
    }
  }
  cString base;
  if (!file.basefile(base)) {
    qoErrorShow(state.mainWindow);
    return nullptr;
  }
  bool needsTable = !base.isBlank() || kind == ANYFILE_REPORT;
  // A table that does not open leaves the document in the main window where
  // it is, so it is tried before that document closes; with none there (the
  // start) it is opened once.
  HWND replaced = stack ? nullptr : state.currentDocument;
  bool triedFirst = needsTable && (stack || replaced);
  cTable* table = triedFirst ? openTableChecked(base) : nullptr;
  if (triedFirst && !table) return nullptr;

  HWND covered = nullptr;
  if (stack) {
    covered = coverCurrent();
  } else {
    // The table is opened again once the current document has closed its
    // own, which may be the same file.
    delete table;
    table = nullptr;
    HWND current = state.currentDocument;
    setCurrentDocument(nullptr);
    closeDocumentWindow(current, true);
    if (needsTable && !(table = openTableChecked(base))) {
      if (replaced) afterDocumentSwitch();
      return nullptr;
    }
  }
  HWND window = openDocumentWindow(kind, path, table, 0, 0, openText);
  if (!window) delete table;
  return settleOpened(window, covered);
}

int replaceDocument(const char* name, int kind, int reportValue, const char* openText) {
  cMainState& state = mainState();
  HWND current = state.currentDocument;
  if (!current) return 0;
  cFileName path = workFolderPath(name);
  if (!qoIsFile(path)) {
    qoErrorShow(state.mainWindow);
    return 0;
  }
  if (!queryCurrentClose()) return 0;
  cTable* table = reinterpret_cast<cTable*>(SendMessageA(current, DOC_TABLE, 0, 0));
  cString closedName = documentName(current);
  setCurrentDocument(nullptr);
  closeDocumentWindow(current, false);
  long record = table ? table->curRno() : 0;
  HWND window = openDocumentWindow(kind, path, table, record, reportValue, openText);
  if (window) {
    state.previousDocument = closedName;
  } else {
    delete table;
    state.previousDocument.setBlank();
  }
  setCurrentDocument(window);
  afterDocumentSwitch();
  return window ? 1 : 0;
}

void replaceWithForm(const char* name, const char* openText) {
  if (currentViewType() == VIEW_FORM_PREVIEW) {
    SendMessageA(mainState().currentDocument, WM_COMMAND, 32788, 0);
    return;
  }
  replaceDocument(name, DOCKIND_FORM, 0, openText);
}

void replaceWithReport(const char* name, int reportValue, const char* openText) {
  replaceDocument(name, DOCKIND_REPORT, reportValue, openText);
}

void goBack() {
  cMainState& state = mainState();
  // A grid's list preview is left before the grid itself goes.
  if (isPreviewView(currentViewType()) && (currentViewType() != VIEW_FORM_PREVIEW || state.documentStack.empty())) {
    if (SendMessageA(state.currentDocument, DOC_PREVIEWLEAVE, 0, 0)) refreshMenusAndToolbar();
  } else if (!state.documentStack.empty()) {
    popDocument();
  } else if (!state.previousDocument.isBlank()) {
    cString previous = state.previousDocument;
    reopenPrevious(previous);
  }
}

void reopenPrevious(const char* name) {
  cMainState& state = mainState();
  cAnyFile file(name);
  cString base;
  if (!file.basefile(base)) {
    qoErrorShow(state.mainWindow);
    return;
  }
  HWND current = state.currentDocument;
  const char* currentTable =
      current ? reinterpret_cast<const char*>(SendMessageA(current, DOC_PATH, 0, 0)) : nullptr;
  if (current && strIsEqualNoCase(base.isBlank() ? "" : static_cast<const char*>(base), currentTable ? currentTable : "")) {
    if (file.fileType() == ANYFILE_FORM)
      replaceWithForm(name, nullptr);
    else
      replaceWithReport(name, 0, nullptr);
    return;
  }
  openStartDocument(name, nullptr, false);
}

extern "C" int qoxOpenDocument(const char* name) {
  // Work a step of the loop asks for runs once the step is over; then the
  // document is not open yet when this answers.
  auto opened = std::make_shared<bool>(false);
  const std::string document = name ? name : "";
  runDocumentWork([opened, document] { *opened = openRequestedDocument(document.c_str(), nullptr, true) != nullptr; });
  return *opened ? 1 : 0;
}
