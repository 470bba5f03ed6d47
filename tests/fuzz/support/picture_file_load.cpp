// Loads an input as a picture file of the named kind and draws what comes
// out: the picture-file harnesses share it.
#include "tests/fuzz/support/picture_file_load.h"

#include <string>

#include "core/image.h"
#include "platform/gdi/gdi.h"
#include "tests/fuzz/support/fuzz_support.h"

namespace fuzz {

namespace {

// Pictures beyond this many pixels are only read: drawing them says
// nothing new and costs the fuzzer its speed.
constexpr long long kDrawnFilePixels = 1 << 20;

}  // namespace

int loadPictureFile(const char* name, const uint8_t* data, size_t size) {
  resetProcess();
  std::string path = pathOf(name);
  if (!writeFile(path, Part{data, size})) return 0;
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

}  // namespace fuzz
