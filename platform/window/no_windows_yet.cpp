// Until the window system is in place no window can be created, so every
// handle names no window: these answer as Windows does for an invalid one.
#include "platform/system/last_error.h"
#include "platform/window/window.h"

extern "C" {

BOOL IsWindow(HWND) { return FALSE; }

int GetWindowTextLengthA(HWND) {
  SetLastError(ERROR_INVALID_WINDOW_HANDLE);
  return 0;
}

int GetWindowTextA(HWND, LPSTR buffer, int size) {
  if (buffer && size > 0) buffer[0] = 0;
  SetLastError(ERROR_INVALID_WINDOW_HANDLE);
  return 0;
}

HWND SetFocus(HWND) {
  SetLastError(ERROR_INVALID_WINDOW_HANDLE);
  return nullptr;
}

LRESULT SendMessageA(HWND, UINT, WPARAM, LPARAM) {
  SetLastError(ERROR_INVALID_WINDOW_HANDLE);
  return 0;
}
}

extern "C" {
HWND GetParent(HWND) {
  SetLastError(ERROR_INVALID_WINDOW_HANDLE);
  return nullptr;
}
}
