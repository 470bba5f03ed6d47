// The run time's drawing functions: lines, boxes in the 3-D looks of the
// controls, filled rectangles, the push-button face and rectangle
// conversions. Coordinates are device units; a rectangle includes its left
// and top edges and excludes its right and bottom edges, and a line stops
// before its end point, as the system's line drawing does. Each function
// makes the pens and brushes it needs, restores what it selected and
// deletes what it made; none keeps state.
#pragma once

#include "platform/gdi/gdi.h"

extern "C" {

// A one-pixel solid line from (x1, y1) up to, not including, (x2, y2).
void qoLine(HDC dc, int x1, int y1, int x2, int y2, COLORREF color);
// `count` parallel lines of the pen style, each one pixel further: along x
// for a line steeper than 45 degrees, else along y (a line `count` pixels
// thick). A count below 1 draws nothing.
void qoLineEx(HDC dc, int x1, int y1, int x2, int y2, int penStyle, int count, COLORREF color);
// The line with R2_NOTXORPEN, so that drawing it twice restores the
// picture; the context keeps that raster operation afterwards.
void qoLineXor(HDC dc, int x1, int y1, int x2, int y2, COLORREF color);
// A solid fill; an empty rectangle draws nothing.
void qoFillRect(HDC dc, int left, int top, int right, int bottom, COLORREF color);
// One-pixel outline along the rectangle's inside edge.
void qoBox(HDC dc, int left, int top, int right, int bottom, COLORREF color);
// The outline with R2_NOTXORPEN, kept afterwards (drag rectangles).
void qoBoxXor(HDC dc, int left, int top, int right, int bottom, COLORREF color);
// Etched frame in the system's shadow and highlight colours.
void qoBoxGroup(HDC dc, int left, int top, int right, int bottom);
// Two-pixel raised frame: light grey and black outside, white and grey
// inside.
void qoBoxRaised(HDC dc, int left, int top, int right, int bottom);
// Two-pixel sunken frame: grey and black at the top and left, white and
// light grey at the bottom and right.
void qoBoxSunken(HDC dc, int left, int top, int right, int bottom);
// A push-button face: highlight top and left edges, dark shadow right and
// bottom edges, button face inside, and the text (when not null) centred
// on one line in the button-text colour.
void qoButton(HDC dc, int left, int top, int right, int bottom, const char* text);

// Both corners of the rectangle from screen to the window's client
// coordinates, and back.
void ScrRectToCliRect(HWND window, RECT* rect);
void CliRectToScrRect(HWND window, RECT* rect);
}

// A one-pixel solid polyline through `count` points (the last one not
// drawn), in a pen made for it.
void drawPolyline(HDC dc, COLORREF color, const POINT* points, int count);
