// The settings file as start-up and the main window use it: read at start
// with a damaged file shown to the user, and the main window's place saved
// into it when the window closes.
#pragma once

#include "app/main_settings.h"
#include "platform/wintypes.h"

// Reads the settings file into the record (its alias paths override those
// of the package); a file that cannot be read is shown over the top window
// and the record keeps what it had.
void readSettingsAtStart(const char* settingsFile, cSettingsRecord* record);
// Saves the main window's rectangle and show command into the run's
// settings file; a failure is shown over the window.
void saveWindowPosition(HWND mainWindow);
