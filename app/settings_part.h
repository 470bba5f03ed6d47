// The settings part of the shell: start-up reads the settings file through
// it, the main window saves its position through it when it closes, and
// the configuration sheet and the main window's commands run through it.
#pragma once

#include "app/main_settings.h"

class cSettingsPart : public cMainSettings {
 public:
  void readSettings(const char* settingsFile, cSettingsRecord* record) override;
  bool readWindowPosition(const char* settingsFile, SavedPlacement* placement) override;
  void saveWindowPosition(HWND mainWindow) override;
  bool applySettings(HWND owner, cSettingsRecord* record) override;
  LRESULT onMainCommand(HWND mainWindow, WPARAM wParam, LPARAM lParam) override;
  int showHelp(HWND owner, int* request) override;
};

// The one settings part of the run.
cSettingsPart& settingsPart();
