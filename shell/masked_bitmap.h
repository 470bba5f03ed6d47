// Transparent pictures: a bitmap split into a picture and a mask so that it
// can be drawn over any background (the mask by AND, then the picture by OR).
#pragma once

#include "platform/gdi/gdi.h"

extern "C" {
// The colour of the bitmap's top-left pixel is transparent: the mask is a
// monochrome bitmap, white where that colour is and black elsewhere; the
// masked picture is a colour copy with those pixels black. Both belong to the
// caller. Answers the transparent colour; CLR_INVALID (and null outputs) for
// a bitmap that cannot be read.
COLORREF qoCreateBitmapMasked(HBITMAP bitmap, HPALETTE palette, HBITMAP* masked, HBITMAP* mask);
}
