// Transparent pictures: a bitmap split into a picture and a mask so that it
// can be drawn over any background (the mask by AND, then the picture by
// OR), the set of a picture with its grey pair, and the transparent drawing
// itself with zoom, centring and fitting.
#pragma once

#include "platform/gdi/gdi.h"

extern "C" {
// The colour of the bitmap's top-left pixel is transparent: the mask is a
// monochrome bitmap, white where that colour is and black elsewhere; the
// masked picture is a colour copy with those pixels black. Both belong to the
// caller. Answers the transparent colour; CLR_INVALID (and null outputs) for
// a bitmap that cannot be read.
COLORREF qoCreateBitmapMasked(HBITMAP bitmap, HPALETTE palette, HBITMAP* masked, HBITMAP* mask);

// Clears every output given; with a bitmap makes the masked pair and, when
// both grey outputs are given, the grey pair with the transparent colour,
// and writes the bitmap's width and height.
void qoCreateBitmapSet(HBITMAP bitmap, HPALETTE palette, HBITMAP* masked, HBITMAP* mask, HBITMAP* grey,
                       HBITMAP* greyMask, int* width, int* height);

// Draws a masked pair of an image of width x height into the target
// rectangle: zoom 100 at its own size (cut at the rectangle, or centred per
// axis with `centre`, showing the middle of an image larger than the
// rectangle), another positive zoom scaled from the top-left corner, zoom
// 0 or below fitted whole keeping its proportions. The palette (may be
// null) is selected as a background palette unless `foreground` is set.
// Answers 1, or 0 when either bitmap is null.
int qoShowBitmapTransParent(HDC dc, HBITMAP masked, HBITMAP mask, HPALETTE palette, int foreground, int width,
                            int height, const RECT* target, int zoom, int centre);
}
