// The application's settings file: a private-profile file next to the
// launcher holding the work folder, the zip-code table, the outside-line
// number, the main window's last position and local overrides of the
// program's path aliases. A write never changes the file in place: the new
// contents go to a file beside it that takes the old one's name only once
// it is complete, so a full disk or a killed process leaves the old
// settings whole. A file that is not a settings file at all is reported
// and left as it is.
#pragma once

#include "app/main_settings.h"

// Reads "WorkDir", "PostFile", "LineOut" and, for every alias of the
// record, its "Path Alias" folder (an empty or absent value keeps the
// program's path). Missing keys read as their defaults. A damaged file is
// reported through the error state and read as if it were empty; false then.
bool readSettingsFile(const char* fileName, cSettingsRecord* record);

// Writes "WorkDir", "PostFile", rewrites the whole "Path Alias" section, one
// key per alias in list order, and writes "LineOut" (empty text when
// negative). False with the error state set when nothing was written.
bool writeSettingsFile(const char* fileName, const cSettingsRecord& record);

// The saved "Position": false when none was saved or its width or height is
// below 50; left and top below 1 become 0.
bool readPositionFile(const char* fileName, SavedPlacement* placement);

// Writes "Position" as left, top, width, height and show command.
bool writePositionFile(const char* fileName, const SavedPlacement& placement);
