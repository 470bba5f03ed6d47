// The window procedure shared by the controls whose object sits in window
// word 0 of their window: the creation record's object is attached on
// WM_CREATE, the input method's two start messages are answered 0 (these
// controls take no composition), and every other message goes to the
// object's `handle`, or to `fallback` while the window has no object.
// Exercised by tests/controls/control_states_test.cpp.
#pragma once

#include "platform/window/messages.h"
#include "platform/window/window.h"

template <class T>
T* windowObject(HWND window) {
  return reinterpret_cast<T*>(GetWindowLongPtrA(window, 0));
}

template <class T>
LRESULT objectWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, WNDPROC fallback) {
  switch (message) {
    case WM_CREATE: {
      auto* object = static_cast<T*>(reinterpret_cast<CREATESTRUCTA*>(lParam)->lpCreateParams);
      SetWindowLongPtrA(window, 0, reinterpret_cast<LONG_PTR>(object));
      if (object) object->attach(window);
      return 0;
    }
    case WM_IME_STARTCOMPOSITION:
    case WM_IME_SETCONTEXT:
      return 0;
  }
  T* object = windowObject<T>(window);
  return object ? object->handle(message, wParam, lParam) : fallback(window, message, wParam, lParam);
}
