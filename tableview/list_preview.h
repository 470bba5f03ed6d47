// cListPreview: the grid's list preview: one page of the list in the layout
// window ("qoLISTPREVIEW"), whole or at actual size, its guide lines dragged
// and its menu used to change the print format.
#pragma once

#include <cstdint>

#include "platform/wintypes.h"

class cTableView;

class cListPreview {
 public:
  explicit cListPreview(cTableView& view) : view_(view) {}
  cListPreview(const cListPreview&) = delete;
  cListPreview& operator=(const cListPreview&) = delete;

  int previewWhole() const { return wholePage; }
  HWND layoutWnd() const { return layoutWindow; }
  int guidesShown() const { return layoutGuides; }
  int previewScrollX() const { return previewX; }
  int previewScrollY() const { return previewY; }
  LRESULT ListPreviewProc(UINT message, WPARAM wParam, LPARAM lParam);
  int exitPrintview();
  void previewKey(int key);
  void placeLayoutWindow();
  void paintLayout(HDC dc);
  // The guide line or area under a point of the layout window: its code,
  // or -1.
  int layoutHitTest(int x, int y) const;
  void layoutMouseMove(int x, int y);
  void layoutButtonDown(int x, int y);
  void layoutButtonUp(int x, int y);
  void applyLayoutDrag(int code, int x, int y);
  void layoutContextMenu(int code, int screenX, int screenY);
  void layoutCommand(int id);
  void toggleGuides();
  // Changes of the format from the layout's menu; 1 when it changed.
  int pvSetText(int part);
  int pvSetDefFont(int part, int level);
  int pvSetSubTitlePos(int position);
  int pvSetBkColor(int part, int level);
  int pvSetBkColor2(COLORREF* colour);
  int pvSetFldFont(int column);
  int pvSetFldBkColor(int column);
  int pvSetFldAlign(int column, int alignment);
  int pvSetFlds();
  // The list preview's entry and exit through the document messages.
  LRESULT previewEnter();
  LRESULT previewLeave();
  LRESULT previewInit();
  LRESULT otherPrintFormat();
  void previewMovePage(long page);
  void previewScrollTo(int bar, int position);
  void previewChanged(int pagesBefore);
  void layoutRepaint();
  void layoutXorLine(int code, int position);

  int32_t wholePage = 1;
  HWND layoutWindow = nullptr;
  int32_t previewX = 0;
  int32_t previewY = 0;
  // The layout window's drag: the code of the line dragged (-1: none) and
  // where its inverted line was drawn; the guide lines shown or not.
  int32_t layoutDragCode = -1;
  int32_t layoutDragPos = 0;
  int32_t layoutGuides = 1;

 private:
  cTableView& view_;
};
