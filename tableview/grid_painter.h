// cGridPainter: the grid drawn: the header row, the rows with their record
// selectors, the block cursor on the current cell, the places of cells and
// rows, and the grid's picture for a form that prints it.
// Exercised by tests/tableview/table_view_test.cpp.
#pragma once

#include <cstdint>

#include "platform/wintypes.h"
#include "shell/draw_objects.h"

class cTableView;

class cGridPainter {
 public:
  explicit cGridPainter(cTableView& view) : view_(view) {}
  ~cGridPainter();
  cGridPainter(const cGridPainter&) = delete;
  cGridPainter& operator=(const cGridPainter&) = delete;

  // Painting.
  void onPaint();
  void cellRect(RECT* out, int column, long record) const;
  void editRect(RECT* out, int column, long record) const;
  int rowTop(long record) const;
  long recordAt(int y) const;
  int columnAt(int x) const;
  void invalidateRows();
  void invalidateFromCurrentRow();
  void invalidateCurrentRow();
  // The current row's selector and cells, not the workspace beside them
  // (a record written changes nothing there).
  void invalidateCurrentRowCells();
  // The current row's selector and the cells whose fields differ between
  // `before` and the record buffer (the whole row's cells when the record
  // was deleted or undeleted, which greys or blackens all its text).
  void invalidateChangedCells(const char* before);
  void move_block();
  // The grid's picture drawn into another device context inside the
  // rectangle, for printing and previewing a form that holds the grid.
  void draw_image(HDC dc, const RECT* area);
  void repaintRecordSelector(long record);
  // The record's selector left to the next paint of the grid.
  void invalidateRecordSelector(long record);
  void show_block();
  void hide_block();
  int clientHeight() const;
  int clientWidth() const;
  // The last pixel column of the shown fields; the workspace lies beyond.
  int columnsRight() const;

  // The cell the block cursor is drawn on; -1 while none is.
  long blockRecord = -1;
  int blockColumn = -1;
  // Whether the block cursor was last drawn on the current cell.
  bool markOnCurrentCell() const;

 private:
  // Painting parts.
  int drawHeader(HDC dc, HFONT grid, int rows, const RECT& update);
  // The bold face of the grid's font the header is written in, kept with
  // the grid and made again only for another font.
  HFONT headerFont(HFONT grid);
  int draw_list(HDC dc, int rows, int right, const RECT& update);
  void disp_line(HDC dc, const char* buffer, long record, const RECT& update);
  int disp_fld(HDC dc, long record, int column, const char* buffer, const RECT& rect, int plain, int erase);
  void draw_RecordSelector(HDC dc, long record, uint8_t flagByte, const RECT& rect);
  int pictureHeader(HDC dc, int rows, int width, int height);
  int rowsToDraw(int height) const;
  bool selectorInSight(long record, RECT* rect) const;
  void invalidateCurrentRowTo(int right);
  // Whether a paint of the grid is due over the whole rectangle.
  bool paintDueOver(const RECT& rect) const;
  // Whether the paint of `area` ends with the block cursor drawn anew
  // (show_block) over the current cell.
  bool markFollowsPaint(const RECT& area) const;

  cTableView& view_;
  // The pens, brushes and bold font every paint draws with, kept with the
  // grid's window instead of made and deleted for each line and fill.
  cDrawObjects drawn_;
  HFONT bold_;
  HFONT boldOf_;
  int hidingBlock = 0;  // a paint while the mark is taken down leaves it to the taker
  bool cellLeftToMark = false;  // the paint under way leaves the current cell to the mark
};
