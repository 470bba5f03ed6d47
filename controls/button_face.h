// The push button's painter: face, picture, caption and frame in the flat
// and 3-D looks, for the button itself and for form and report items that
// look like buttons.
#pragma once

#include <cstdint>

#include "platform/gdi/gdi.h"

// A picture ready for painting: the masked picture and its mask, the grey
// pair of the disabled look, and the size.
struct cPictureSet {
  HBITMAP masked = nullptr;
  HBITMAP mask = nullptr;
  HBITMAP grey = nullptr;
  HBITMAP greyMask = nullptr;
  int cx = 0;
  int cy = 0;
};

// Makes the set of a picture (an empty set for none); free it afterwards.
void makePictureSet(HBITMAP picture, HPALETTE palette, cPictureSet* set);
void freePictureSet(cPictureSet* set);

// The seven colours in the window object's order.
enum ButtonColour { kFill, kText, kFrame, kHighlight, kLight, kShadow, kDarkShadow, kButtonColourCount };

// The border of a 3-D button; a flat one has none.
inline constexpr int k3DBorder = 4;

struct cButtonLook {
  HFONT font = nullptr;
  int32_t state = 0;   // the button's state bits
  int border = 0;      // 4 for 3-D, else flat
  const char* caption = nullptr;  // null or empty: none
  const cPictureSet* picture = nullptr;  // null or without a masked picture: none
  HPALETTE palette = nullptr;
  const COLORREF* colours = nullptr;  // kButtonColourCount of them
};

void paintButtonFace(HDC dc, const RECT& rect, const cButtonLook& look);

// A masked picture drawn transparently at (x, y): the top-left cx x cy of it.
void drawMaskedPicture(HDC dc, HBITMAP masked, HBITMAP mask, HPALETTE palette, int x, int y, int cx, int cy);
// The ink of a grey pair embossed: in `high` one pixel right and down, then
// in `shadow` in place.
void drawEmbossed(HDC dc, HBITMAP grey, HBITMAP greyMask, int x, int y, int cx, int cy, COLORREF high,
                  COLORREF shadow);

extern "C" {
// The form and report item painter's entry: the face of a button with the
// given caption and picture, enabled or disabled, never hot or pressed.
void drawButtonFace(HDC dc, const RECT* rect, const char* caption, HBITMAP picture, HPALETTE palette, HFONT font,
                    int border, int enabled, const COLORREF colours[7]);
}
