// cGridSelection: the grid's marked columns and rows: marked by mouse and
// keys, shown inverted, and what is done to them (columns hidden, shown and
// moved, rows checked, inserted, deleted and undeleted).
// Exercised by tests/tableview/grid_columns_test.cpp.
#pragma once

#include <algorithm>
#include <cstdint>

#include "core/cstring.h"
#include "platform/wintypes.h"

class cTableView;

class cGridSelection {
 public:
  explicit cGridSelection(cTableView& view) : view_(view) {}
  cGridSelection(const cGridSelection&) = delete;
  cGridSelection& operator=(const cGridSelection&) = delete;

  // A range of records; how many changed (0 on refusal or failure).
  long deleteRow2(long first, long last, int deleteFlag);
  // Column and row selections, and the columns' showing and order.
  int isRecSelected() const { return rnoSelA >= 0 && rnoSelB >= 0; }
  long recSelFirst() const { return std::min(rnoSelA, rnoSelB); }
  long recSelLast() const { return std::max(rnoSelA, rnoSelB); }
  int isFldSelected() const { return fidSel; }
  int fldSelFirst() const { return std::min(fidSelA, fidSelB); }
  int fldSelLast() const { return std::max(fidSelA, fidSelB); }
  void freeRecSelected();
  void freeFldSelected();
  void modi_RecSel(long record);
  void modi_FidSel(int column);
  int checkRow();
  int checkAll();
  void checkAllToggle();
  int hideColumns();
  int hide_fids(int first, int last);
  int show_prevfid(int column);
  int showColumns();
  void insertRow();
  // Moves the selected columns to stand before column `to`.
  int moveSelectedColumns(int to);
  // Shows only the listed fields: pairs of field number and width in
  // characters, ended by a negative number.
  int ShowFldSet(const int* pairs);
  // The grid's columns as layout text (the form of a sub-table object's
  // layout and of the open request's columns).
  void fidString(cString& out) const;
  // Selections and menus.
  void select_fid(int x, bool shift);
  void select_rec(int y, bool shift);
  void key_fid_select();
  void key_rec_select();
  void modi_FidSel_left();
  void modi_FidSel_right();
  void modi_RecSel_up();
  void modi_RecSel_down();
  void invertColumns(int first, int last, HDC paintDc = nullptr);
  void invertRows(long first, long last, HDC paintDc = nullptr);
  bool onFieldSelectionKey(int key);
  void freeSelections();
  void reportRefused(long refused, int deleteFlag);

  // The marked columns (fidSel set) and rows: from the anchor (A) to the
  // end the mouse or the keys moved to (B); the rows' are -1 while none
  // are marked.
  int fidSel = 0;
  int fidSelA = -1;
  int fidSelB = -1;
  long rnoSelA = -1;
  long rnoSelB = -1;
  // A drag under way from a header cell (marking columns, or moving the
  // marked ones) or from a record selector (marking rows).
  int fidSelDrag = 0;
  int fidMoveDrag = 0;
  int rnoSelDrag = 0;

 private:
  cTableView& view_;
};
