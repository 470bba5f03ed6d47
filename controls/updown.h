// cUpdown: the run time's spin control: two arrow buttons in one window
// (above each other, or side by side) or a single one. A press sends the
// spin notification to the parent at once, again after 500 ms and then
// every 50 ms while held inside the pressed button. Its comment shows as a
// tooltip and status-bar text while the pointer rests on it.
#pragma once

#include <cstdint>

#include "core/cstring.h"
#include "shell/wnd.h"

// Style bits: side by side, or only one of the two buttons.
enum : int32_t { kUpdownHorizontal = 1, kUpdownOnlyFirst = 2, kUpdownOnlySecond = 4 };
// State bits of a button's look.
enum : int32_t { kUpdownPressed = 1, kUpdownDisabled = 2 };
// The spin timers: hover check, start of repeating, the repeat.
enum : UINT_PTR { kUpdownHoverTimer = 100, kUpdownStartTimer = 101, kUpdownRepeatTimer = 102 };

class cUpdown : public cWnd {
 public:
  // Created hidden with no size: the owner places and shows it.
  cUpdown(HWND parent, unsigned short id, int style);
  ~cUpdown() override;
  cUpdown(const cUpdown&) = delete;
  cUpdown& operator=(const cUpdown&) = delete;

  void enable() override;
  void disable() override;
  void setComment(const char* text) { comment = text ? text : ""; }

  // The two buttons' rectangles; (-10, -10, -1, -1) for a hidden one.
  RECT buttonRect(int index) const { return index ? secondRect : firstRect; }
  int activeButton() const { return active; }
  int32_t state() const { return stateBits; }

  LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam);
  void attach(HWND window) { hwnd = window; }

 private:
  void layout(int cx, int cy);
  void paintButton(HDC dc, int index) const;
  void repaintButton(int index) const;
  void spin();
  void stopTimers();
  void onMouseMove(WPARAM keys, LPARAM position);
  void onLeftDown(LPARAM position);
  void onLeftUp();
  void onTimer(UINT_PTR id);
  void destroyStep();

  RECT firstRect;
  RECT secondRect;
  int32_t active = 0;
  cString comment;
  int32_t hoverTimerOn = 0;
  int32_t startTimerOn = 0;
  int32_t repeatTimerOn = 0;
  int32_t repeatPaused = 1;
  int32_t stateBits = 0;
  int32_t styleBits;
};

// Paints one spin button in (left, top, right, bottom): `index` 0 points up
// (right when horizontal), 1 down (left); the colours are cWnd's seven in
// their order (fill, text, frame, highlight, light, shadow, dark shadow).
void drawUpdownButton(HDC dc, int left, int top, int right, int bottom, int style, int index, int state,
                      const COLORREF colours[7]);

LRESULT CALLBACK qoUpdownProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
