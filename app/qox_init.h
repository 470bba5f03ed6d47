// The run time's entry: the launcher calls it once and the whole life of
// the application runs inside the call.
#pragma once

#include "platform/wintypes.h"

extern "C" {
// Reads the program package beside the launcher, shows the logo and the
// main window with the start document, runs the message loop and releases
// everything. Only the launcher's instance is used. Answers the exit code
// (0 in normal operation), or -1 when the application could not start.
int WINAPI qoxInit(HINSTANCE launcherInstance, HINSTANCE previousInstance, char* commandLine, int showCommand);
}
