// Exercised by tests/controls/view_creation_test.cpp.
#include "controls/view_makers.h"

#include "core/error_state.h"
#include "core/files.h"
#include "core/messages.h"

namespace {

// Stands in while nothing is installed, so viewMakers() can return a reference in every case.
cViewMakers nullMakers;
cViewMakers* installed = nullptr;

}  // namespace

HWND cViewMakers::createGridView(HWND, int, cOpen*) {
  qoErrorSetMsg(kMsgFrameNoView);
  return nullptr;
}

HWND cViewMakers::createFormView(HWND, int, cOpen*, cNewDesign*) {
  qoErrorSetMsg(kMsgFrameNoView);
  return nullptr;
}

HWND cViewMakers::createReportView(HWND, int, cOpen*, cNewDesign*) {
  qoErrorSetMsg(kMsgFrameNoView);
  return nullptr;
}

// Kind and base table are ignored here. qoCopyFileOver takes the destination first, the reverse of
// this method's order.
int cViewMakers::copyDocument(int, const char* source, const char* destination, const char*) {
  return qoCopyFileOver(destination, source);
}

cViewMakers& viewMakers() { return installed ? *installed : nullMakers; }

// The makers are not owned or freed here. Passing the returned pointer back later restores the
// earlier state, null included.
cViewMakers* installViewMakers(cViewMakers* makers) {
  cViewMakers* before = installed;
  installed = makers;
  return before;
}
