// Scoped selections into a device context: an object made for the
// drawing (or a given one) is selected on construction, and on destruction
// the previous object is selected back and the made one deleted.
// Exercised by tests/shell/drawing_test.cpp.
#pragma once

#include "platform/gdi/gdi.h"

class cSelectedObject {
 public:
  // Selects `object`; owned objects are deleted after they are deselected.
  cSelectedObject(HDC dc, HGDIOBJ object, bool owned) : dc(dc), object(object), owned(owned) {
    if (dc && object) previous = SelectObject(dc, object);
  }
  ~cSelectedObject() {
    if (dc && previous) SelectObject(dc, previous);
    if (owned && object) DeleteObject(object);
  }
  cSelectedObject(const cSelectedObject&) = delete;
  cSelectedObject& operator=(const cSelectedObject&) = delete;

  bool selected() const { return previous != nullptr; }

 private:
  HDC dc;
  HGDIOBJ object;
  bool owned;
  HGDIOBJ previous = nullptr;
};

// A pen of its own for the drawing.
class cDrawPen : public cSelectedObject {
 public:
  cDrawPen(HDC dc, int style, COLORREF color) : cSelectedObject(dc, CreatePen(style, 1, color), true) {}
};
