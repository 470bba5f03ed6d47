// A run with nobody to see it can still be looked at afterwards: when the
// application first waits for input, its main window is written as a PNG
// and then closed, as a person closes it after looking. The launcher
// arranges this when no display shows the windows and a picture is asked
// for.
#pragma once

// The environment setting that names the picture's file.
constexpr const char* kHeadlessPictureSetting = "QO_HEADLESS_PICTURE";

// Installs the watcher when nothing shows the windows and the setting names
// a file; the picture is of the window the run time reports as its top
// window.
void watchHeadlessRun();
