// Bitmaps from a module's resources: the resource is a packed DIB (header,
// colour table, rows), made into a device-dependent bitmap of the screen.
// Exercised by tests/platform/resources_test.cpp.
#include <cstring>

#include "platform/gdi/dc.h"
#include "platform/gdi/dib.h"
#include "platform/system/last_error.h"
#include "platform/system/resources.h"

namespace {

// Counts the bytes between the header and the pixel rows. A non-zero biClrUsed wins over the
// depth; otherwise a 4-bit image gets 16 entries, so 64 bytes, and depths above 8 get none.
// BI_BITFIELDS adds three 4-byte masks, 12 bytes.
size_t colourTableBytes(const BITMAPINFOHEADER& h) {
  size_t colours = h.biClrUsed ? h.biClrUsed : (h.biBitCount <= 8 ? (1u << h.biBitCount) : 0);
  if (h.biCompression == BI_BITFIELDS) colours += 3;
  return colours * 4;
}

}  // namespace

extern "C" {

HBITMAP LoadBitmapA(HINSTANCE instance, LPCSTR name) {
  qoplat::ResourceBytes bytes;
  if (!qoplat::findResource(instance, RT_BITMAP, name, &bytes)) return nullptr;
  BITMAPINFOHEADER h{};
  if (bytes.size >= sizeof h) std::memcpy(&h, bytes.data, sizeof h);
  size_t head = h.biSize + colourTableBytes(h);
  qoplat::gdi::DibFormat f;
  const auto* info = reinterpret_cast<const BITMAPINFO*>(bytes.data);
  // The order matters: the size tests come before readDibFormat reads through info, and head is
  // known to fit before it is subtracted, as the unsigned difference would otherwise wrap to a
  // huge number.
  if (bytes.size < sizeof h || h.biSize < sizeof h || h.biClrUsed > 256 || head > bytes.size ||
      !qoplat::gdi::readDibFormat(info, DIB_RGB_COLORS, nullptr, &f) ||
      (f.compression == BI_RGB && qoplat::gdi::dibImageSize(f) > bytes.size - head)) {
    SetLastError(ERROR_RESOURCE_DATA_NOT_FOUND);
    return nullptr;
  }
  HDC screen = qoplat::gdi::createScreenDc();
  HBITMAP bitmap = CreateDIBitmap(screen, &h, CBM_INIT, bytes.data + head, info, DIB_RGB_COLORS);
  qoplat::gdi::releaseWindowDc(screen);
  return bitmap;
}
}
