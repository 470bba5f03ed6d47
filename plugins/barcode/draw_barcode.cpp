// DrawBarcode: encodes the text, stretches the pattern over the draw area
// and writes the human-readable line beneath it. Nothing is kept between
// calls.
// Exercised by tests/barcode/encoders_test.cpp.
#include "plugins/barcode/draw_barcode.h"

#include "platform/gdi/text.h"
#include "plugins/barcode/symbol.h"

namespace qobar {

namespace {

struct Areas {
  RECT inset;  // rect less the margins
  RECT bars;   // the draw area
  RECT text;   // empty without a text line
  int lineHeight = 0;
};

// With a null font this measures the font already selected in the DC, the one the text is then
// drawn with. The metrics start at zero, so a failed query gives a height of 0.
int lineHeightOf(HDC dc, HFONT font) {
  HGDIOBJ previous = font ? SelectObject(dc, font) : nullptr;
  TEXTMETRICA metrics{};
  GetTextMetricsA(dc, &metrics);
  if (font) SelectObject(dc, previous);
  return metrics.tmHeight + metrics.tmExternalLeading;
}

// Splits the inset rectangle between bars and text. With an inset from 0 to 100 and a line height
// of 16, the bars take 0-84 and the text 85-100.
Areas areasOf(const BARCODEPARAMS& p) {
  Areas a{};
  a.inset = RECT{p.rect.left + p.marginX, p.rect.top + p.marginY, p.rect.right - p.marginX,
                 p.rect.bottom - p.marginY};
  a.bars = a.inset;
  if (!p.showText) return a;
  a.lineHeight = lineHeightOf(p.hdc, p.font);
  a.text = a.inset;
  // An area no taller than one line is left whole to the bars. The text rectangle then starts
  // below its own bottom, which drawTextLine takes as the sign to write nothing.
  if (a.bars.bottom - a.bars.top > a.lineHeight) a.bars.bottom -= a.lineHeight;
  a.text.top = a.bars.bottom + 1;
  return a;
}

bool canBlit(HDC dc) { return (GetDeviceCaps(dc, RASTERCAPS) & RC_BITBLT) != 0; }

// c·f rounded half up on its first decimal, truncated toward zero otherwise.
int scaled(double value) {
  long long whole = static_cast<long long>(value);
  long long tenths = static_cast<long long>(value * 10) % 10;
  return static_cast<int>(whole + (tenths > 4 ? 1 : 0));
}

// Each edge is computed from the running sum of widths, not from the previous edge, so rounding
// errors do not add up. Widths 2, 1, 2 over 12 units give a factor of 2.4 and edges at 5, 7 and
// 12: bars 0-5 and 7-12.
int drawWidthPattern(HDC dc, const RECT& area, const Symbol& symbol, int unit) {
  if (!canBlit(dc) || symbol.elements.empty()) return 0;
  // The multiplier enters both the total and the running sum, so it cancels out of the edge
  // positions.
  int multiplier = symbol.scaledByUnit ? unit : 1;
  long long total = 0;
  for (uint8_t width : symbol.elements) total += width * multiplier;
  double factor = static_cast<double>(area.right - area.left) / static_cast<double>(total);
  HBRUSH black = CreateSolidBrush(RGB(0, 0, 0));
  long long sum = 0;
  int left = area.left;
  for (size_t k = 0; k < symbol.elements.size(); ++k) {
    sum += symbol.elements[k] * multiplier;
    int right = area.left + scaled(static_cast<double>(sum) * factor);
    // Even indexes are bars, which relies on the encoders starting with a bar and alternating
    // without a break. A bar rounded to no width is skipped.
    if (k % 2 == 0 && right > left) {
      RECT bar{left, area.top, right, area.bottom};
      FillRect(dc, &bar, black);
    }
    // Advances over spaces and skipped bars too, so that the next bar starts where this element
    // ends.
    left = right;
  }
  DeleteObject(black);
  return 1;
}

void drawTextLine(HDC dc, const Areas& areas, const Symbol& symbol, HFONT font) {
  RECT text = areas.text;
  if (text.top >= text.bottom) return;  // the bars took the whole height
  HGDIOBJ previous = font ? SelectObject(dc, font) : nullptr;
  constexpr UINT kFormat = DT_NOPREFIX | DT_SINGLELINE | DT_CENTER;
  // DT_CALCRECT draws nothing and changes the rectangle it is given, so the measuring works on a
  // copy.
  RECT measured = text;
  DrawTextA(dc, symbol.textLine.c_str(), -1, &measured, kFormat | DT_CALCRECT);
  // Shrinks the rectangle to the measured width, so the white fill covers just the strip behind
  // the text. A text wider than the area gives a negative inset, which widens the rectangle evenly
  // on both sides.
  int inset = ((text.right - text.left) - (measured.right - measured.left)) / 2;
  text.left += inset;
  text.right -= inset;
  HBRUSH white = CreateSolidBrush(RGB(255, 255, 255));
  FillRect(dc, &text, white);
  DeleteObject(white);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, RGB(0, 0, 0));
  DrawTextA(dc, symbol.textLine.c_str(), -1, &text, kFormat);
  if (font) SelectObject(dc, previous);
}

// Six equal slots per digit, a third of a slot wide where there is a bar.
int drawSlots(HDC dc, const Areas& areas, const Symbol& symbol, const BARCODEPARAMS& p) {
  if (!canBlit(dc)) return 0;
  const RECT& area = areas.bars;
  // The encoder adds a check digit even to an empty text, so there are at least six slots to
  // divide by.
  double pitch = static_cast<double>(area.right - area.left) / static_cast<double>(symbol.elements.size());
  int bar = static_cast<int>(pitch / 3);
  // Below three units per slot the bar would have no width. The pattern then takes a fixed three
  // units per slot, one for the bar and two for the gap, whatever the width of the area.
  if (bar < 1) {
    bar = 1;
    pitch = 3;
  }
  HBRUSH black = CreateSolidBrush(RGB(0, 0, 0));
  for (size_t k = 0; k < symbol.elements.size(); ++k) {
    if (!symbol.elements[k]) continue;
    // The position is taken from the slot index and the fractional pitch, so truncation shifts a
    // bar by less than one unit and does not build up.
    int left = area.left + static_cast<int>(static_cast<double>(k) * pitch);
    RECT slot{left, area.top, left + bar, area.bottom};
    FillRect(dc, &slot, black);
  }
  DeleteObject(black);
  if (p.showText) {
    HGDIOBJ previous = p.font ? SelectObject(dc, p.font) : nullptr;
    RECT text = areas.inset;
    // Measured up from the bottom of the inset, so the line is written even where the bars kept
    // the whole height; the opaque background then covers their lower part.
    text.top = text.bottom - areas.lineHeight;
    SetBkMode(dc, OPAQUE);
    SetTextColor(dc, RGB(0, 0, 0));
    DrawTextA(dc, symbol.textLine.c_str(), -1, &text, DT_NOPREFIX | DT_SINGLELINE | DT_CENTER);
    if (p.font) SelectObject(dc, previous);
  }
  return 1;
}

// The check flag reaches just the three symbologies where the check character is optional. A type
// outside the enumeration falls through to the empty result.
std::optional<Symbol> encode(const BARCODEPARAMS& p) {
  bool check = p.check != 0;
  switch (p.type) {
    case kEan13: return encodeEan13(p.text);
    case kEan8: return encodeEan8(p.text);
    case kUpcA: return encodeUpcA(p.text);
    case kUpcE: return encodeUpcE(p.text);
    case kCode39: return encodeCode39(p.text, check);
    case kCode128: return encodeCode128(p.text);
    case kCodabar: return encodeCodabar(p.text, check);
    case kInterleaved25: return encodeInterleaved25(p.text, check);
    case kThreeOutOfFive: return encodeThreeOutOfFive(p.text);
  }
  return std::nullopt;
}

}  // namespace

}  // namespace qobar

int DrawBarcode(const BARCODEPARAMS* params) {
  using namespace qobar;
  if (!params || !params->hdc || !params->text) return 0;
  const BARCODEPARAMS p = *params;
  std::optional<Symbol> symbol = encode(p);
  if (!symbol) return 0;  // refused before anything is drawn
  Areas areas = areasOf(p);
  // These elements are slot flags rather than widths: a 0 would count as an element of no width in
  // drawWidthPattern.
  if (p.type == kThreeOutOfFive) return drawSlots(p.hdc, areas, *symbol, p);
  // A unit below 1 would collapse or invert the pattern; since the pattern
  // is stretched anyway, it counts as 1.
  int result = drawWidthPattern(p.hdc, areas.bars, *symbol, p.unit < 1 ? 1 : p.unit);
  if (p.showText) drawTextLine(p.hdc, areas, *symbol, p.font);
  return result;
}
