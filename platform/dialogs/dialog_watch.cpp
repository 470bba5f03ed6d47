// Exercised by tests/platform/dialog_test.cpp.
#include "platform/dialogs/dialog_watch.h"

#include "platform/window/backend.h"

namespace qoplat {
namespace {
// Holds the one watcher that may answer in place of a person; setting another hands back the
// previous one, so that a caller can restore it.
CommonDialogWatcher* watcher = nullptr;
}

CommonDialogWatcher* setCommonDialogWatcher(CommonDialogWatcher* w) {
  CommonDialogWatcher* before = watcher;
  watcher = w;
  return before;
}

DialogAnswer askCommonDialogWatcher(CommonDialog kind, void* record, DialogChoice* choice) {
  // Cleared first, so that an earlier dialog's error is not taken for this one's.
  setCommDlgExtendedError(0);
  if (watcher) return watcher->answerDialog(kind, record, choice);
  return displayBackend().showsWindows() ? DialogAnswer::Show : DialogAnswer::Cancel;
}

}  // namespace qoplat
