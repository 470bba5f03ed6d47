// Fonts: conversions between points and logical font heights at the
// screen's resolution, the LOGFONT of an installed family, lists of
// installed faces and sizes for list and combo boxes, and cFontList, the
// per-view cache that gives each form or report object the font its
// properties describe while creating each distinct font once.
#pragma once

#include <vector>

#include "core/cstring.h"
#include "core/memory.h"
#include "platform/gdi/text.h"

extern "C" {

// -(height * 72 / vertical dots per inch of the screen), rounded by MulDiv.
int LogHeightToPoints(int height);
// -(points * vertical dots per inch of the screen / 72), rounded by MulDiv.
int PointsToLogHeight(int points);
// Fills the LOGFONT from the first font the system offers for the family;
// leaves it untouched when the family is not installed. 1 when found.
int qoGetLogFont(const char* face, LOGFONTA* font);
// Fills a list box (kind 1) or combo box (any other kind) with the face
// names of the installed families ("@" names only when `vertical` is set)
// and selects `select` exactly.
void qoSetFontNameList(HWND box, int kind, const char* select, int vertical);
// Fills the box with the sizes of the family (the 16 standard sizes for a
// scalable font) and selects `size` (below 2 counts as 12).
void qoSetFontSize(HWND box, int kind, const char* face, int size);
}

// The sizes offered for scalable fonts, in points.
inline constexpr int kStandardFontSizes[] = {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72};

// The font properties of a form or report object, as the cache reads and
// completes them.
struct cUIFontProps {
  cString face;        // empty: the program's default font
  int size = 0;        // points; 0: the points of a 16-pixel screen font
  int weight = 0;      // 0: normal (400)
  int italic = 0;
  int underline = 0;
  BYTE charSet = 0;
  BYTE pitchAndFamily = 0;
};

class cFontList : public cBase {
 public:
  cFontList();
  // Deletes every cached font.
  ~cFontList();
  cFontList(const cFontList&) = delete;
  cFontList& operator=(const cFontList&) = delete;

  // Completes the properties (the face's character set and pitch, or
  // everything from the program's default font when no face is named) and
  // answers the cached font for them, made when the cache has none equal.
  // The font stays the cache's. Null for null properties.
  HFONT appendUIFont(cUIFontProps* props);
  int count() const { return static_cast<int>(fonts.size()); }

 private:
  std::vector<HFONT> fonts;  // oldest first
};
