// Cursors on the display: the system cursors as the X cursor font's
// shapes, a module's own cursors from their pictures (two colours, the
// transparent part masked out).
//
// Until the program first waits for the person the system cursors are the
// font's own shapes, made without the cursor theme library (its wait
// cursor alone cost the first window 7 to 16 ms); then they are made again
// from the desktop's theme, as the rest of the desktop shows them.
// Exercised by tests/platform/x11_cursor_test.cpp.
#include <X11/cursorfont.h>

#include "platform/window/caret.h"
#include "platform/window/icons.h"
#include "platform/x11/x11_backend.h"
#include "platform/x11/x11_plain_requests.h"

namespace qoplat::x11 {
namespace {

unsigned fontShape(unsigned idc) {
  switch (idc) {
    case 32513: return XC_xterm;
    case 32514: return XC_watch;
    case 32515: return XC_crosshair;
    case 32516: return XC_center_ptr;
    case 32642: return XC_bottom_right_corner;
    case 32643: return XC_bottom_left_corner;
    case 32644: return XC_sb_h_double_arrow;
    case 32645: return XC_sb_v_double_arrow;
    case 32646: return XC_fleur;
    case 32648: return XC_pirate;
    case 32649: return XC_hand2;
    case 32650: return XC_watch;
    case 32651: return XC_question_arrow;
    default: return XC_left_ptr;
  }
}

bool isSystemCursor(uint32_t id) {
  const IconImage* image = iconImage(id);
  return !image || image->width <= 0 || image->height <= 0;
}

// On a dense screen the picture is drawn `scale` times as large, as our
// windows are.
Cursor pictureCursor(Display* display, const IconImage& image, int scale) {
  int w = image.width * scale, h = image.height * scale, bytesPerRow = (w + 7) / 8;
  std::vector<char> shape(static_cast<size_t>(bytesPerRow) * h), mask(shape.size());
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint32_t p = image.argb[static_cast<size_t>(y / scale) * image.width + x / scale];
      if ((p >> 24) < 128) continue;
      char bit = static_cast<char>(1 << (x % 8));
      mask[static_cast<size_t>(y) * bytesPerRow + x / 8] |= bit;
      unsigned light = ((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF);
      if (light < 384) shape[static_cast<size_t>(y) * bytesPerRow + x / 8] |= bit;  // dark: foreground
    }
  ::Window root = DefaultRootWindow(display);
  Pixmap source = XCreateBitmapFromData(display, root, shape.data(), static_cast<unsigned>(w), static_cast<unsigned>(h));
  Pixmap maskMap = XCreateBitmapFromData(display, root, mask.data(), static_cast<unsigned>(w), static_cast<unsigned>(h));
  XColor black{}, white{};
  white.red = white.green = white.blue = 0xFFFF;
  Cursor cursor = XCreatePixmapCursor(display, source, maskMap, &black, &white,
                                      static_cast<unsigned>(image.hotspot.x * scale),
                                      static_cast<unsigned>(image.hotspot.y * scale));
  XFreePixmap(display, source);
  XFreePixmap(display, maskMap);
  return cursor;
}

}  // namespace

Cursor Backend::systemCursor(uint32_t id) {
  unsigned shape = fontShape(systemCursorId(HCURSOR(id)));
  if (themedCursors_) return XCreateFontCursor(display_, shape);
  if (cursorFont_ == None) cursorFont_ = XLoadFont(display_, "cursor");
  return plainGlyphCursor(display_, cursorFont_, shape);
}

void Backend::themeCursors() {
  if (themedCursors_) return;
  themedCursors_ = true;
  if (cursorFont_ == None) return;
  for (auto& [id, made] : cursors_) {
    if (!isSystemCursor(id)) continue;
    Cursor themed = systemCursor(id);
    if (id == shownCursor_.id)
      for (auto& [window, top] : tops_) XDefineCursor(display_, top.xwin, themed);
    XFreeCursor(display_, made);
    made = themed;
  }
  XUnloadFont(display_, cursorFont_);
  cursorFont_ = None;
}

Cursor Backend::xCursor(HCURSOR cursor) {
  auto it = cursors_.find(cursor.id);
  if (it != cursors_.end()) return it->second;
  Cursor made = isSystemCursor(cursor.id) ? systemCursor(cursor.id) : pictureCursor(display_, *iconImage(cursor.id), scale_);
  cursors_[cursor.id] = made;
  return made;
}

void Backend::cursorChanged(HCURSOR cursor) {
  shownCursor_ = cursor;
  Cursor shape = cursor ? xCursor(cursor) : None;
  for (auto& [id, top] : tops_) XDefineCursor(display_, top.xwin, shape);
}

}  // namespace qoplat::x11
