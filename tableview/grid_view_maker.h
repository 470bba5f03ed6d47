// The grid side of the view makers: createView makes the grid of a table
// (or of a query's result) here; every other kind goes to the makers it
// was given.
#pragma once

#include "controls/view_makers.h"

class cGridViewMakers : public cViewMakers {
 public:
  explicit cGridViewMakers(cViewMakers* others) : others_(others) {}

  HWND createGridView(HWND frame, int id, cOpen* request) override;
  HWND createFormView(HWND frame, int id, cOpen* request, cNewDesign* design) override;
  HWND createReportView(HWND frame, int id, cOpen* request, cNewDesign* design) override;
  int copyDocument(int kind, const char* source, const char* destination, const char* baseTable) override;

 private:
  cViewMakers* others_;
};
