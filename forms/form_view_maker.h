// The form side of the view makers: createView makes a form or report
// document's view here, and such a document is copied (for the frame's
// temporary copy and for saving it back) through its file. Grids are left to the
// makers there were before.
#pragma once

#include "controls/view_makers.h"

class cFormViewMakers : public cViewMakers {
 public:
  // The makers asked for every other kind; null: the null object.
  explicit cFormViewMakers(cViewMakers* others = nullptr) : others_(others) {}

  HWND createGridView(HWND frame, int id, cOpen* request) override;
  HWND createFormView(HWND frame, int id, cOpen* request, cNewDesign* design) override;
  HWND createReportView(HWND frame, int id, cOpen* request, cNewDesign* design) override;
  int copyDocument(int kind, const char* source, const char* destination, const char* baseTable) override;

 private:
  cViewMakers& others();

  cViewMakers* others_;
};

// The library's one set.
cFormViewMakers& formViewMakers();
