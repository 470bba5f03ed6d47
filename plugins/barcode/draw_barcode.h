// The one export of the barcode plug-in and the record it reads. The host
// fills the record with native fields (pointers and handles at their 64-bit
// size), in this order.
#pragma once

#include "platform/gdi/gdi.h"

struct BARCODEPARAMS {
  HDC hdc;           // null: nothing is drawn
  const char* text;  // zero-terminated single-byte text; null: nothing is drawn
  RECT rect;         // the space the barcode may use, logical units of hdc
  int32_t type;      // symbology 0-8 (see Symbology)
  int32_t unit;      // multiplier of the element widths (stretched away)
  int32_t reserved;  // not read
  int32_t check;     // nonzero: the optional check character of Code 39, Codabar, 2 of 5
  int32_t showText;  // nonzero: the human-readable line under the bars
  int32_t marginX;   // inset from the left and the right edge of rect
  int32_t marginY;   // inset from the top and the bottom edge of rect
  HFONT font;        // font of the text line; null: the DC's current font
};

extern "C" {
// 1 when drawn, 0 when not (no DC or text, unknown type, a text the
// symbology refuses, a DC that cannot transfer bit blocks).
__attribute__((visibility("default"))) int DrawBarcode(const BARCODEPARAMS* params);
}
