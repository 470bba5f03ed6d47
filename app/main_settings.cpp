/*
 * Holds the one installed cMainSettings object that callers reach through mainSettings, and gives
 * the base class methods that do nothing.
 */
#include "app/main_settings.h"

#include "core/installed_service.h"

namespace {

cInstalledService<cMainSettings>& installedMainSettings() {
  static cInstalledService<cMainSettings> slot;
  return slot;
}

}  // namespace

void cMainSettings::readSettings(const char*, cSettingsRecord*) {}
// False leaves the caller's SavedPlacement untouched, so its hasSize keeps whatever it held
// before.
bool cMainSettings::readWindowPosition(const char*, SavedPlacement*) { return false; }
void cMainSettings::saveWindowPosition(HWND) {}
bool cMainSettings::applySettings(HWND, cSettingsRecord*) { return false; }
LRESULT cMainSettings::onMainCommand(HWND, WPARAM, LPARAM) { return 0; }
int cMainSettings::showHelp(HWND, int*) { return 0; }

cMainSettings& mainSettings() { return installedMainSettings().get(); }

cMainSettings* installMainSettings(cMainSettings* settings) { return installedMainSettings().install(settings); }
