// Printers as the system profile names them, for the printing layer: the
// device, its driver and its port, and the names record of the common
// dialogs built from them.
// Exercised by tests/shell/print_functions_test.cpp.
#pragma once

#include <cstdint>
#include <string>

#include "platform/system/global_memory.h"

// The driver and the port of a printer that prints into a file.
inline constexpr char kDriverOfPrinters[] = "winspool";
inline constexpr char kPrintToFilePort[] = "FILE:";

struct PrinterNames {
  std::string device, driver, port;  // CP949
};

// The printer of that name ("Can not find the specified printer device : "
// or the driver's message left when the profile does not know it).
bool profilePrinter(const char* name, PrinterNames* out);
// The default printer, or false with the profile's message.
bool profileDefaultPrinter(PrinterNames* out);
// The page without a printer, on which pages are laid out while the system
// has no default printer: the port that prints into a file, measured
// without a print server on the paper its settings name (A4 unless they
// say otherwise) at the resolution printers use.
PrinterNames pageWithoutPrinter();
// A settings block for it with the four settings given, taken as a
// printer's driver takes them; the values receive the block's.
HGLOBAL settingsWithoutPrinter(int16_t* orientation, int16_t* paperSize, int16_t* paperLength, int16_t* paperWidth);
// The printer a job names when the profile knows it, else the default one.
bool findJobPrinter(const char* printer, PrinterNames* out);
// A DEVNAMES block naming the printer, and the names a block holds.
HGLOBAL makeDevNames(const PrinterNames& names);
PrinterNames readDevNames(HGLOBAL block, const PrinterNames& fallback);
