// Exercised by tests/startup/installed_interfaces_test.cpp.
// Exercised by tests/startup/main_documents_test.cpp.
#include "tableview/grid_view_maker.h"

#include "tableview/table_view.h"

// Makes a grid view directly through createTableView, while requests for forms and reports and the
// copying of documents pass straight on to others_ with arguments and result unchanged. That
// pointer is used unchecked, so it must not be null then.
HWND cGridViewMakers::createGridView(HWND frame, int id, cOpen* request) {
  return createTableView(frame, id, request);
}

HWND cGridViewMakers::createFormView(HWND frame, int id, cOpen* request, cNewDesign* design) {
  return others_->createFormView(frame, id, request, design);
}

HWND cGridViewMakers::createReportView(HWND frame, int id, cOpen* request, cNewDesign* design) {
  return others_->createReportView(frame, id, request, design);
}

int cGridViewMakers::copyDocument(int kind, const char* source, const char* destination, const char* baseTable) {
  return others_->copyDocument(kind, source, destination, baseTable);
}
