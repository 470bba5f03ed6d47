#include "app/settings_part.h"

#include "app/config_sheet.h"
#include "app/help_file.h"
#include "app/main_commands.h"
#include "app/main_state.h"
#include "app/settings_file.h"
#include "core/error_state.h"
#include "core/messages.h"
#include "platform/window/window.h"
#include "platform/window/window_styles.h"
#include "services/app_info.h"

void cSettingsPart::readSettings(const char* settingsFile, cSettingsRecord* record) {
  if (!readSettingsFile(settingsFile, record)) qoErrorShow(qoApp()->getAppTopWindow());
}

bool cSettingsPart::readWindowPosition(const char* settingsFile, SavedPlacement* placement) {
  return readPositionFile(settingsFile, placement);
}

void cSettingsPart::saveWindowPosition(HWND mainWindow) {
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
  if (!writePositionFile(mainState().settingsFile, placement)) qoErrorShow(mainWindow);
}

bool cSettingsPart::applySettings(HWND owner, cSettingsRecord* record) {
  return ::applySettings(*record, owner) != 0;
}

LRESULT cSettingsPart::onMainCommand(HWND mainWindow, WPARAM wParam, LPARAM) {
  return runMainCommand(mainWindow, LOWORD(wParam));
}

int cSettingsPart::showHelp(HWND owner, int* request) { return ::showHelp(owner, request); }

cSettingsPart& settingsPart() {
  static cSettingsPart part;
  return part;
}
