// Icon and cursor resources: u16 width, u16 height, u16 hot spot x, u16 hot
// spot y, then width x height pixels, u32 0xAARRGGBB each, top row first.
// Exercised by tests/platform/resources_test.cpp.
#include "platform/window/icons.h"

#include <algorithm>
#include <memory>

#include "platform/handles/handle_table.h"
#include "platform/system/last_error.h"
#include "platform/system/resources.h"
#include "platform/window/window.h"

namespace {

// Turns icon and cursor resources into pictures that live as long as their handle, and draws them
// pixel by pixel. loadImage checks and decodes the bytes, then enters the picture in one static
// table which icons and cursors share; drawing, lookup and destruction all start from a handle in
// it. The handle table holds plain pointers while the owned list keeps the pictures alive, so the
// two must change together. Handles of system cursors are turned away before the table is asked.
struct IconTable {
  qoplat::HandleTable<qoplat::IconImage> table;
  std::vector<std::unique_ptr<qoplat::IconImage>> owned;
};

IconTable& icons() {
  static IconTable t;
  return t;
}

constexpr int kMaxSide = 256;

// Low byte first, whatever the host's order: the bytes 0x20 0x01 give 0x0120, which is 288.
unsigned u16(const unsigned char* p) { return p[0] | (p[1] << 8); }

uint32_t loadImage(HINSTANCE instance, LPCSTR type, LPCSTR name) {
  qoplat::ResourceBytes bytes;
  if (!qoplat::findResource(instance, type, name, &bytes)) return 0;
  // Fewer than eight bytes leave both sides 0, which the check below refuses, so a short header is
  // not read.
  int width = bytes.size >= 8 ? static_cast<int>(u16(bytes.data)) : 0;
  int height = bytes.size >= 8 ? static_cast<int>(u16(bytes.data + 2)) : 0;
  size_t pixels = static_cast<size_t>(width) * static_cast<size_t>(height);
  // The size must match exactly: a 32 x 32 picture takes 8 + 1024 * 4 = 4104 bytes. The limit on
  // the sides keeps a picture to 65536 pixels.
  if (!width || !height || width > kMaxSide || height > kMaxSide || bytes.size != 8 + pixels * 4) {
    SetLastError(ERROR_RESOURCE_DATA_NOT_FOUND);
    return 0;
  }
  auto image = std::make_unique<qoplat::IconImage>();
  image->width = width;
  image->height = height;
  image->hotspot = POINT{static_cast<LONG>(u16(bytes.data + 4)), static_cast<LONG>(u16(bytes.data + 6))};
  image->argb.resize(pixels);
  for (size_t i = 0; i < pixels; ++i) {
    const unsigned char* p = bytes.data + 8 + i * 4;
    // In memory a pixel is blue, green, red, alpha, the low byte first.
    image->argb[i] = static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
                     static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
  }
  IconTable& t = icons();
  uint32_t id = t.table.add(image.get());
  // Never the tag of the system's cursors (see systemCursorId).
  while (id && (id & 0xFFFF0000u) == 0xC0000000u) {
    // 0xC0001234 carries the tag and is given back; 0xC0010000 does not. The local pointer still
    // owns the picture, so adding it again loses nothing.
    t.table.remove(id);
    id = t.table.add(image.get());
  }
  if (!id) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return 0;
  }
  // Ownership moves last; the failure return above frees the picture by itself.
  t.owned.push_back(std::move(image));
  return id;
}

BOOL destroy(uint32_t id) {
  IconTable& t = icons();
  qoplat::IconImage* image = qoplat::systemCursorId(HCURSOR(id)) ? nullptr : t.table.get(id);
  if (!image) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  // The handle goes before the picture, so the table does not hold a pointer to freed memory.
  t.table.remove(id);
  for (auto it = t.owned.begin(); it != t.owned.end(); ++it)
    if (it->get() == image) {
      t.owned.erase(it);
      break;
    }
  return TRUE;
}

}  // namespace

namespace qoplat {

// The pointer is good until the handle is destroyed. Loading more pictures may move the owning
// pointers, but not the pictures.
const IconImage* iconImage(uint32_t handle) {
  if (systemCursorId(HCURSOR(handle))) return nullptr;
  return icons().table.get(handle);
}

HCURSOR loadResourceCursor(HINSTANCE instance, LPCSTR name) { return HCURSOR(loadImage(instance, RT_CURSOR, name)); }

}  // namespace qoplat

extern "C" {

HICON LoadIconA(HINSTANCE instance, LPCSTR name) {
  if (!instance) {
    SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return nullptr;
  }
  return HICON(loadImage(instance, RT_ICON, name));
}

// Both kinds share one table, so this also accepts a cursor's handle, and DestroyCursor an icon's.
BOOL DestroyIcon(HICON icon) { return destroy(static_cast<uint32_t>(icon)); }

BOOL DestroyCursor(HCURSOR cursor) { return destroy(static_cast<uint32_t>(cursor)); }

BOOL DrawIconEx(HDC dc, int x, int y, HICON icon, int width, int height, UINT, HBRUSH, UINT) {
  const qoplat::IconImage* image = qoplat::iconImage(static_cast<uint32_t>(icon));
  if (!image) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  if (width <= 0) width = image->width;
  if (height <= 0) height = image->height;
  // Each pixel drawn is the mean of the opaque pixels of the part of the
  // picture it covers, drawn where at least half that part is opaque.
  for (int row = 0; row < height; ++row)
    for (int col = 0; col < width; ++col) {
      // Shrinking 32 rows to 16, row 3 covers source rows 6 and 7. Enlarging to 64, row 4 would
      // run from 2 to 2 and cover nothing; the max makes it source row 2.
      const int top = row * image->height / height, bottom = std::max(top + 1, (row + 1) * image->height / height);
      const int left = col * image->width / width, right = std::max(left + 1, (col + 1) * image->width / width);
      unsigned red = 0, green = 0, blue = 0, opaque = 0, all = 0;
      for (int sy = top; sy < bottom; ++sy)
        for (int sx = left; sx < right; ++sx, ++all) {
          uint32_t p = image->argb[static_cast<size_t>(sy) * image->width + sx];
          // The skip still runs ++all, so a transparent pixel counts towards the whole but adds no
          // colour.
          if ((p >> 24) < 0x80) continue;
          red += (p >> 16) & 0xFF;
          green += (p >> 8) & 0xFF;
          blue += p & 0xFF;
          ++opaque;
        }
      // Two opaque pixels of four are enough, one is not. Dividing by the opaque count keeps
      // transparent pixels from darkening the edges.
      if (opaque * 2 >= all && opaque)
        SetPixelV(dc, x + col, y + row, RGB(red / opaque, green / opaque, blue / opaque));
    }
  return TRUE;
}

BOOL DrawIcon(HDC dc, int x, int y, HICON icon) {
  const qoplat::IconImage* image = qoplat::iconImage(static_cast<uint32_t>(icon));
  if (!image) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  for (int row = 0; row < image->height; ++row)
    for (int col = 0; col < image->width; ++col) {
      uint32_t p = image->argb[static_cast<size_t>(row) * image->width + col];
      // Alpha only decides whether a pixel is drawn, at 0x80 or above; nothing is blended with
      // what is there.
      if ((p >> 24) >= 0x80) SetPixelV(dc, x + col, y + row, RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF));
    }
  return TRUE;
}
}
