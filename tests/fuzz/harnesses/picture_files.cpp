// Picture files as the image file loader meets them: the input written
// under the extension of each reader (GIF, PCX and TGA of our own; JPEG
// and TIFF through the codec libraries) and loaded; a picture that comes
// out is drawn fitted and at its own size.
#include <string>

#include "core/image.h"
#include "platform/gdi/gdi.h"
#include "tests/fuzz/harnesses/harnesses.h"
#include "tests/fuzz/support/fuzz_support.h"

namespace {

// Pictures beyond this many pixels are only read: drawing them says
// nothing new and costs the fuzzer its speed.
constexpr long long kDrawnFilePixels = 1 << 20;

int loadPictureFile(const char* name, const uint8_t* data, size_t size) {
  fuzz::resetProcess();
  std::string path = fuzz::pathOf(name);
  if (!fuzz::writeFile(path, fuzz::Part{data, size})) return 0;
  cImage image(path.c_str(), nullptr);
  long long pixels = static_cast<long long>(image.width()) * image.height();
  if (image.isEmpty() || pixels > kDrawnFilePixels) return 0;
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP target = CreateCompatibleBitmap(dc, 16, 16);
  HGDIOBJ old = SelectObject(dc, target);
  RECT whole{0, 0, 16, 16};
  image.show(dc, &whole, 100, 0, 0);
  image.show(dc, &whole, 0, 1, 0);
  SelectObject(dc, old);
  DeleteObject(target);
  DeleteDC(dc);
  return 0;
}

}  // namespace

int fuzzGifFile(const uint8_t* data, size_t size) { return loadPictureFile("P.GIF", data, size); }
int fuzzPcxFile(const uint8_t* data, size_t size) { return loadPictureFile("P.PCX", data, size); }
int fuzzTgaFile(const uint8_t* data, size_t size) { return loadPictureFile("P.TGA", data, size); }
int fuzzJpegFile(const uint8_t* data, size_t size) { return loadPictureFile("P.JPG", data, size); }
int fuzzTiffFile(const uint8_t* data, size_t size) { return loadPictureFile("P.TIF", data, size); }
