// cColorCombo: the drop-down list of colours that the grid opens in a colour
// cell: sixteen named colours and "other", each drawn as a swatch with its
// name. qoGetColorName gives the same names to anyone who shows a colour as
// text.
#pragma once

#include <cstdint>

#include "core/cstring.h"
#include "core/memory.h"
#include "platform/window/owner_draw.h"
#include "platform/wintypes.h"

inline constexpr int kNamedColorCount = 16;
// The value of the "other colour" entry: outside the colour range, it asks
// for a colour to be chosen elsewhere.
inline constexpr COLORREF kOtherColor = 0x1000000;

// The named colours in the list's order (0x00BBGGRR).
COLORREF namedColor(int index);

class cColorCombo : public cBase {
 public:
  // A hidden drop-down list (system combo box) at 0,0 with no size, filled.
  cColorCombo(HWND parent, uint16_t id);
  ~cColorCombo();
  cColorCombo(const cColorCombo&) = delete;
  cColorCombo& operator=(const cColorCombo&) = delete;

  HWND wnd() const { return hwnd; }
  // White when nothing is chosen; kOtherColor for "other".
  COLORREF color() const;
  int curSel() const;
  // Chooses the named entry of exactly that colour, or nothing.
  void setCurSel(COLORREF colour);
  void setItemHeight(int which, int height);
  void showDropDown();
  void hideDropDown();
  int measureItem(MEASUREITEMSTRUCT* measure) const;
  int drawItem(const DRAWITEMSTRUCT* draw) const;

 private:
  HWND hwnd = nullptr;
  int32_t lineHeight;
};

// The name of a named colour, or "[red,green,blue]" in decimal.
void qoGetColorName(COLORREF colour, cString& name);
