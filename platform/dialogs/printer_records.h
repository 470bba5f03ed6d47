// The printer records the print and page set-up dialogs hand back: the
// settings record (DEVMODEA) and the names record (DEVNAMES) in global
// memory blocks, and the printer they name. Internal to platform/.
#pragma once

#include <string>
#include <vector>

#include "platform/dialogs/common_dialogs.h"
#include "platform/print/printer_device.h"

namespace qoplat::dialogs {

// The printer a dialog starts with: the one the names record names, else
// the default printer; its settings merged with the settings record. False
// when there is no printer at all.
bool startingPrinter(HGLOBAL devNames, HGLOBAL devMode, print::PrinterSettings* out);
// The printers to offer (CP949), the starting one among them.
std::vector<std::string> printerChoices(const std::string& current);
// Writes both records (making the blocks when they are null).
void writePrinterRecords(const print::PrinterSettings& s, HGLOBAL* devNames, HGLOBAL* devMode);

}  // namespace qoplat::dialogs
