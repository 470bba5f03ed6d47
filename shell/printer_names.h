// Printers as the system profile names them, for the printing layer: the
// device, its driver and its port, and the names record of the common
// dialogs built from them.
#pragma once

#include <string>

#include "platform/system/global_memory.h"

struct PrinterNames {
  std::string device, driver, port;  // CP949
};

// The printer of that name ("Can not find the specified printer device : "
// or the driver's message left when the profile does not know it).
bool profilePrinter(const char* name, PrinterNames* out);
// The default printer, or false with the profile's message.
bool profileDefaultPrinter(PrinterNames* out);
// The printer a job names when the profile knows it, else the default one.
bool findJobPrinter(const char* printer, PrinterNames* out);
// A DEVNAMES block naming the printer, and the names a block holds.
HGLOBAL makeDevNames(const PrinterNames& names);
PrinterNames readDevNames(HGLOBAL block, const PrinterNames& fallback);
