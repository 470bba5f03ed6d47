// Exercised by tests/platform/input_method_test.cpp.
#include "platform/window/imm.h"

#include "platform/window/backend.h"
#include "platform/window/window.h"

namespace {

// Answers the input method calls from one static context. ImmGetContext gives the same handle for
// any existing window, and a mode set through one window is therefore read through all of them.
constexpr uint32_t kSharedContext = 1;

struct InputContext {
  DWORD conversion = IME_CMODE_ALPHANUMERIC;
  DWORD sentence = IME_SMODE_NONE;
};

InputContext& sharedContext() {
  static InputContext context;
  return context;
}

bool known(HIMC context) { return context.id == kSharedContext; }

}  // namespace

extern "C" {

HIMC ImmGetContext(HWND window) { return IsWindow(window) ? HIMC(kSharedContext) : HIMC(); }

// Nothing is counted or freed; the result only tells whether the handle is the shared one.
BOOL ImmReleaseContext(HWND, HIMC context) { return known(context); }

BOOL ImmGetConversionStatus(HIMC context, DWORD* conversion, DWORD* sentence) {
  if (!known(context)) return FALSE;
  if (conversion) *conversion = sharedContext().conversion;
  if (sentence) *sentence = sharedContext().sentence;
  return TRUE;
}

BOOL ImmSetConversionStatus(HIMC context, DWORD conversion, DWORD sentence) {
  if (!known(context)) return FALSE;
  // Both values are kept whole, though only the native bit reaches the display.
  sharedContext().conversion = conversion;
  sharedContext().sentence = sentence;
  // The display's input method follows, as the window system's own does.
  qoplat::displayBackend().inputModeAsked(conversion & IME_CMODE_NATIVE);
  return TRUE;
}
}
