// cButton: the run time's own owner-painted push button. It paints a
// picture and/or a caption, flat (framed only under the pointer) or 3-D,
// shows its comment as a tooltip and status-bar text while the pointer
// rests on it, can be two-state, and can repeat its click while held. The
// tool bar's buttons, the small buttons inside grids and combo edits and the
// button objects of forms are all cButtons.
#pragma once

#include <cstdint>

#include "core/cstring.h"
#include "core/image.h"
#include "shell/wnd.h"

// The button's state bits.
enum : int32_t { kButtonChecked = 1, kButtonHot = 2, kButtonPressed = 4, kButtonDisabled = 8 };
// Its style bits: repeat while held, two-state, and (with two-state)
// latching: a click checks but never unchecks.
enum : int32_t { kButtonAutoRepeat = 1, kButtonTwoState = 2, kButtonLatching = 4 };

// The button's timers: the hover check, the start of repeating and the
// repeat itself.
enum : UINT_PTR { kButtonHoverTimer = 100, kButtonStartTimer = 101, kButtonRepeatTimer = 102 };

class cButton : public cWnd {
 public:
  // Creates the window hidden, at 0,0 with no size: the owner places and
  // shows it. `framed` nonzero gives the 3-D look, else the flat one.
  cButton(HWND parent, unsigned short id, int framed, int style);
  ~cButton() override;
  // One window, one object: a button is never copied.
  cButton(const cButton&) = delete;
  cButton& operator=(const cButton&) = delete;

  void enable() override;
  void disable() override;
  void setFocus() override;
  // Stores the caption, sets the window title and repaints.
  void setText(const char* newText) override;

  // Stored only; the next paint uses them. The bitmap and palette are not
  // owned; a bitmap wins over an image.
  void setBitmap(HBITMAP picture, HPALETTE picturePalette);
  void setImage(const cImage& picture);
  void setComment(const char* text);
  void setCheck(int checked);
  int isChecked() const { return (buttonState & kButtonChecked) != 0; }
  int32_t state() const { return buttonState; }

  // The messages of the button's window once its object is attached.
  LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam);
  void attach(HWND window) { hwnd = window; }

 private:
  void paintNow();
  void paint(HDC dc);
  void clickRule();
  void startTimer(UINT_PTR id, UINT elapse, int32_t& runs);
  void stopRepeatTimers();
  void destroyStep();
  void onMouseMove(WPARAM keys, LPARAM position);
  void onLeftDown();
  void onLeftUp(LPARAM position);
  void onTimer(UINT_PTR id);

  HBITMAP bitmap = nullptr;
  HPALETTE palette = nullptr;
  cImage image;
  cString comment;
  int32_t hoverTimerOn = 0;
  int32_t startTimerOn = 0;
  int32_t repeatTimerOn = 0;
  int32_t repeatPaused = 1;
  int32_t buttonState = 0;
  int32_t buttonStyle = 0;
};

cButton* newButton(HWND parent, unsigned short id, int framed, int style);
void deleteButton(cButton* button);

LRESULT CALLBACK qoButtonProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
