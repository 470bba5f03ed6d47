// cGridMouse: the mouse on the grid: cells clicked, columns and rows
// sized by their borders, push cells pressed, and the timers that scroll
// while a drag goes past the edge.
// Exercised by tests/tableview/grid_columns_test.cpp.
#pragma once

#include <cstdint>

#include "platform/wintypes.h"

class cTableView;

class cGridMouse {
 public:
  explicit cGridMouse(cTableView& view) : view_(view) {}
  cGridMouse(const cGridMouse&) = delete;
  cGridMouse& operator=(const cGridMouse&) = delete;

  void onLButtonDown(int x, int y, WPARAM keys);
  void onLButtonUp(int x, int y);
  void onLButtonDblclk(int x, int y);
  void onRButtonDown(int x, int y, WPARAM keys);
  void onMouseMove(int x, int y, WPARAM keys);
  void wm_timer(int id);

 private:
  int jump(int x, int y);
  int columnBorderAt(int x) const;
  long rowBorderAt(int y) const;
  bool isMouseOnPushFld(int x, int y);
  void xorLine(int x0, int y0, int x1, int y1);
  void startTimer(int id);
  void stopTimers(int first, int second);

  cTableView& view_;
  // A column or row border dragged, and a push cell held down.
  int colSizeDrag = 0;
  int sizeFid = 0;
  int sizeX0 = 0;
  int sizeX = 0;
  int rowSizeDrag = 0;
  long sizeRow = 0;
  int sizeY0 = 0;
  int sizeY = 0;
  int pushDown = 0;
  int pushX = 0;
  int pushY = 0;
};
