// Printers by name: the print server's queues, and a port that prints to a
// file. Internal to platform/.
#pragma once

#include "platform/print/printer_device.h"

namespace qoplat::print {

// The settings of the printer a CreateDC names: a file port ("FILE:" or a
// file name) needs no server and keeps the device name as given; otherwise
// the device must be a queue of the server, or empty for its default
// printer. False with ERROR_INVALID_PRINTER_NAME when there is none.
bool findPrinter(const char* device, const char* port, PrinterSettings* out);

}  // namespace qoplat::print
