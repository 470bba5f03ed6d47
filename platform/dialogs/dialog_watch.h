// Who answers a common dialog: the watcher, the person at the display, or
// (headless) a cancel. Internal to platform/.
#pragma once

#include "platform/dialogs/common_dialogs.h"

namespace qoplat {

// Clears the extended error and asks; Show means run the real dialog.
DialogAnswer askCommonDialogWatcher(CommonDialog kind, void* record, DialogChoice* choice);

}  // namespace qoplat
