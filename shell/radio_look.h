// The round radio-button look shared by the radio button control and the
// radio look of form objects: a 12 x 12 ring at the rectangle's top-left
// corner with the caption from 18 pixels to its right.
#pragma once

#include <cstdint>

#include "platform/gdi/gdi.h"

// What the look shows; the colours are those of cWnd, in its order.
struct RADIOSTATE {
  int32_t checked;
  int32_t pressed;
  int32_t enabled;
  int32_t focused;
  int32_t transparent;
  const char* caption;
  HFONT font;
  COLORREF fill;
  COLORREF text;
  COLORREF border;
  COLORREF high;
  COLORREF light;
  COLORREF shadow;
  COLORREF dark;
};

void qoDrawCheckBox(HDC dc, int left, int top, int right, int bottom, const RADIOSTATE* state);
