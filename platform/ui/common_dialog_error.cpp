// Exercised by tests/platform/file_dialog_test.cpp.
// Exercised by tests/core/error_state_test.cpp.
#include "platform/ui/common_dialog_error.h"

namespace {
DWORD lastCommonDialogError = 0;
}

namespace qoplat {
void setCommDlgExtendedError(DWORD code) { lastCommonDialogError = code; }
}  // namespace qoplat

extern "C" {
DWORD CommDlgExtendedError(void) { return lastCommonDialogError; }
}
