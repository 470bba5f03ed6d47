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
