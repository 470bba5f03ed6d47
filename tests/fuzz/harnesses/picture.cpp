// A picture as the run time meets one: the input taken as a packed bitmap
// (a blob value, the clipboard, a form's picture) and as a BMP, DIB and
// PNG file, and read by the BMP file object; each picture that is taken is
// drawn, fitted and made into a screen bitmap, which reads every row its
// header names.
#include <string>

#include "core/bmp_file.h"
#include "core/image.h"
#include "core/memory.h"
#include "platform/gdi/gdi.h"
#include "tests/fuzz/harnesses/harnesses.h"
#include "tests/fuzz/support/fuzz_support.h"

namespace {

// Pictures beyond this many pixels are only read: drawing them says
// nothing new and costs the fuzzer its speed.
constexpr long long kDrawnPixels = 1 << 20;

void usePicture(cImage& image) {
  if (image.isEmpty()) return;
  long long pixels = static_cast<long long>(image.width()) * image.height();
  if (pixels <= 0 || pixels > kDrawnPixels) return;
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP target = CreateCompatibleBitmap(dc, 24, 24);
  HGDIOBJ old = SelectObject(dc, target);
  RECT whole{0, 0, 24, 24};
  image.show(dc, &whole, 100, 0, 0);
  image.show(dc, &whole, 0, 1, 0);
  if (HBITMAP copy = image.createBitmap()) DeleteObject(copy);
  SelectObject(dc, old);
  DeleteObject(target);
  DeleteDC(dc);
  cImage small(image);
  small.scale(7, 5, 0);
}

}  // namespace

int fuzzPicture(const uint8_t* data, size_t size) {
  fuzz::resetProcess();
  cImage packed;
  if (packed.setCopy(data, static_cast<int32_t>(size))) usePicture(packed);
  for (const char* name : {"P.BMP", "P.DIB", "P.PNG"}) {
    std::string path = fuzz::pathOf(name);
    if (!fuzz::writeFile(path, fuzz::Part{data, size})) return 0;
    cImage file(path.c_str(), nullptr);
    usePicture(file);
  }
  // The BMP file object's own reading.
  cBmpFile* bmp = bmpFileInit();
  qo_free(bmpFileRead(bmp, fuzz::pathOf("P.BMP").c_str()));
  bmpFileDone(bmp);
  return 0;
}
