// Drawing on a printer DC: the same calls as on pixels, made as vectors on
// the printer's current page (lines, shapes and fills as paths, text as
// text in its font, pictures as images). Coordinates are the DC's device
// units (its surface coordinates, whose origin is the printable corner).
// Outside a page nothing is drawn. Internal to platform/.
#pragma once

#include <vector>

#include "platform/gdi/dc.h"
#include "platform/gdi/fonts.h"

namespace qoplat::gdi {

inline bool isPrinter(const DcObj* d) { return d && d->kind == DcKind::Printer; }

void printLines(DcObj* d, const std::vector<POINT>& points, bool closed);
// A polygon: filled with the brush by the fill mode, outlined with the pen.
void printPolygon(DcObj* d, const std::vector<POINT>& points);
// A rectangle with corners of radii rx, ry (an ellipse when they meet): the
// pen's outline inside the rectangle, the brush within.
void printRounded(DcObj* d, const RECT& r, double rx, double ry);
// Fills with a brush; a frame fills the one-unit border only.
void printFill(DcObj* d, const RECT& r, HBRUSH brush, bool frame = false);
// Text laid out by the caller: characters, their advances, the left end of
// the run and its baseline; `clip` (surface coordinates) for ETO_CLIPPED.
struct PrintedText {
  FontInstance* font;
  const std::vector<unsigned int>& codes;
  const std::vector<int>& advances;
  int left, baseline;
  const RECT* opaque;  // ETO_OPAQUE's rectangle, or null
  const RECT* clip;    // ETO_CLIPPED's rectangle, or null
  // The caller spaced the characters itself (ExtTextOut's dx): the glyphs
  // stand where the advances put them. Otherwise the advances, whole device
  // units, lay the text out (its width, underline, background), and the
  // glyphs follow one another from `left` at their outlines' own advances
  // plus `extra`, the character spacing: a PDF then sets the text without
  // a correction between every two letters.
  bool spacedByCaller = false;
  int extra = 0;
};
void printText(DcObj* d, const PrintedText& text);
// A block transfer onto the page: the source's pixels (null source: the
// pattern or black or white the raster operation asks for). `set` marks the
// source pixels a DIB's runs leave out, as in the pixel path.
void printTransfer(DcObj* d, const RECT& dest, DcObj* src, const RECT& srcRect, DWORD rop,
                   const std::vector<bool>* set);

}  // namespace qoplat::gdi
