// Requests to the X server as the protocol has them, without the hooks
// Xlib runs around them for the cursor theme library.
#pragma once

#include <X11/Xlib.h>

namespace qoplat::x11 {

// Xlib hands every cursor made from the cursor font or from bitmaps, and
// every bitmap (a pixmap one bit deep) it makes or fills, to the cursor
// theme library first: the first one loads that library, reads the
// resource files and asks the server about its rendering; a cursor of the
// font also reads the desktop's theme for its shape, an animated picture
// of a few megabytes for the wait cursor. These make the same things with
// one request each and nothing else.

// The cursor font's (`font`, loaded from "cursor") shape at `shape` with
// its mask, the glyph after it, black on white: what Xlib makes without a
// cursor theme.
Cursor plainGlyphCursor(Display* display, Font font, unsigned shape);

// A new bitmap of the size on the screen of `drawable`; its bits are
// undefined until drawn.
Pixmap plainBitmap(Display* display, Drawable drawable, unsigned width, unsigned height);

}  // namespace qoplat::x11
