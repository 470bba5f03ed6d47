// The settings of one barcode of a form or report, and its drawing through
// the barcode plug-in, which is loaded by file name for every draw.
#pragma once

#include <cstdint>

#include "core/memory.h"
#include "platform/gdi/gdi.h"

// The record the plug-in's DrawBarcode reads: native fields, in this order.
struct BARCODEPARAMS {
  HDC hdc;
  const char* text;
  RECT rect;
  int32_t type;
  int32_t unit;      // narrow-bar unit, always 2
  int32_t reserved;  // always 0
  int32_t check;
  int32_t showText;
  int32_t marginX;
  int32_t marginY;
  HFONT font;
};

class cBarcode : public cBase {
 public:
  static constexpr int kTypeCount = 9;

  cBarcode() : cBarcode(0) {}
  explicit cBarcode(int type) { setType(type); }

  // Out of 0-8 selects 0; the check-digit switch is cleared.
  void setType(int type);
  // The first symbology name equal to the argument (case counts; null is
  // empty); none selects 0. The check-digit switch is cleared.
  void setType(const char* name);
  void setRatio(int ratio) { ratio_ = ratio < 2 ? 2 : ratio; }
  void setDensity(int density) { density_ = density; }
  void setCheck(int check) { check_ = check; }
  void setText(int showText) { showText_ = showText; }
  void setMargin(int x, int y) {
    marginX_ = x;
    marginY_ = y;
  }
  void setFont(HFONT font) { font_ = font; }

  const char* typeName() const;
  int type() const { return type_; }
  int density() const { return density_; }
  int ratio() const { return ratio_; }
  int check() const { return check_; }
  int text() const { return showText_; }
  HFONT font() const { return font_; }
  int marginX() const { return marginX_; }
  int marginY() const { return marginY_; }

  int isCheckOptional() const { return type_ == 4 || type_ == 6 || type_ == 7; }
  int wantDensity() const { return type_ <= 7; }
  int wantRatio() const { return type_ <= 7 && type_ != 5; }

  // The block handed to the plug-in for this text and rectangle.
  BARCODEPARAMS params(HDC dc, const char* text, const RECT* rect) const;
  // The plug-in's answer; 0 for a type out of range, or when the plug-in or
  // its entry point is missing (the loader's message stays in the error state).
  int draw(HDC dc, const char* text, const RECT* rect) const;

 private:
  int32_t type_ = 0;
  int32_t ratio_ = 2;
  int32_t density_ = 0;
  int32_t check_ = 0;
  int32_t showText_ = 0;
  int32_t marginX_ = 0;
  int32_t marginY_ = 0;
  HFONT font_ = nullptr;
};

// Loads the library by name and calls its DrawBarcode with the block; 0 with
// the loader's message in the error state when either is missing.
int drawBarcodeWith(const char* library, const BARCODEPARAMS& block);
