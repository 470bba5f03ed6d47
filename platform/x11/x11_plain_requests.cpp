// Compiled alone: Xlib's header for its own requests defines names (BOOL,
// BYTE, min, max) that the window system's headers define otherwise.
// Exercised by tests/platform/x11_cursor_test.cpp.
#include "platform/x11/x11_plain_requests.h"

#include <X11/Xlibint.h>

namespace qoplat::x11 {

// Xlib's request macros name the connection `dpy`.

Cursor plainGlyphCursor(Display* dpy, Font font, unsigned shape) {
  xCreateGlyphCursorReq* request = nullptr;
  LockDisplay(dpy);
  GetReq(CreateGlyphCursor, request);
  Cursor cursor = XAllocID(dpy);
  request->cid = static_cast<CARD32>(cursor);
  request->source = request->mask = static_cast<CARD32>(font);
  request->sourceChar = static_cast<CARD16>(shape);
  request->maskChar = static_cast<CARD16>(shape + 1);
  request->foreRed = request->foreGreen = request->foreBlue = 0;
  request->backRed = request->backGreen = request->backBlue = 0xFFFF;
  UnlockDisplay(dpy);
  SyncHandle();
  return cursor;
}

Pixmap plainBitmap(Display* dpy, Drawable drawable, unsigned width, unsigned height) {
  xCreatePixmapReq* request = nullptr;
  LockDisplay(dpy);
  GetReq(CreatePixmap, request);
  Pixmap bitmap = XAllocID(dpy);
  request->pid = static_cast<CARD32>(bitmap);
  request->drawable = static_cast<CARD32>(drawable);
  request->width = static_cast<CARD16>(width);
  request->height = static_cast<CARD16>(height);
  request->depth = 1;
  UnlockDisplay(dpy);
  SyncHandle();
  return bitmap;
}

}  // namespace qoplat::x11
