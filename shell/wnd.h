// cWnd: the common base of every window object of the run time (controls,
// frames, views). It keeps the window handle and the look every control
// shares: font, background brush, seven colours, a border style drawn
// inside the window's area, and a text. The derived class creates the
// window, stores its handle here and this object in the window's word 0;
// the object never destroys the window.
#pragma once

#include <cstdint>

#include "core/cstring.h"
#include "core/memory.h"
#include "platform/wintypes.h"

class cWnd : public cBase {
 public:
  cWnd();
  // A copy refers to the same window; it makes its own brush of the same
  // fill colour, so that each object frees only the brush it owns.
  cWnd(const cWnd& other);
  cWnd& operator=(const cWnd& other);
  virtual ~cWnd();

  // Derived classes keep this order and add their own operations after it.
  virtual void enable();
  virtual void disable();
  virtual void setFocus();
  virtual void drawBorder();
  virtual cString text() const;
  // Stores the text; the window's caption is left alone.
  virtual void setText(const char* newText);
  // Stores the font and applies it (with redraw) to the window there is.
  virtual void setFont(HFONT newFont);
  virtual void setFillColor(COLORREF color);
  virtual void setTextColor(COLORREF color);
  virtual void deleteRow(int row);
  // Whether deleteRow with the flag would change something now (a record
  // to delete that is not deleted, or one to bring back that is), so that
  // a menu can grey the command that would do nothing; a window that does
  // not tell answers yes.
  virtual bool rowChangeable(int deleteFlag) const;

  HWND wnd() const { return hwnd; }
  HFONT font() const { return hfont; }
  HBRUSH brush() const { return hbrush; }
  COLORREF textColor() const { return colorText; }
  COLORREF fillColor() const { return colorFill; }
  COLORREF borderColor() const { return colorBorder; }
  void setBorderColor(COLORREF color) { colorBorder = color; }
  void setHighColor(COLORREF color) { colorHigh = color; }
  void setLightColor(COLORREF color) { colorLight = color; }
  void setShadowColor(COLORREF color) { colorShadow = color; }
  void setDarkColor(COLORREF color) { colorDark = color; }

  void show();
  void hide();
  int isVisible() const;
  int isEnabled() const;
  int isDisabled() const;
  void move(int x, int y);
  void size(int cx, int cy);
  void movesize(int x, int y, int cx, int cy);
  void setFocusable(int flag) { focusable = flag; }
  int isFocusable() const { return focusable; }
  void setBorder(int style) { border = style; }
  int borderStyle() const { return border; }
  int borderWidth() const;
  void repaint() const;

 protected:
  HWND hwnd;
  uint16_t ctrlId;
  HFONT hfont;
  HBRUSH hbrush;
  int32_t border;
  int32_t focusable;
  cString textValue;
  COLORREF colorFill;
  COLORREF colorText;
  COLORREF colorBorder;
  COLORREF colorHigh;
  COLORREF colorLight;
  COLORREF colorShadow;
  COLORREF colorDark;

 private:
  void copyFrom(const cWnd& other);
};
