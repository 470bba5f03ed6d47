// The pair behind the disabled look of a picture: the places of the
// transparent key colour as a mask, and a colour copy to emboss from.
#pragma once

#include "platform/gdi/gdi.h"

extern "C" {
// The disabled look's pair: a one-bit mask of cx x cy, 0 where the source
// has the key colour and 1 elsewhere, and a screen-compatible colour copy
// of the source merged with it (scratch for embossed painting). Both
// belong to the caller.
void qoCreateGrayBitmaps(HBITMAP source, HBITMAP* work, HBITMAP* mask, COLORREF key, int cx, int cy);
}
