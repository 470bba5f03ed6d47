// Owner-drawn menu items with a picture: an 18 x 18 picture box at the
// item's left, then the caption.
#pragma once

#include <cstdint>

#include "platform/gdi/gdi.h"

struct MENUIMAGE {
  RECT item;
  const char* caption;
  HBITMAP picture;  // the masked picture
  HBITMAP mask;
  HBITMAP grey;  // the grey pair of the disabled look
  HBITMAP greyMask;
  int32_t cx;
  int32_t cy;
};

extern "C" {
// `itemState` holds the system's owner-draw bits (1 selected, 2 grayed,
// 4 disabled, 8 checked). Nothing for a null record.
void qoDrawMenuImage(HDC dc, unsigned itemState, const MENUIMAGE* image);
}
