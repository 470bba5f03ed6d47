#include "app/settings_part.h"

#include "app/main_state.h"
#include "app/settings_file.h"
#include "core/error_state.h"
#include "core/file_name.h"
#include "core/messages.h"
#include "platform/files/private_folder.h"
#include "platform/window/window.h"
#include "platform/window/window_styles.h"
#include "services/app_info.h"

void readSettingsAtStart(const char* settingsFile, cSettingsRecord* record) {
  if (!readSettingsFile(settingsFile, record)) qoErrorShow(qoApp()->getAppTopWindow());
}

void saveWindowPosition(HWND mainWindow) {
  RECT rect{};
  if (!GetWindowRect(mainWindow, &rect)) {
    qoErrorSetSystem(kMsgFailureInGetWindowPlacement);
    qoErrorShow(mainWindow);
    return;
  }
  SavedPlacement placement;
  placement.hasSize = true;
  placement.left = rect.left;
  placement.top = rect.top;
  placement.width = rect.right - rect.left;
  placement.height = rect.bottom - rect.top;
  placement.showCommand = IsZoomed(mainWindow) ? SW_MAXIMIZE : IsIconic(mainWindow) ? SW_SHOWMINIMIZED : SW_SHOWNORMAL;
  // Settings beside an application on a read-only medium or share cannot
  // keep the position: a box at every close would tell the user of
  // nothing they could mend, and nothing they did is lost.
  char folder[QO_MAX_PATH] = {};
  qoSplitPath(folder, mainState().settingsFile, QO_PATH_DRIVE_FOLDER);
  if (!qoplat::isWritableFolder(folder)) return;
  if (!writePositionFile(mainState().settingsFile, placement)) qoErrorShow(mainWindow);
}
