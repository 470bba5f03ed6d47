// Exercised by tests/shell/library_start_test.cpp.
#include "shell/input_mode.h"

#include "core/app_identity.h"
#include "platform/window/imm.h"

// Answers 0 as well when the window has no input context or its status cannot be read.
int qoIsNativeCurrently(void) {
  HWND top = QueryAppTopWindow();
  HIMC context = ImmGetContext(top);
  DWORD conversion = 0, sentence = 0;
  bool native = context && ImmGetConversionStatus(context, &conversion, &sentence) && (conversion & IME_CMODE_NATIVE);
  if (context) ImmReleaseContext(top, context);
  return native ? 1 : 0;
}

// Without an input context the conversion word stays 0, so nothing is set and the answer is 2.
// With mode 0 and the native bit on, the bit is cleared and the answer is 1.
int qoSetCurLanguage(int mode) {
  HWND top = QueryAppTopWindow();
  HIMC context = ImmGetContext(top);
  DWORD conversion = 0, sentence = 0;
  if (context) ImmGetConversionStatus(context, &conversion, &sentence);
  bool wasNative = conversion & IME_CMODE_NATIVE;
  DWORD wanted = conversion;
  if (mode == 1) wanted |= IME_CMODE_NATIVE;
  else if (mode == 2) wanted &= ~DWORD(IME_CMODE_NATIVE);
  else wanted ^= IME_CMODE_NATIVE;
  if (context) {
    if (wanted != conversion) ImmSetConversionStatus(context, wanted, sentence);
    ImmReleaseContext(top, context);
  }
  return wasNative ? 1 : 2;
}
