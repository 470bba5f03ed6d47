// A white memory bitmap to draw barcodes into, read back as bar widths or
// written as a PNG and decoded by a real reader (zbarimg).
#pragma once

#include <string>
#include <vector>

#include "plugins/barcode/draw_barcode.h"
#include "tests/barcode/zbar_reader.h"

namespace qotest {

class BarcodeCanvas {
 public:
  BarcodeCanvas(int width, int height);
  ~BarcodeCanvas();
  BarcodeCanvas(const BarcodeCanvas&) = delete;
  BarcodeCanvas& operator=(const BarcodeCanvas&) = delete;

  HDC dc() const { return dc_; }
  int width() const { return width_; }
  int height() const { return height_; }
  bool black(int x, int y) const;
  // Runs of equal colour along row y from x = first to last (exclusive),
  // starting with the first black pixel: bar, space, bar...
  std::vector<int> runs(int y, int first, int last) const;
  bool writePng(const std::string& path) const;

 private:
  int width_, height_;
  HDC dc_;
  HBITMAP bitmap_;
  HGDIOBJ old_;
};

// A block for the whole canvas with the given margins; unit 2.
BARCODEPARAMS barcodeParams(const BarcodeCanvas& canvas, int type, const char* text, int margin = 0);

}  // namespace qotest
