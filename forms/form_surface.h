// cFormSurface: the form's client area: items anchored to its size, the
// scroll bars and the wheel, split bars and items moved, and the painting
// of the items drawn without a control.
// Exercised by tests/forms/form_scrolling_test.cpp.
// Exercised by tests/forms/form_splitter_test.cpp.
#pragma once

#include <cstdint>

#include "platform/wintypes.h"

class cFormView;
class cUserItem;

class cFormSurface {
 public:
  explicit cFormSurface(cFormView& view) : view_(view) {}
  cFormSurface(const cFormSurface&) = delete;
  cFormSurface& operator=(const cFormSurface&) = delete;

  void onSize(int width, int height);
  void applyAnchors();
  void updateScrollBars();
  // `thumb`: where the thumb was dropped or is dragged (SB_THUMBPOSITION,
  // SB_THUMBTRACK); the bar itself stays where it was until it is set.
  void onVScroll(int request, int thumb = 0);
  void onHScroll(int request, int thumb = 0);
  void onWheel(int delta, bool horizontal);
  void scrollToX(int x);
  void scrollToY(int y);
  void scrollByX(int delta);
  void scrollByY(int delta);
  void scrollFocusIntoView();
  LRESULT onEraseBkgnd(HDC dc);
  void onPaint();
  int drawItems(HDC dc, const RECT& area);
  void onPaletteChanged(HWND changer);
  // A split bar moved to the new left (or top, for a horizontal bar) edge,
  // with the objects it names.
  void moveSplitter(cUserItem* bar, int position);
  // The item's new rectangle: its window moved and sized, or the old and
  // the new place repainted.
  void placeItem(cUserItem* item, const RECT& r);
  void invalidateItem(cUserItem* item);


 private:
  cFormView& view_;
};
