// cGridMoves: the current record and column moved by the keys and the
// scroll bars: row by row and page by page, across the columns, the top
// row and the bars kept in step.
// Exercised by tests/tableview/grid_keys_test.cpp.
#pragma once

#include <cstdint>

#include "platform/wintypes.h"

class cTableView;

class cGridMoves {
 public:
  explicit cGridMoves(cTableView& view) : view_(view) {}
  cGridMoves(const cGridMoves&) = delete;
  cGridMoves& operator=(const cGridMoves&) = delete;

  // Moving.
  int setCurrentRno(long r);
  int move_CurFid(int column);
  void goto_Cursor();
  int set_TopRno(long t);
  void show_vscroll();
  void refreshHScroll();
  void bringColumnIntoView();
  int findFidShowNew(int column) const;
  // Keys, mouse and scrolling.
  void onKeyDown(int key);
  void moveUp(int* atEdge);
  void wm_vscroll(int code, int position);
  void wm_hscroll(int code, int position);

 private:
  void setrange_vscroll(int redraw);
  bool onCtrlKey(int key);
  bool onPlainKey(int key);
  void moveDown(int* atEdge);
  void moveTop();
  void moveBottom();
  void pageUp();
  void pageDown();
  int pageStep() const;
  void toHome();
  void toEnd();
  void toPrev();
  void toNext();
  void toLeft();
  void toRight();
  void scrollPageUp();
  void scrollPageDown();
  void pageLeft();
  void pageRight();
  void sendToMaster(int key);

  cTableView& view_;
};
