/*
 * Converts between points and logical heights, fills list and combo boxes with installed faces and
 * sizes, and caches created fonts. The family lookups and both box fillers share one helper that
 * turns a lambda into the system's enumeration callback. The cache first completes the caller's
 * properties, then builds a LOGFONT from them and compares it with the LOGFONT of each font it
 * holds, so it stores nothing but the handles.
 */
#include "shell/font_functions.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "core/str_functions.h"
#include "platform/controls/combobox.h"
#include "platform/controls/listbox.h"
#include "platform/gdi/gdi.h"
#include "platform/window/paint.h"
#include "platform/window/window.h"
#include "services/app_info.h"
#include "shell/control_wrappers.h"

namespace {

int screenDpiY() {
  HDC screen = GetDC(nullptr);
  int dpi = GetDeviceCaps(screen, LOGPIXELSY);
  ReleaseDC(nullptr, screen);
  return dpi > 0 ? dpi : 96;
}

// The callable travels by address through the LPARAM, which works because the enumeration ends
// before this function returns. Answering false from it stops the enumeration. A null face visits
// one font per family, a named face the fonts of that family.
template <typename Each>
void enumerateFamily(const char* face, Each each) {
  HDC screen = GetDC(nullptr);
  auto proc = [](const LOGFONTA* font, const TEXTMETRICA* metrics, DWORD type, LPARAM data) -> int {
    return (*reinterpret_cast<Each*>(data))(*font, *metrics, type) ? 1 : 0;
  };
  EnumFontFamiliesA(screen, face, proc, reinterpret_cast<LPARAM>(&each));
  ReleaseDC(nullptr, screen);
}

bool isListBox(int kind) { return kind == 1; }

int sendBox(HWND box, int kind, UINT listMessage, UINT comboMessage, WPARAM wParam, LPARAM lParam) {
  return static_cast<int>(SendMessageA(box, isListBox(kind) ? listMessage : comboMessage, wParam, lParam));
}

int addToBox(HWND box, int kind, const char* text) {
  return isListBox(kind) ? LbAddString(box, text) : CbAddString(box, text);
}

}  // namespace

