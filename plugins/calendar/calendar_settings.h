// The settings block of a calendar (308 bytes, little-endian, fixed
// offsets: it is kept inside a form's data and crosses between the run time
// and this library), its defaults and the rules by which a calendar takes it.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/gdi/gdi.h"
#include "platform/gdi/text.h"

namespace qocal {

constexpr int32_t kPropsSize = 308;
constexpr size_t kFontRecordSize = 64;

enum CalMode : int32_t { MODE_FULL = 0, MODE_HORIZONTAL = 1, MODE_VERTICAL = 2 };

// Byte offsets of the block's fields.
enum PropsOffset : size_t {
  PROP_SIZE = 0,
  PROP_BACKCOLOR = 4,
  PROP_CHECKCOLOR = 8,
  PROP_SELECTCOLOR = 12,
  PROP_TEXTCOLOR = 16,
  PROP_PREVMONTHCOLOR = 20,
  PROP_NEXTMONTHCOLOR = 24,
  PROP_WEEKBACKCOLOR = 28,
  PROP_CUSTOMCOLORS = 32,
  PROP_MODE = 96,
  PROP_STYLE3D = 100,
  PROP_ENGLISHWEEKDAYS = 104,
  PROP_MONTHONLY = 108,
  PROP_RIGHTKEEPSDATE = 112,
  PROP_DAYFONT = 116,
  PROP_TEXTFONT = 180,
  PROP_WEEKFONT = 244,
};

struct CalFont {
  COLORREF color = 0;
  LOGFONTA font{};
};

struct CalSettings {
  COLORREF backColor = RGB(192, 192, 192);
  COLORREF checkColor = RGB(0, 0, 255);
  COLORREF selectColor = RGB(0, 255, 0);
  COLORREF textColor = RGB(0, 0, 0);
  COLORREF prevMonthColor = RGB(128, 128, 128);
  COLORREF nextMonthColor = RGB(128, 128, 128);
  COLORREF weekBackColor = RGB(192, 192, 192);
  COLORREF customColors[16];
  int32_t mode = MODE_FULL;
  int32_t style3D = 1;
  int32_t englishWeekdays = 0;
  int32_t monthOnly = 0;
  int32_t rightKeepsDate = 0;
  CalFont dayFont;
  CalFont textFont;
  CalFont weekFont;

  CalSettings();  // every setting at its default, the fonts the default font
};

// The LOGFONTA of the default font: 9 points at the screen's resolution,
// normal weight, the Korean character set, "굴림".
LOGFONTA defaultLogFont();
// Whether a font's height and width are those of a font a screen can show
// (a damaged block has others).
bool plausibleSize(const LOGFONTA& font);

// The settings a calendar takes from a block (null, or a first int32 other
// than 308, gives the defaults).
CalSettings takeSettings(const void* block);

// The block's fields as stored, without the rules of taking them (fonts
// whole, mode as it stands); and back.
CalSettings readBlock(const unsigned char* block);
void writeBlock(const CalSettings& settings, unsigned char* block);
// A block of 308 bytes with every default, as a fresh one is made.
void writeDefaults(unsigned char* block);

}  // namespace qocal
