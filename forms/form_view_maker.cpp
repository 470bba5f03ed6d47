// Exercised by tests/forms/report_view_test.cpp.
#include "forms/form_view_maker.h"

#include "controls/open_request.h"
#include "forms/form_file.h"
#include "forms/form_view.h"
#include "forms/report_layout_file.h"
#include "forms/report_view.h"

// A null others_ is replaced by a plain cViewMakers shared by all instances, so the callers here
// need no null check.
cViewMakers& cFormViewMakers::others() {
  static cViewMakers none;
  return others_ ? *others_ : none;
}

HWND cFormViewMakers::createGridView(HWND frame, int id, cOpen* request) {
  return others().createGridView(frame, id, request);
}

// The leading :: picks the free function; without it the method would call itself without end.
HWND cFormViewMakers::createFormView(HWND frame, int id, cOpen* request, cNewDesign* design) {
  return ::createFormView(frame, id, request, design);
}

HWND cFormViewMakers::createReportView(HWND frame, int id, cOpen* request, cNewDesign* design) {
  return ::createReportView(frame, id, request, design);
}

int cFormViewMakers::copyDocument(int kind, const char* source, const char* destination, const char* baseTable) {
  if (kind == DOCKIND_FORM)
    return formCopyDocument(source, destination, baseTable);
  if (kind == DOCKIND_REPORT) return reportCopyDocument(source, destination, baseTable);
  return others().copyDocument(kind, source, destination, baseTable);
}

// Built on the first call and with no other makers, so grid requests to this set end at the null
// object.
cFormViewMakers& formViewMakers() {
  static cFormViewMakers makers;
  return makers;
}
