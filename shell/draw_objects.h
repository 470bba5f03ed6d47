// Solid pens and brushes by colour, made on their first use and kept until
// their holder goes, with the drawing that uses them: lines, fills and the
// push-button face. The exported drawing functions hold a set for one call
// (made and deleted inside it); a painter that draws the same few colours
// on every paint holds one for as long as its window stands, instead of
// making and deleting a pen or a brush for every line and fill.
// Exercised by tests/shell/drawing_test.cpp.
#pragma once

#include "platform/gdi/gdi.h"

class cDrawObjects {
 public:
  cDrawObjects() = default;
  ~cDrawObjects();
  cDrawObjects(const cDrawObjects&) = delete;
  cDrawObjects& operator=(const cDrawObjects&) = delete;

  // A one-pixel solid pen and a solid brush of the colour.
  HPEN pen(COLORREF color);
  HBRUSH brush(COLORREF color);

  // The drawing of qoLine, qoFillRect and qoButton (shell/drawing.h) with
  // the objects held here.
  void polyline(HDC dc, COLORREF color, const POINT* points, int count);
  void line(HDC dc, int x1, int y1, int x2, int y2, COLORREF color);
  void fill(HDC dc, int left, int top, int right, int bottom, COLORREF color);
  void button(HDC dc, int left, int top, int right, int bottom, const char* text);

 private:
  // A handful of colours at most; the oldest goes for a new one.
  static constexpr int kKept = 8;
  struct Kept {
    COLORREF color = 0;
    HGDIOBJ object = nullptr;
  };
  HGDIOBJ kept(Kept (&list)[kKept], int& next, COLORREF color, bool pen);

  Kept pens_[kKept];
  Kept brushes_[kKept];
  int nextPen_ = 0;
  int nextBrush_ = 0;
};
