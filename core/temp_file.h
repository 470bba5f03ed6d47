// A new temporary file under a unique name, created exclusively.
#pragma once

#include "platform/files/file_api.h"

// Creates a new file named by _GetTempFileName in the folder (the temporary
// folder when it is empty) with the extension, open for reading and writing
// without sharing; its name goes into out (QO_MAX_PATH bytes). Null when no
// name could be taken.
HFILE qoCreateTempFile(char* out, const char* folder, const char* extension);
