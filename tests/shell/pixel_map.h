// A small memory canvas for drawing tests, read back as rows of letters:
// each colour of a legend becomes its letter, any other colour '?'.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/window/paint.h"

namespace qotest {

class PixelCanvas {
 public:
  PixelCanvas(int width, int height, COLORREF background = RGB(0, 0, 255)) : w(width), h(height) {
    HDC screen = GetDC(nullptr);
    dc = CreateCompatibleDC(screen);
    bitmap = CreateCompatibleBitmap(screen, w, h);
    ReleaseDC(nullptr, screen);
    old = SelectObject(dc, bitmap);
    HBRUSH brush = CreateSolidBrush(background);
    RECT all{0, 0, w, h};
    FillRect(dc, &all, brush);
    DeleteObject(brush);
  }
  ~PixelCanvas() {
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
  }
  PixelCanvas(const PixelCanvas&) = delete;
  PixelCanvas& operator=(const PixelCanvas&) = delete;

  // Rows of letters; the background of the constructor is '.'.
  std::vector<std::string> rows(const std::map<COLORREF, char>& legend, COLORREF background = RGB(0, 0, 255)) const {
    std::vector<std::string> out;
    for (int y = 0; y < h; ++y) {
      std::string row;
      for (int x = 0; x < w; ++x) {
        COLORREF c = GetPixel(dc, x, y);
        auto it = legend.find(c);
        row += it != legend.end() ? it->second : c == background ? '.' : '?';
      }
      out.push_back(row);
    }
    return out;
  }
  // The rows of y that hold any pixel other than the background.
  std::vector<int> inkedRows(COLORREF background = RGB(0, 0, 255)) const {
    std::vector<int> out;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        if (GetPixel(dc, x, y) != background) {
          out.push_back(y);
          break;
        }
    return out;
  }

  HDC dc;
  HBITMAP bitmap;

 private:
  int w, h;
  HGDIOBJ old;
};

}  // namespace qotest
