// A memory bitmap with a font selected, to draw text on and look at.
#pragma once

#include <cstring>

#include "platform/window/window.h"

namespace qotest {

struct TextCanvas {
  HDC dc;
  HBITMAP bitmap;
  HGDIOBJ oldBitmap, oldFont;
  HFONT font;
  TextCanvas(int w, int h, const char* face = "굴림", int height = -12) {
    dc = CreateCompatibleDC(nullptr);
    bitmap = CreateBitmap(w, h, 1, 32, nullptr);
    oldBitmap = SelectObject(dc, bitmap);
    // Starts the bitmap all white, the colour that inked takes as empty.
    PatBlt(dc, 0, 0, w, h, WHITENESS);
    LOGFONTA lf{};
    lf.lfHeight = height;
    lf.lfWeight = FW_NORMAL;
    lf.lfCharSet = HANGUL_CHARSET;
    // The face must fit lfFaceName, 32 bytes with its terminator.
    std::strcpy(lf.lfFaceName, face);
    font = CreateFontIndirectA(&lf);
    oldFont = SelectObject(dc, font);
  }
  ~TextCanvas() {
    // GDI objects must not be deleted while selected into a DC, so the old ones go back first.
    SelectObject(dc, oldFont);
    SelectObject(dc, oldBitmap);
    DeleteObject(font);
    DeleteObject(bitmap);
    DeleteDC(dc);
  }
  // Counts every pixel that is not pure white, coloured backgrounds included; the right and bottom
  // edges are exclusive.
  int inked(RECT r) const {
    int n = 0;
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x) n += GetPixel(dc, x, y) != RGB(255, 255, 255);
    return n;
  }
  // True when both canvases hold the same pixels.
  bool samePixels(const TextCanvas& other, int w, int h) const {
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        if (GetPixel(dc, x, y) != GetPixel(other.dc, x, y)) return false;
    return true;
  }
};


}  // namespace qotest
