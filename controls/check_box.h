// cCheckbox and cRadioButton: the run time's own owner-painted check box and
// radio button, the check-box and radio-button objects of forms. They are
// twins: the same press tracking, keys and transparent mode; a check box
// toggles, a radio button only turns itself on (turning off the others of
// its group is the form's business). The check box paints its classic
// sunken box and tick; the radio button hands its state to the shared radio
// look.
#pragma once

#include <cstdint>

#include "platform/window/messages.h"
#include "shell/wnd.h"

// Style bits: repaint through the parent, no background of its own.
enum : int32_t { kCheckTransparent = 1 };

class cCheckControl : public cWnd {
 public:
  ~cCheckControl() override;
  cCheckControl(const cCheckControl&) = delete;
  cCheckControl& operator=(const cCheckControl&) = delete;

  void enable() override;
  void disable() override;
  // Stores the caption and repaints.
  void setText(const char* newText) override;
  // Repaints only when the value changes.
  void setCheck(int checked);
  int isChecked() const { return checkedState; }
  int isPressed() const { return pressedState; }

  LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam);
  void attach(HWND window) { hwnd = window; }

 protected:
  cCheckControl(unsigned short id, const char* caption, int style);
  // Made by the derived constructors, once their painting exists.
  void createWindow(HWND parent, const char* className, WNDPROC proc);
  // Destroyed by the derived destructors too, while their painting exists.
  void destroyWindow();
  // The click rule: whether a click changes the state (and is posted).
  virtual bool clicked() = 0;
  virtual void paint(HDC dc) = 0;
  void repaintNow();
  void onFocus(bool gained);

  int32_t checkedState = 0;
  int32_t pressedState = 0;
  int32_t focusedState = 0;
  int32_t styleBits;
};

class cCheckbox : public cCheckControl {
 public:
  cCheckbox(HWND parent, unsigned short id, const char* caption, int style);
  ~cCheckbox() override { destroyWindow(); }

 private:
  bool clicked() override;
  void paint(HDC dc) override;
};

class cRadioButton : public cCheckControl {
 public:
  cRadioButton(HWND parent, unsigned short id, const char* caption, int style);
  ~cRadioButton() override { destroyWindow(); }

 private:
  bool clicked() override;
  void paint(HDC dc) override;
};

LRESULT CALLBACK qoCheckboxProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK qoRadioButtonProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
