// What the built-ins that work on the run's table share: the storage
// engine's table behind it (null when the run has none) and the resolving
// of a file name a procedure gives.
#pragma once

#include "core/cstring.h"

class cExecutor;
class cTable;

// The storage engine's table of the run; null without one.
cTable* runStoredTable(cExecutor& executor);

// A file name as the run sees it: with a view, a full path in the folder
// of the view's document; without one, as given with a leading path alias
// (or "HOME:") expanded.
cString resolveRunFileName(cExecutor& executor, const char* name);
