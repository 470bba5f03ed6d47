// A run with nobody to see it can still be looked at afterwards: when the
// application first waits for input, its main window is written as a PNG,
// the start document is printed when that is asked for (the print dialog
// confirmed with its defaults, so to the default printer), and the window
// is then closed, as a person closes it after looking. The launcher
// arranges this when no display shows the windows and a picture or a
// print is asked for.
#pragma once

// The environment setting that names the picture's file.
constexpr const char* kHeadlessPictureSetting = "QO_HEADLESS_PICTURE";
// The environment setting that asks for the print (any value but empty).
constexpr const char* kHeadlessPrintSetting = "QO_HEADLESS_PRINT";
// The environment setting that names a document of the work folder to open
// over the start document once the picture is taken; the print is then
// that document's.
constexpr const char* kHeadlessOpenSetting = "QO_HEADLESS_OPEN";

// Installs the watcher when nothing shows the windows and a setting asks
// for its work; the picture is of the window the run time reports as its
// top window, the print is that window's print command.
void watchHeadlessRun();
