// The configuration sheet ("환경 설정"): the pages through which the user
// changes the application's local settings (the work folder, the zip-code
// table, the path aliases, the outside-line number), and how a confirmed
// sheet is written to the settings file and takes effect for the run.
#pragma once

#include "platform/wintypes.h"

struct cSettingsRecord;

// The pages, in their order on the sheet.
enum : int { CONFIG_PAGE_FILE = 0, CONFIG_PAGE_ALIAS = 1, CONFIG_PAGE_OTHERS = 2, CONFIG_PAGE_COUNT = 3 };

// Runs the sheet over the record's values; when the user confirms it, the
// record takes the values, the settings file is rewritten and the
// application uses them at once (its work folder, zip-code table, aliases
// and outside line). Answers 1 when confirmed, 0 when cancelled. What
// cannot be written or opened is shown on the owner; the rest still
// applies.
int applySettings(cSettingsRecord& record, HWND owner);

// The page that was active when the sheet last closed (the next showing
// opens on it); CONFIG_PAGE_FILE before the first.
int lastConfigPage();
