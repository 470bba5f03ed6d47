// cView: the base of every document view (form, grid, report, rich text).
// A view's window answers DOC_VIEWCLASS with its cView. For now it offers
// what the Doc functions ask of a view: its record count and a variable
// list for conditions; the rest of the view (record status, table, menus,
// printing) comes with the views themselves.
#pragma once

#include "shell/wnd.h"

class cVarList;

class cView : public cWnd {
 public:
  cView() = default;
  ~cView() override = default;

  // A new list of the view's variables, which the caller frees; null when
  // the view has none.
  virtual cVarList* varList() const { return nullptr; }
  // The number of records in the view's current order; 0 without a table.
  virtual long entries() const { return 0; }
};
