/*
 * Draws into an off-screen bitmap and reads the result back pixel by pixel. The bitmap stays
 * selected in the memory DC from construction to destruction, so drawing, black(), runs() and
 * writePng() see the same pixels. barcodeParams() puts that DC into the block, so the canvas must
 * outlive the block's use.
 */
#include "tests/barcode/barcode_canvas.h"

#include "platform/gdi/dc.h"
#include "platform/gdi/surface.h"
#include "platform/window/window.h"

namespace qotest {

BarcodeCanvas::BarcodeCanvas(int width, int height) : width_(width), height_(height) {
  HDC screen = GetDC(nullptr);
  dc_ = CreateCompatibleDC(screen);
  // Made from the screen DC: a new memory DC holds a monochrome bitmap, and one compatible with it
  // would be monochrome too.
  bitmap_ = CreateCompatibleBitmap(screen, width, height);
  ReleaseDC(nullptr, screen);
  old_ = SelectObject(dc_, bitmap_);
  PatBlt(dc_, 0, 0, width, height, WHITENESS);
}

BarcodeCanvas::~BarcodeCanvas() {
  // GDI can't delete a bitmap while it is selected.
  SelectObject(dc_, old_);
  DeleteObject(bitmap_);
  DeleteDC(dc_);
}

bool BarcodeCanvas::black(int x, int y) const { return GetPixel(dc_, x, y) == RGB(0, 0, 0); }

std::vector<int> BarcodeCanvas::runs(int y, int first, int last) const {
  std::vector<int> widths;
  int x = first;
  while (x < last && !black(x, y)) ++x;
  while (x < last) {
    bool colour = black(x, y);
    int start = x;
    while (x < last && black(x, y) == colour) ++x;
    widths.push_back(x - start);
  }
  if (!widths.empty() && widths.size() % 2 == 0) widths.pop_back();  // the white after the last bar
  return widths;
}

bool BarcodeCanvas::writePng(const std::string& path) const {
  qoplat::gdi::DcObj* d = qoplat::gdi::dcOf(dc_);
  return d && d->resolve() && d->surface->writePng(path.c_str(), d->surface->bounds());
}

BARCODEPARAMS barcodeParams(const BarcodeCanvas& canvas, int type, const char* text, int margin) {
  BARCODEPARAMS p{};
  p.hdc = canvas.dc();
  p.text = text;
  p.rect = RECT{0, 0, canvas.width(), canvas.height()};
  p.type = type;
  p.unit = 2;
  p.marginX = margin;
  p.marginY = margin;
  return p;
}

}  // namespace qotest
