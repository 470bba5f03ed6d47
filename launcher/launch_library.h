// Loads the main library by name and hands it the launcher's own start-up
// arguments. Nothing of the application lives here: the launcher's file
// name is what tells the run time which program package to open.
#pragma once

#include "platform/wintypes.h"

// The run time's entry, exported by the main library.
typedef int(WINAPI* QoxInitProc)(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int showCommand);

// Returns the run's exit code, or -1 after telling the user why the main
// library could not be started.
int launchLibrary(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int showCommand);

int WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int showCommand);
