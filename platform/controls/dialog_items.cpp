// Reading and writing a dialog's controls by id.
// Exercised by tests/platform/dialog_test.cpp.
#include <cstdio>
#include <cstdlib>

#include "platform/controls/dialog_state.h"
#include "platform/controls/static.h"
#include "platform/system/last_error.h"

namespace {

HWND itemOrFail(HWND dialog, int id) {
  HWND control = GetDlgItem(dialog, id);
  if (!control) SetLastError(ERROR_CONTROL_ID_NOT_FOUND);
  return control;
}

}  // namespace

extern "C" {

BOOL SetDlgItemTextA(HWND dialog, int id, LPCSTR text) {
  HWND control = itemOrFail(dialog, id);
  return control ? SetWindowTextA(control, text) : FALSE;
}

UINT GetDlgItemTextA(HWND dialog, int id, LPSTR buffer, int size) {
  HWND control = itemOrFail(dialog, id);
  if (!control) {
    // Leaves an empty string rather than the buffer's old contents when the control is missing.
    if (buffer && size > 0) buffer[0] = '\0';
    return 0;
  }
  return static_cast<UINT>(GetWindowTextA(control, buffer, size));
}

BOOL SetDlgItemInt(HWND dialog, int id, UINT value, BOOL isSigned) {
  // Room enough for the longest case, "-2147483648", which takes 12 bytes with its NUL.
  char text[16];
  if (isSigned)
    std::snprintf(text, sizeof text, "%d", static_cast<int>(value));
  else
    std::snprintf(text, sizeof text, "%u", value);
  return SetDlgItemTextA(dialog, id, text);
}

// The text as a number: spaces before it, an optional minus when signed,
// then digits up to the end; anything else, or a value out of range,
// fails with 0.
UINT GetDlgItemInt(HWND dialog, int id, BOOL* translated, BOOL isSigned) {
  // Cleared first so that every early return reports failure; this is how a caller tells a real 0
  // from a failed read.
  if (translated) *translated = FALSE;
  char text[64];
  // A length of 0 can also mean an empty control. That case goes on and fails at the digit test
  // below.
  if (!GetDlgItemTextA(dialog, id, text, sizeof text) && !GetDlgItem(dialog, id)) return 0;
  const char* p = text;
  while (*p == ' ' || *p == '\t') ++p;
  bool negative = false;
  // In an unsigned read the minus is not consumed, so "-5" fails at the digit test.
  if (*p == '-' && isSigned) {
    negative = true;
    ++p;
  }
  if (*p < '0' || *p > '9') return 0;
  unsigned long long value = 0;
  for (; *p >= '0' && *p <= '9'; ++p) {
    value = value * 10 + static_cast<unsigned>(*p - '0');
    // Checked after each digit, so the 64-bit value cannot overflow however many digits follow.
    if (value > 0xFFFFFFFFull) return 0;
  }
  while (*p == ' ' || *p == '\t') ++p;
  // Trailing blanks are accepted: "12 " reads as 12, while "12a" and "1 2" fail here.
  if (*p) return 0;
  // The negative side reaches one further: "-2147483648" passes, "2147483648" does not.
  if (isSigned && value > (negative ? 0x80000000ull : 0x7FFFFFFFull)) return 0;
  if (translated) *translated = TRUE;
  // Negated as unsigned, which is defined even for 0x80000000; 5 becomes 0xFFFFFFFB.
  return negative ? static_cast<UINT>(0u - static_cast<UINT>(value)) : static_cast<UINT>(value);
}

BOOL CheckDlgButton(HWND dialog, int id, UINT check) {
  HWND control = itemOrFail(dialog, id);
  if (!control) return FALSE;
  SendMessageA(control, BM_SETCHECK, check, 0);
  return TRUE;
}

UINT IsDlgButtonChecked(HWND dialog, int id) {
  HWND control = itemOrFail(dialog, id);
  return control ? static_cast<UINT>(SendMessageA(control, BM_GETCHECK, 0, 0)) : 0;
}

BOOL CheckRadioButton(HWND dialog, int firstId, int lastId, int checkId) {
  if (!IsWindow(dialog)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  // Includes controls in hidden containers. For ids 10 to 12 with checkId 11, 10 and 12 are
  // cleared; a checkId outside the range clears them all.
  for (HWND control : qoplat::controls::dialogControls(dialog)) {
    int id = GetDlgCtrlID(control);
    if (id < firstId || id > lastId) continue;
    SendMessageA(control, BM_SETCHECK, id == checkId ? BST_CHECKED : BST_UNCHECKED, 0);
  }
  return TRUE;
}

LRESULT SendDlgItemMessageA(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam) {
  HWND control = itemOrFail(dialog, id);
  return control ? SendMessageA(control, message, wParam, lParam) : 0;
}
}
