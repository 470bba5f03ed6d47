// Exercised by tests/platform/print_dialog_test.cpp.
#include "platform/dialogs/printer_records.h"

#include <algorithm>
#include <cstring>

#include "platform/print/cups_printers.h"
#include "platform/print/printer_lookup.h"
#include "platform/text/cp949.h"

namespace qoplat::dialogs {
namespace {

// Offsets count bytes from the start of the record to a NUL-ended string; 0 stands for no name.
std::string devNamesText(const DEVNAMES* names, WORD offset) {
  return offset ? std::string(reinterpret_cast<const char*>(names) + offset) : std::string();
}

}  // namespace

bool startingPrinter(HGLOBAL devNames, HGLOBAL devMode, print::PrinterSettings* out) {
  std::string device, port;
  if (auto* names = static_cast<const DEVNAMES*>(GlobalLock(devNames))) {
    device = devNamesText(names, names->wDeviceOffset);
    port = devNamesText(names, names->wOutputOffset);
    GlobalUnlock(devNames);
  }
  // Names that match no printer fall back to the default one. The settings record is merged only
  // afterwards, so that it lands on whichever printer was found.
  if (!print::findPrinter(device.c_str(), port.c_str(), out) && !print::findPrinter("", nullptr, out)) return false;
  if (auto* mode = static_cast<const DEVMODEA*>(GlobalLock(devMode))) {
    print::mergeDevMode(*mode, out);
    GlobalUnlock(devMode);
  }
  return true;
}

std::vector<std::string> printerChoices(const std::string& current) {
  std::vector<std::string> names;
  // CUPS names are converted before the comparison because current is in CP949.
  for (const std::string& n : print::cupsPrinters()) names.push_back(utf8ToCp949(n));
  if (!current.empty() && std::find(names.begin(), names.end(), current) == names.end()) names.push_back(current);
  return names;
}

void writePrinterRecords(const print::PrinterSettings& s, HGLOBAL* devNames, HGLOBAL* devMode) {
  // An existing settings block is filled in place, so it must hold a whole DEVMODEA.
  if (!*devMode) *devMode = GlobalAlloc(GHND, sizeof(DEVMODEA));
  if (auto* mode = static_cast<DEVMODEA*>(GlobalLock(*devMode))) {
    print::fillDevMode(s, mode);
    GlobalUnlock(*devMode);
  }
  const std::string driver = print::kPrinterDriver;
  // The names block is replaced each time because its size follows the strings, so the old handle
  // is dead afterwards. The 3 is for the ending NULs: with lengths 8, 5 and 4 after the 8-byte
  // header the block takes 28 bytes, and the offsets below come to 8, 17 and 23.
  size_t bytes = sizeof(DEVNAMES) + driver.size() + s.printer.size() + s.port.size() + 3;
  if (*devNames) GlobalFree(*devNames);
  *devNames = GlobalAlloc(GHND, bytes);
  if (auto* names = static_cast<DEVNAMES*>(GlobalLock(*devNames))) {
    char* base = reinterpret_cast<char*>(names);
    WORD at = sizeof(DEVNAMES);
    for (auto [text, field] : {std::pair{&driver, &DEVNAMES::wDriverOffset}, std::pair{&s.printer, &DEVNAMES::wDeviceOffset},
                               std::pair{&s.port, &DEVNAMES::wOutputOffset}}) {
      names->*field = at;
      std::memcpy(base + at, text->c_str(), text->size() + 1);
      at = static_cast<WORD>(at + text->size() + 1);
    }
    names->wDefault = utf8ToCp949(print::cupsDefaultPrinter()) == s.printer ? DN_DEFAULTPRN : 0;
    GlobalUnlock(*devNames);
  }
}

}  // namespace qoplat::dialogs
