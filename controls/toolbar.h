// cToolbar: a horizontal strip of up to 100 flat push buttons with a gripper
// at its left end and optional separators. It lays its buttons out itself,
// sizes itself to them, and turns a button's click into WM_COMMAND with the
// item's command id for its own parent. The main window's tool bar and the
// media player's buttons are built from it.
#pragma once

#include <cstdint>

#include "controls/button.h"
#include "core/value_arrays.h"
#include "shell/wnd.h"

// One button of a bar.
struct TBITEM {
  int32_t kind;         // 1: repeats while held; anything else: a plain button
  HBITMAP bitmap;       // the picture; not owned by the bar
  uint16_t command;     // sent to the bar's parent
  const char* comment;  // tooltip and status-bar text
};

class cToolbar : public cWnd {
 public:
  static constexpr int kMaxButtons = 100;
  // A show list ends at its first value of this or below; -1 is a separator.
  static constexpr int kSeparator = -1;
  static constexpr int kListEnd = -9;

  // Creates the window hidden at (-100, -100), 100 x 100; border kinds 1, 2,
  // 3 and 5 get a border (1 a line in the window-frame colour, 2 sunken, 3
  // and 5 raised).
  cToolbar(HWND parent, unsigned short id, int border);
  ~cToolbar() override;
  cToolbar(const cToolbar&) = delete;
  cToolbar& operator=(const cToolbar&) = delete;

  void drawBorder() override;

  // Replaces the buttons by min(n, 100) new ones made from the items; they
  // stay hidden until the next layout. Nothing for n <= 0 or no items.
  void setItem(const TBITEM* items, int n);
  // Copies the show list (button indexes and -1 separators, ended by a value
  // of -9 or below) and lays out; a null list changes nothing.
  void showItem(const int* list);
  // Each positive value replaces the button width or height; then lays out.
  void setButtonSize(int cx, int cy);
  // 0 enables and unchecks a button, 1 enables and checks it, 2 disables it.
  void setState(int index, int state);
  int isChecked(int index) const;
  using cWnd::size;
  // The bar's size after the last layout.
  SIZE size() const { return SIZE{width, height}; }
  int buttonCount() const { return count; }
  cButton* button(int index) const { return index >= 0 && index < count ? buttons[index] : nullptr; }
  const cArrayInt& separatorPositions() const { return separators; }

  // The messages of the bar's window once its object is attached.
  LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam);
  void attach(HWND window) { hwnd = window; }

 private:
  void deleteButtons();
  void layout();
  void place(int index, int* x);
  void paint(HDC dc);
  bool hasBorder() const;

  int32_t count = 0;
  cButton* buttons[kMaxButtons] = {};
  uint16_t commands[kMaxButtons] = {};
  int32_t showCount = 0;
  int32_t* showList = nullptr;
  int32_t width = 0;
  int32_t height = 0;
  int32_t buttonCx = 23;
  int32_t buttonCy = 23;
  cArrayInt separators;
};

cToolbar* newToolbar(HWND parent, unsigned short id, int border);
void deleteToolbar(cToolbar* bar);

LRESULT CALLBACK qoToolbarProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
