// A table opened alone in a new document frame, shown in the grid view as
// the main window shows a table document.
#pragma once

#include "controls/frame.h"
#include "controls/open_request.h"
#include "controls/typed_edit.h"
#include "controls/view_creation.h"
#include "shell/doc_functions.h"
#include "storage/tables/table.h"
#include "tableview/table_view.h"

namespace qotest {

// The frame of the table's grid, child of parent, sized 520 x 300; null
// with the reason in the error state. The layout text may be empty.
inline HWND openGridFrame(HWND parent, cTable& table, const char* path, const char* columns = "") {
  cOpen request;
  request.kind = DOCKIND_TABLE;
  request.parent = parent;
  request.name = path;
  request.table = &table;
  request.columns = columns;
  HWND frame = createView(&request);
  if (frame) MoveWindow(frame, 0, 0, 520, 300, TRUE);
  return frame;
}

inline cTableView* gridOfFrame(HWND frame) {
  return frame ? dynamic_cast<cTableView*>(DocViewClass(frameGet(frame)->dataControl())) : nullptr;
}

// The pixels of the grid under its collapsed cell editor that are not the
// colour given (the block cursor's, which the editor is to show).
template <class Driver>
int pixelsUnderEditorNot(Driver& ui, cTableView* grid, COLORREF colour) {
  RECT placed{};
  GetWindowRect(grid->cellEdit.cellEditor()->wnd(), &placed);
  POINT at{placed.left, placed.top};
  ScreenToClient(grid->wnd(), &at);
  int other = 0;
  for (int y = at.y; y < at.y + placed.bottom - placed.top; ++y)
    for (int x = at.x; x < at.x + placed.right - placed.left; ++x) other += ui.pixel(grid->wnd(), x, y) != colour;
  return other;
}

// The pixels of a rectangle of the grid in black (the text drawn there).
template <class Driver>
int inkIn(Driver& ui, HWND window, const RECT& area) {
  int ink = 0;
  for (int y = area.top; y < area.bottom; ++y)
    for (int x = area.left; x < area.right; ++x) ink += ui.pixel(window, x, y) == RGB(0, 0, 0);
  return ink;
}

}  // namespace qotest
