// cColor: a small popup for choosing a colour from a fixed palette of 64,
// with a button that opens the standard colour dialog for any other. The
// choice goes to the owner window as WM_APP + 1001 (wParam the caller's
// id, lParam the colour). The class is exported whole.
#pragma once

#include "platform/gdi/gdi.h"
#include "platform/window/window.h"

#define QOCAL_CLASS_EXPORT __attribute__((visibility("default")))

constexpr UINT kColorChosen = 0x8000 + 1001;

class QOCAL_CLASS_EXPORT cColor {
 public:
  static constexpr int kWidth = 158;
  static constexpr int kHeight = 190;
  static constexpr int kOtherButtonId = 1;

  cColor();
  ~cColor();
  cColor& operator=(const cColor& other);

  void regClass();
  // Shows the picker at (x, y) from the owner window's top-left corner
  // (kept on the desktop) for the colour; its window.
  HWND ShowColor(int x, int y, HWND owner, COLORREF colour, unsigned id, COLORREF* customColors);
  // The standard colour dialog on the pointed-to colour, which takes the
  // person's choice when confirmed; the colour as it was.
  COLORREF SelectColor(COLORREF* colour);
  void onDraw(HDC dc);
  void colorfill(HDC dc, int x, int y, COLORREF colour);
  void buttonup(HDC dc, int x, int y);
  void buttondown(HDC dc, int x, int y);
  void buttondown1(HDC dc, int x, int y);
  void buttonclear(HDC dc, int x, int y);
  // Hover and click at coordinates from the palette's origin.
  void mousemove(int x, int y);
  void mousedown(int x, int y);

  // What the popup's window procedure asks of it.
  void onCreate(HWND window);
  void onOther();
  HWND window() const { return popup; }

 private:
  struct Cell {
    int x = 0, y = 0;
    int pressed = 0;
  };
  void markCurrent();
  void frame(HDC dc, int x, int y, COLORREF topLeft, COLORREF bottomRight);
  void choose(COLORREF colour);

  HINSTANCE module{};
  HWND popup{};
  HWND owner{};
  HWND otherButton{};
  int size = 18;
  Cell cells[8][8];
  int hoverCol = -1, hoverRow = -1;
  COLORREF current = 0;
  int selCol = -1, selRow = -1;
  unsigned id = 0;
  int inPalette = 0;
  COLORREF* custom = nullptr;
};

// The palette colour of a cell (row, column from 0).
COLORREF paletteColor(int row, int col);