extern "C" {

// The sign flips because a negative height means character height: at 96 dots per inch, -16 gives
// 12 points, and 12 points give -16 back.
int LogHeightToPoints(int height) { return -MulDiv(height, 72, screenDpiY()); }

int PointsToLogHeight(int points) { return -MulDiv(points, screenDpiY(), 72); }

int qoGetLogFont(const char* face, LOGFONTA* font) {
  if (!face || !font) return 0;
  bool found = false;
  enumerateFamily(face, [&](const LOGFONTA& first, const TEXTMETRICA&, DWORD) {
    *font = first;
    found = true;
    return false;
  });
  return found ? 1 : 0;
}

void qoSetFontNameList(HWND box, int kind, const char* select, int vertical) {
  sendBox(box, kind, LB_RESETCONTENT, CB_RESETCONTENT, 0, 0);
  enumerateFamily(nullptr, [&](const LOGFONTA& font, const TEXTMETRICA&, DWORD) {
    if (font.lfFaceName[0] != '@' || vertical) addToBox(box, kind, font.lfFaceName);
    return true;
  });
  // The search starts at -1, before the first item. No match also answers -1, and selecting -1
  // clears the selection.
  int index = select ? sendBox(box, kind, LB_FINDSTRINGEXACT, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                               reinterpret_cast<LPARAM>(select))
                     : -1;
  sendBox(box, kind, LB_SETCURSEL, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

void qoSetFontSize(HWND box, int kind, const char* face, int size) {
  if (size < 2) size = 12;
  sendBox(box, kind, LB_RESETCONTENT, CB_RESETCONTENT, 0, 0);
  std::vector<int> sizes;
  bool scalable = false;
  enumerateFamily(face, [&](const LOGFONTA&, const TEXTMETRICA& metrics, DWORD type) {
    // A vector font, which lacks the raster flag, counts as scalable too. One such font settles
    // it, so the enumeration stops and any sizes gathered are replaced by the standard ones.
    if (type & (TRUETYPE_FONTTYPE | DEVICE_FONTTYPE) || !(type & RASTER_FONTTYPE)) {
      scalable = true;
      return false;
    }
    // Height less internal leading is the character height, negated to suit the conversion: at 96
    // dots per inch, 16 less 3 is 13, which rounds from 9.75 to 10 points.
    int points = LogHeightToPoints(-(metrics.tmHeight - metrics.tmInternalLeading));
    if (std::find(sizes.begin(), sizes.end(), points) == sizes.end())
      sizes.insert(std::upper_bound(sizes.begin(), sizes.end(), points), points);
    return true;
  });
  if (scalable) sizes.assign(std::begin(kStandardFontSizes), std::end(kStandardFontSizes));
  for (int points : sizes) {
    char text[16];
    std::snprintf(text, sizeof text, "%d", points);
    int index = addToBox(box, kind, text);
    if (!scalable && index >= 0)
      sendBox(box, kind, LB_SETITEMDATA, CB_SETITEMDATA, static_cast<WPARAM>(index), points);
  }
  if (isListBox(kind)) {
    int count = static_cast<int>(sizes.size());
    // Picks the first size not below the wanted one, else the largest: among the standard sizes 13
    // picks 14 and 100 picks 72. An empty list leaves -1, which selects nothing.
    int chosen = count - 1;
    for (int i = 0; i < count; ++i)
      if (sizes[static_cast<size_t>(i)] >= size) {
        chosen = i;
        break;
      }
    SendMessageA(box, LB_SETCURSEL, static_cast<WPARAM>(chosen), 0);
    return;
  }
  char text[16];
  std::snprintf(text, sizeof text, "%d", size);
  SendMessageA(box, CB_SETCURSEL,
               static_cast<WPARAM>(SendMessageA(box, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                                reinterpret_cast<LPARAM>(text))),
               0);
  // Comes after the selection, since selecting -1 clears the edit field; this way a size that is
  // not in the list still shows.
  SetWindowTextA(box, text);
}
}

cFontList::cFontList() = default;

cFontList::~cFontList() {
  // Handles given out by appendUIFont end here, so nothing may still draw with them.
  for (HFONT font : fonts) DeleteObject(font);
}

HFONT cFontList::appendUIFont(cUIFontProps* props) {
  if (!props) return nullptr;
  LOGFONTA wanted{};
  if (props->face.hasContent()) {
    LOGFONTA family{};
    // For a family that is not installed, the zeroed LOGFONT supplies character set and pitch 0.
    qoGetLogFont(props->face, &family);
    props->charSet = family.lfCharSet;
    props->pitchAndFamily = family.lfPitchAndFamily;
    if (props->size == 0) props->size = LogHeightToPoints(-16);
    if (props->weight == 0) props->weight = FW_NORMAL;
    strCopyToField(wanted.lfFaceName, props->face);
  } else {
    LOGFONTA def{};
    GetObjectA(qoApp()->fontDef(), sizeof def, &def);
    props->charSet = def.lfCharSet;
    props->pitchAndFamily = def.lfPitchAndFamily;
    props->size = LogHeightToPoints(def.lfHeight);
    props->weight = def.lfWeight;
    props->face = def.lfFaceName;
    std::memcpy(wanted.lfFaceName, def.lfFaceName, sizeof wanted.lfFaceName);
  }
  wanted.lfHeight = PointsToLogHeight(props->size);
  wanted.lfWidth = 0;
  wanted.lfWeight = props->weight;
  wanted.lfItalic = static_cast<BYTE>(props->italic ? 1 : 0);
  wanted.lfUnderline = static_cast<BYTE>(props->underline ? 1 : 0);
  wanted.lfCharSet = props->charSet;
  wanted.lfPitchAndFamily = props->pitchAndFamily;
  for (auto it = fonts.rbegin(); it != fonts.rend(); ++it) {
    LOGFONTA have{};
    GetObjectA(*it, sizeof have, &have);
    // The negations make any two nonzero flags equal, as the caller's may be other than 1. Face
    // names are compared without regard to case.
    if (have.lfHeight == wanted.lfHeight && have.lfWeight == wanted.lfWeight &&
        !have.lfItalic == !wanted.lfItalic && !have.lfUnderline == !wanted.lfUnderline &&
        have.lfCharSet == wanted.lfCharSet && have.lfPitchAndFamily == wanted.lfPitchAndFamily &&
        strCompareNoCase(have.lfFaceName, wanted.lfFaceName) == 0)
      return *it;
  }
  HFONT font = CreateFontIndirectA(&wanted);
  // A failed creation is not cached, so the next equal request tries again.
  if (font) fonts.push_back(font);
  return font;
}
