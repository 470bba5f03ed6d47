// Exercised by tests/app/main_window_test.cpp.
#include "app/current_document.h"

#include "app/main_documents.h"
#include "app/main_state.h"
#include "app/main_toolbar.h"
#include "app/tool_dialogs.h"
#include "core/document_messages.h"
#include "platform/window/window.h"
#include "services/app_info.h"
#include "shell/doc_functions.h"
#include "shell/view.h"
#include "storage/tables/table.h"

cFileName workFolderPath(const char* name) {
  cMainState& state = mainState();
  const cString& settingsFolder = state.settings.workFolder;
  const char* folder = settingsFolder.isBlank() ? qoApp()->workDir() : static_cast<const char*>(settingsFolder);
  cFileName path;
  path.fullWithDir(name, folder, nullptr);
  return path;
}

void setCurrentDocument(HWND document) {
  cMainState& state = mainState();
  state.currentDocument = document;
  // A document without a view has no menu of its own; a menu kept from the
  // document before would be stale.
  cView* view = document ? DocViewClass(document) : nullptr;
  state.viewMenu = view ? view->menuHandle() : nullptr;
}

cView* currentView() {
  HWND document = mainState().currentDocument;
  return document ? DocViewClass(document) : nullptr;
}

int currentViewType() {
  cView* view = currentView();
  return view ? view->viewType() : 0;
}

int queryCurrentClose() {
  HWND document = mainState().currentDocument;
  return document ? static_cast<int>(SendMessageA(document, DOC_QUERYCLOSE, 0, 0)) : 1;
}

void afterDocumentSwitch() {
  layoutMainWindow();
  HWND current = mainState().currentDocument;
  if (current) SetFocus(current);
  refreshMenusAndToolbar();
  // The open find and quick-select dialogs serve the document shown: left
  // bound to the one it replaced, they would search a window that is gone.
  syncFindDialog(current);
  syncQuickSelect(current);
}

void closeDocumentWindow(HWND document, bool withTable) {
  if (!document) return;
  cTable* table = withTable ? reinterpret_cast<cTable*>(SendMessageA(document, DOC_TABLE, 0, 0)) : nullptr;
  // A query's result table is its grid's own and goes with it.
  cView* view = DocViewClass(document);
  if (view && (view->viewType() == VIEW_QUERY || view->viewType() == VIEW_QUERY_PREVIEW)) table = nullptr;
  DestroyWindow(document);
  delete table;
}

void popDocument() {
  cMainState& state = mainState();
  if (state.documentStack.empty()) return;
  HWND closing = state.currentDocument;
  // What the closing document holds unsaved (a record being typed) is
  // settled first; a document that refuses stays.
  if (closing && !SendMessageA(closing, DOC_QUERYCLOSE, 0, 0)) return;
  HWND shown = state.documentStack.back();
  state.documentStack.pop_back();
  setCurrentDocument(shown);
  ShowWindow(shown, SW_SHOWNORMAL);
  afterDocumentSwitch();
  closeDocumentWindow(closing, true);
}

void layoutMainWindow() {
  cMainState& state = mainState();
  RECT client{};
  GetClientRect(state.mainWindow, &client);
  int width = client.right, height = client.bottom;
  int y = 1 + placeMainToolbar(1);
  int statusHeight = 0;
  if (state.statusBar) {
    RECT status{};
    GetClientRect(state.statusBar, &status);
    statusHeight = status.bottom;
  }
  if (state.currentDocument) {
    MoveWindow(state.currentDocument, 0, y, width, height - y - statusHeight, FALSE);
    InvalidateRect(state.currentDocument, nullptr, TRUE);
  }
  if (state.statusBar) MoveWindow(state.statusBar, 0, height - statusHeight, width, statusHeight, TRUE);
}

bool everyDocumentAgreesToClose() {
  cMainState& state = mainState();
  if (state.currentDocument && !SendMessageA(state.currentDocument, DOC_QUERYCLOSE, 0, 0)) return false;
  for (auto it = state.documentStack.rbegin(); it != state.documentStack.rend(); ++it)
    if (IsWindow(*it) && !SendMessageA(*it, DOC_QUERYCLOSE, 0, 0)) return false;
  return true;
}

void closeAllDocuments() {
  cMainState& state = mainState();
  HWND current = state.currentDocument;
  setCurrentDocument(nullptr);
  closeDocumentWindow(current, true);
  while (!state.documentStack.empty()) {
    HWND stacked = state.documentStack.back();
    state.documentStack.pop_back();
    if (IsWindow(stacked)) closeDocumentWindow(stacked, true);
  }
}
