// Painting the objects whose content is drawn by a plug-in or a library:
// barcodes and rich text.
// Exercised by tests/forms/user_item_draw_test.cpp.
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include "controls/rich_text_library.h"
#include "forms/barcode.h"
#include "forms/user_item.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/text.h"
#include "services/app_info.h"
#include "shell/drawing.h"

namespace {

constexpr int kBarcodeMarginX = 8;
constexpr int kBarcodeMarginY = 2;

// A part of the barcode settings text as a number: missing or not a number
// counts as 0.
int settingNumber(const std::string& part) {
  char* end = nullptr;
  const long value = std::strtol(part.c_str(), &end, 10);
  return end == part.c_str() ? 0 : static_cast<int>(value);
}

// Symbology name, density, ratio, check digit and text line, split at ";".
void readBarcodeSettings(const char* settings, cBarcode& out) {
  std::string parts[5];
  int index = 0;
  for (const char* p = settings ? settings : ""; *p && index < 5; ++p) {
    if (*p == ';')
      ++index;
    else
      parts[index] += *p;
  }
  out.setType(parts[0].c_str());
  out.setDensity(settingNumber(parts[1]));
  out.setRatio(settingNumber(parts[2]));
  out.setCheck(settingNumber(parts[3]));
  out.setText(settingNumber(parts[4]));
}

double scaleOr1(double scale) { return scale > 0 ? scale : 1.0; }

// While printing, the context drawn one logical unit per device pixel
// (the rectangle taken to pixels first); everything about the context comes
// back when the object goes.
class cPixelMapping {
 public:
  cPixelMapping(HDC dc, RECT& r) : dc_(dc) {
    POINT corners[2] = {{r.left, r.top}, {r.right, r.bottom}};
    LPtoDP(dc, corners, 2);
    r = RECT{corners[0].x, corners[0].y, corners[1].x, corners[1].y};
    saved_ = SaveDC(dc);
    SetMapMode(dc, MM_TEXT);
    SetWindowOrgEx(dc, 0, 0, nullptr);
    SetViewportOrgEx(dc, 0, 0, nullptr);
  }
  ~cPixelMapping() { RestoreDC(dc_, saved_); }
  cPixelMapping(const cPixelMapping&) = delete;
  cPixelMapping& operator=(const cPixelMapping&) = delete;

 private:
  HDC dc_;
  int saved_ = 0;
};

// The shared small font with its height scaled for the printer's pixels;
// the caller deletes it.
HFONT scaledFont(HFONT shared, double scale) {
  LOGFONTA look{};
  if (!shared || !GetObjectA(shared, sizeof look, &look))
    return nullptr;
  look.lfHeight = static_cast<LONG>(look.lfHeight * scale);
  look.lfWidth = 0;
  return CreateFontIndirectA(&look);
}

}  // namespace

void cUserItem::drawBarcode(HDC dc, const RECT& r) {
  RECT box = r;
  int marginX = kBarcodeMarginX;
  int marginY = kBarcodeMarginY;
  HFONT font = qoApp() ? qoApp()->fontQOL7() : nullptr;
  HFONT made = nullptr;
  std::optional<cPixelMapping> pixels;
  if (isPrinting()) {
    const double sx = scaleOr1(printScaleX);
    const double sy = scaleOr1(printScaleY);
    pixels.emplace(dc, box);
    marginX = static_cast<int>(marginX * sx);
    marginY = static_cast<int>(marginY * sy);
    made = scaledFont(font, sy);
    if (made)
      font = made;
  }
  qoFillRect(dc, box.left, box.top, box.right, box.bottom, 0xFFFFFF);
  if (isDesigning() || isBorderVisible()) {
    DrawOutLine(dc, box, borderStyle);
    box = deflatedByBorder(box);
  }
  if (isDesigning()) {
    cString label = name;
    if (source.hasContent()) {
      label += "(";
      label += source;
      label += ")";
    }
    paintText(dc, label, box, 0x000000, DT_WORDBREAK | DT_NOPREFIX, font);
  } else if (valueText.hasContent()) {
    cBarcode settings;
    readBarcodeSettings(propertyText[1], settings);
    if (isBorderVisible())
      settings.setMargin(marginX, marginY);
    settings.setFont(font);
    settings.draw(dc, valueText, &box);
  }
  if (made)
    DeleteObject(made);
}

void cUserItem::drawWord(HDC dc, const RECT& r) {
  qoFillRect(dc, r.left, r.top, r.right, r.bottom, fillColor);
  RECT box = isBorderVisible() ? deflatedByBorder(r) : r;
  box.right += 1;
  box.bottom += 1;
  if (isDesigning() && contentState == CONTENT_FILE && source.hasContent()) {
    // A designer sees which file the text comes from.
    paintText(dc, source, box, textColor, DT_WORDBREAK | DT_NOPREFIX, fontHandle);
  } else if (richText.size() > 0) {
    teDisplay(dc, &box, richText.dataptr(), richText.size());
  }
  if (isDesigning() || isBorderVisible())
    DrawOutLine(dc, r, borderStyle);
}
