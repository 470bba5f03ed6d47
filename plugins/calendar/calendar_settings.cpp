// Exercised by tests/calendar/property_sheet_test.cpp.
#include "plugins/calendar/calendar_settings.h"

#include <cmath>
#include <cstring>
#include <initializer_list>

#include "platform/window/paint.h"

#include "plugins/calendar/calendar_texts.h"

namespace qocal {

namespace {

// Builds the value byte by byte, so neither the pointer's alignment nor the machine's byte order
// matters. The size 308 is 0x134 and is stored as 34 01 00 00. Widening to unsigned before the
// shift by 24 avoids signed overflow.
int32_t get32(const unsigned char* p) {
  return static_cast<int32_t>(uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24);
}

void put32(unsigned char* p, int32_t value) {
  uint32_t v = static_cast<uint32_t>(value);
  for (int i = 0; i < 4; ++i) p[i] = static_cast<unsigned char>(v >> (8 * i));
}

// The record is 64 bytes: colour 4, five integers 20, eight single bytes and a face name of 32.
// Fields are copied one by one, so the stored form does not depend on the layout of LOGFONTA.
CalFont readFont(const unsigned char* p) {
  CalFont f;
  f.color = static_cast<COLORREF>(get32(p));
  f.font.lfHeight = get32(p + 4);
  f.font.lfWidth = get32(p + 8);
  f.font.lfEscapement = get32(p + 12);
  f.font.lfOrientation = get32(p + 16);
  f.font.lfWeight = get32(p + 20);
  f.font.lfItalic = p[24];
  f.font.lfUnderline = p[25];
  f.font.lfStrikeOut = p[26];
  f.font.lfCharSet = p[27];
  f.font.lfOutPrecision = p[28];
  f.font.lfClipPrecision = p[29];
  f.font.lfQuality = p[30];
  f.font.lfPitchAndFamily = p[31];
  std::memcpy(f.font.lfFaceName, p + 32, LF_FACESIZE);
  // A stored name may fill all 32 bytes; the forced terminator keeps later string reads inside the
  // array.
  f.font.lfFaceName[LF_FACESIZE - 1] = 0;
  return f;
}

void writeFont(const CalFont& f, unsigned char* p) {
  put32(p, static_cast<int32_t>(f.color));
  put32(p + 4, f.font.lfHeight);
  put32(p + 8, f.font.lfWidth);
  put32(p + 12, f.font.lfEscapement);
  put32(p + 16, f.font.lfOrientation);
  put32(p + 20, f.font.lfWeight);
  p[24] = f.font.lfItalic;
  p[25] = f.font.lfUnderline;
  p[26] = f.font.lfStrikeOut;
  p[27] = f.font.lfCharSet;
  p[28] = f.font.lfOutPrecision;
  p[29] = f.font.lfClipPrecision;
  p[30] = f.font.lfQuality;
  p[31] = f.font.lfPitchAndFamily;
  // Clearing first leaves no stale bytes behind a short name, so equal fonts give equal records.
  // strnlen stops at the array's end if there is no terminator.
  std::memset(p + 32, 0, LF_FACESIZE);
  std::memcpy(p + 32, f.font.lfFaceName, strnlen(f.font.lfFaceName, LF_FACESIZE));
}

// Falls back to 96 when there is no screen DC or it reports no usable value, so font heights never
// come out as zero.
int screenDotsPerInch() {
  HDC screen = GetDC(HWND());
  int dpi = screen ? GetDeviceCaps(screen, LOGPIXELSY) : 96;
  if (screen) ReleaseDC(HWND(), screen);
  return dpi > 0 ? dpi : 96;
}

}  // namespace

bool plausibleSize(const LOGFONTA& f) {
  // Heights and widths in pixels of any font a calendar cell can show.
  constexpr LONG kLargestFont = 1000;
  // Negative values are legal, as a negative lfHeight asks for a character height. Comparing with
  // both limits avoids negating the smallest LONG, which would overflow.
  return f.lfHeight >= -kLargestFont && f.lfHeight <= kLargestFont && f.lfWidth >= -kLargestFont &&
         f.lfWidth <= kLargestFont;
}

LOGFONTA defaultLogFont() {
  LOGFONTA f{};
  // A point is 1/72 inch: at 96 dots per inch 9 * 96 / 72 gives -12, at 120 it rounds 15 to -15.
  // The minus sign asks for character height without internal leading.
  f.lfHeight = -static_cast<LONG>(std::lround(9.0 * screenDotsPerInch() / 72.0));
  f.lfWeight = 400;
  f.lfCharSet = 129;
  // The structure was zeroed, so the byte left out of the copy remains the terminator.
  std::strncpy(f.lfFaceName, kDefaultFace, LF_FACESIZE - 1);
  return f;
}

CalSettings::CalSettings() {
  // The array has no initialiser in the class, so it is filled here; the other colours and flags
  // have theirs there.
  for (COLORREF& c : customColors) c = 0xFFFFFFFFu;
  LOGFONTA def = defaultLogFont();
  dayFont.font = def;
  textFont.font = def;
  weekFont.font = def;
}

// Checks nothing, neither the size field nor the pointer: the caller must supply 308 readable
// bytes.
CalSettings readBlock(const unsigned char* b) {
  CalSettings s;
  s.backColor = static_cast<COLORREF>(get32(b + PROP_BACKCOLOR));
  s.checkColor = static_cast<COLORREF>(get32(b + PROP_CHECKCOLOR));
  s.selectColor = static_cast<COLORREF>(get32(b + PROP_SELECTCOLOR));
  s.textColor = static_cast<COLORREF>(get32(b + PROP_TEXTCOLOR));
  s.prevMonthColor = static_cast<COLORREF>(get32(b + PROP_PREVMONTHCOLOR));
  s.nextMonthColor = static_cast<COLORREF>(get32(b + PROP_NEXTMONTHCOLOR));
  s.weekBackColor = static_cast<COLORREF>(get32(b + PROP_WEEKBACKCOLOR));
  // Sixteen colours of four bytes fill offsets 32 to 95, right up to PROP_MODE at 96.
  for (int i = 0; i < 16; ++i) s.customColors[i] = static_cast<COLORREF>(get32(b + PROP_CUSTOMCOLORS + 4 * i));
  s.mode = get32(b + PROP_MODE);
  s.style3D = get32(b + PROP_STYLE3D);
  s.englishWeekdays = get32(b + PROP_ENGLISHWEEKDAYS);
  s.monthOnly = get32(b + PROP_MONTHONLY);
  s.rightKeepsDate = get32(b + PROP_RIGHTKEEPSDATE);
  s.dayFont = readFont(b + PROP_DAYFONT);
  s.textFont = readFont(b + PROP_TEXTFONT);
  s.weekFont = readFont(b + PROP_WEEKFONT);
  return s;
}

// Stamps the size first, which is what takeSettings and the settings sheet recognise a block by.
// The rest mirrors readBlock, so a field added to one must be added to the other at the same
// offset.
void writeBlock(const CalSettings& s, unsigned char* b) {
  put32(b + PROP_SIZE, kPropsSize);
  put32(b + PROP_BACKCOLOR, static_cast<int32_t>(s.backColor));
  put32(b + PROP_CHECKCOLOR, static_cast<int32_t>(s.checkColor));
  put32(b + PROP_SELECTCOLOR, static_cast<int32_t>(s.selectColor));
  put32(b + PROP_TEXTCOLOR, static_cast<int32_t>(s.textColor));
  put32(b + PROP_PREVMONTHCOLOR, static_cast<int32_t>(s.prevMonthColor));
  put32(b + PROP_NEXTMONTHCOLOR, static_cast<int32_t>(s.nextMonthColor));
  put32(b + PROP_WEEKBACKCOLOR, static_cast<int32_t>(s.weekBackColor));
  for (int i = 0; i < 16; ++i) put32(b + PROP_CUSTOMCOLORS + 4 * i, static_cast<int32_t>(s.customColors[i]));
  put32(b + PROP_MODE, s.mode);
  put32(b + PROP_STYLE3D, s.style3D);
  put32(b + PROP_ENGLISHWEEKDAYS, s.englishWeekdays);
  put32(b + PROP_MONTHONLY, s.monthOnly);
  put32(b + PROP_RIGHTKEEPSDATE, s.rightKeepsDate);
  writeFont(s.dayFont, b + PROP_DAYFONT);
  writeFont(s.textFont, b + PROP_TEXTFONT);
  writeFont(s.weekFont, b + PROP_WEEKFONT);
}

void writeDefaults(unsigned char* block) {
  CalSettings defaults;
  defaults.dayFont.color = 0;
  defaults.textFont.color = 0;
  defaults.weekFont.color = 0;
  writeBlock(defaults, block);
}

// The null test must precede get32, which reads four bytes. Past the size test, the whole block is
// read at once and then corrected.
CalSettings takeSettings(const void* block) {
  const unsigned char* b = static_cast<const unsigned char*>(block);
  if (!b || get32(b) != kPropsSize) return CalSettings();
  CalSettings s = readBlock(b);
  // An unknown mode becomes the full month; the flags are taken as stored.
  if (s.mode < MODE_FULL || s.mode > MODE_VERTICAL) s.mode = MODE_FULL;
  // A font record without a face name is the default font, its colour kept;
  // so is one whose size no screen font has (a damaged block).
  for (CalFont* f : {&s.dayFont, &s.textFont, &s.weekFont})
    if (!f->font.lfFaceName[0] || !plausibleSize(f->font)) f->font = defaultLogFont();
  return s;
}

}  // namespace qocal
