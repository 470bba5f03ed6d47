// Icons and cursors of a module's resources: a picture with a transparent
// part and, for a cursor, its hot spot. LoadCursorA takes the program's own
// cursors from here; the system's cursors are in caret.h.
#pragma once

#include <vector>

#include "platform/wintypes.h"

extern "C" {
// Null instance: the system's icons, which we do not have (null). Otherwise
// the module's icon by name or number; null with the last error set.
HICON LoadIconA(HINSTANCE instance, LPCSTR name);
BOOL DestroyIcon(HICON icon);
BOOL DestroyCursor(HCURSOR cursor);
// Draws the icon's opaque pixels with its top-left corner at (x, y).
BOOL DrawIcon(HDC dc, int x, int y, HICON icon);
// Draws the icon at a size (0: its own), e.g. a large icon in a caption.
BOOL DrawIconEx(HDC dc, int x, int y, HICON icon, int width, int height, UINT step, HBRUSH flickerFree, UINT flags);
}

namespace qoplat {

struct IconImage {
  int width = 0;
  int height = 0;
  POINT hotspot{0, 0};
  std::vector<uint32_t> argb;  // top row first; alpha 0 is transparent, 255 opaque
};

// The picture of a loaded icon or cursor (a display shows a cursor with it);
// null for a handle that is not one, or a system cursor.
const IconImage* iconImage(uint32_t handle);
// A module's cursor by name or number (LoadCursorA with an instance).
HCURSOR loadResourceCursor(HINSTANCE instance, LPCSTR name);

}  // namespace qoplat
