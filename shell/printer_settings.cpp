// Printers as the system profile names them, their settings records, their
// device contexts and the page set-up dialog over them.
// Exercised by tests/shell/print_functions_test.cpp.
#include <cstring>
#include <string>

#include "core/error_state.h"
#include "core/messages.h"
#include "platform/gdi/gdi.h"
#include "services/app_info.h"
#include "shell/print_functions.h"
#include "shell/printer_names.h"

namespace {

// Looks printers up in the system profile and turns the names found into a settings block, a
// device context or the page set-up dialog. getPrinterDC and prPageSetup both go through
// namedOrDefaultSettings, which tries the named printer, then the default one, then the page
// without a printer. The four settings travel as int16_t values, put into a record by applyFour
// and read back by readFour. Blocks are movable global memory, locked only while they are read or
// filled, and a block returned belongs to the caller. Lookups that have a fallback run between
// qoErrorStop and qoErrorStart, which must stay paired.
std::string field(const std::string& text, size_t* at) {
  size_t comma = text.find(',', *at);
  // With "winspool,Ne00:" and *at 0 this gives "winspool" and moves *at to 9; the next call gives
  // "Ne00:" and leaves *at at 14, the end. A further call gives an empty string, since substr
  // accepts a start equal to the size, so missing fields read as empty.
  std::string piece = text.substr(*at, comma == std::string::npos ? std::string::npos : comma - *at);
  *at = comma == std::string::npos ? text.size() : comma + 1;
  return piece;
}

std::string profileString(const char* section, const char* key, const char* fallback) {
  char value[kPrinterNameSize * 2] = {};
  // An entry longer than the buffer is cut to fit and still ends in a zero.
  GetProfileStringA(section, key, fallback, value, sizeof value);
  return value;
}

// The settings block's four values into the caller's.
void readFour(HGLOBAL block, int16_t* orientation, int16_t* paperSize, int16_t* paperLength, int16_t* paperWidth) {
  auto* mode = static_cast<const DEVMODEA*>(GlobalLock(block));
  // On a failed lock the caller's values stay as they were.
  if (!mode) return;
  *orientation = mode->dmOrientation;
  *paperSize = mode->dmPaperSize;
  *paperLength = mode->dmPaperLength;
  *paperWidth = mode->dmPaperWidth;
  GlobalUnlock(block);
}

// The settings a driver takes from the caller's four values: the
// orientation, and either a paper of the table or a size of the caller's
// own (which needs both lengths; without them the paper is A4).
void applyFour(DEVMODEA* mode, int16_t orientation, int16_t paperSize, int16_t paperLength, int16_t paperWidth) {
  // Any value other than landscape, 0 included, becomes portrait.
  mode->dmOrientation = orientation == DMORIENT_LANDSCAPE ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT;
  // A size of 0 or 256 asks for the caller's own: with lengths 2000 and 1000 it becomes
  // DMPAPER_USER with both kept, with either length 0 it becomes A4 with both lengths 0. A paper
  // of the table keeps its code and drops the lengths.
  const bool ownSize = paperSize == 0 || paperSize == DMPAPER_USER;
  const bool bothLengths = paperLength && paperWidth;
  mode->dmPaperSize = ownSize ? (bothLengths ? DMPAPER_USER : DMPAPER_A4) : paperSize;
  mode->dmPaperLength = ownSize && bothLengths ? paperLength : 0;
  mode->dmPaperWidth = ownSize && bothLengths ? paperWidth : 0;
  // A driver heeds only the members flagged here. The bits are added, so DM_COPIES set by
  // settingsWithoutPrinter survives.
  mode->dmFields |= DM_ORIENTATION | DM_PAPERSIZE | DM_PAPERLENGTH | DM_PAPERWIDTH;
}

// The settings block of a printer found by name or, failing that, of the
// default printer (the named one's failure is not kept); while no printer
// is set up at all, of the page without a printer.
HGLOBAL namedOrDefaultSettings(const char* printer, PrinterNames* names, int16_t* orientation, int16_t* paperSize,
                               int16_t* paperLength, int16_t* paperWidth, int apply) {
  if (printer && *printer) {
    qoErrorStop();
    HGLOBAL block = nullptr;
    if (profilePrinter(printer, names))
      block = prPrinterSettings(names->driver.c_str(), names->device.c_str(), names->port.c_str(), orientation,
                                paperSize, paperLength, paperWidth, apply);
    qoErrorStart();
    // A named printer that is known but gives no settings falls through to the default one.
    // prPrinterSettings writes the four values only on success, so the second try still starts
    // from the caller's request.
    if (block) return block;
  }
  qoErrorStop();
  const bool setUp = profileDefaultPrinter(names);
  qoErrorStart();
  if (!setUp) {
    *names = pageWithoutPrinter();
    // This block takes the four values whatever apply says, as there is no driver whose own
    // settings could be read instead.
    return settingsWithoutPrinter(orientation, paperSize, paperLength, paperWidth);
  }
  // Nothing is left to fall back on, so this call runs with errors on and its message stays for
  // the caller.
  return prPrinterSettings(names->driver.c_str(), names->device.c_str(), names->port.c_str(), orientation, paperSize,
                           paperLength, paperWidth, apply);
}

}  // namespace

bool profilePrinter(const char* name, PrinterNames* out) {
  std::string device = name ? name : "";
  // An empty name is not looked up and fails like an unknown one. A known printer's entry holds
  // the driver, then the port.
  std::string value = device.empty() ? "" : profileString("devices", device.c_str(), "");
  if (value.empty()) return qoErrorSetMsg((kMsgNoPrinterDeviceHead + device).c_str()) != 0;
  size_t at = 0;
  std::string driver = field(value, &at);
  std::string port = field(value, &at);
  // A missing driver is a failure, a missing port is not. In both failures out is left unwritten.
  if (driver.empty())
    return qoErrorSetMsg((kMsgNoPrinterDriverHead + device + kMsgNoPrinterDriverTail).c_str()) != 0;
  *out = PrinterNames{device, driver, port};
  return true;
}

bool profileDefaultPrinter(PrinterNames* out) {
  // The profile answers its default when it names no printer: there is none.
  std::string value = profileString("windows", "device", ",,,");
  if (value.empty() || value == ",,,") return qoErrorSetMsg(kMsgNoProfileDevice) != 0;
  // Here the device comes first: "Laser,winspool,Ne00:" gives the device "Laser", the driver
  // "winspool" and the port "Ne00:". The port may be empty.
  size_t at = 0;
  std::string device = field(value, &at);
  std::string driver = field(value, &at);
  std::string port = field(value, &at);
  if (device.empty()) return qoErrorSetMsg(kMsgNoProfileDeviceName) != 0;
  if (driver.empty()) return qoErrorSetMsg(kMsgNoProfileDriverName) != 0;
  *out = PrinterNames{device, driver, port};
  return true;
}

// The empty device name is what getPrinterDC tests to keep the caller's printer name.
PrinterNames pageWithoutPrinter() { return PrinterNames{"", kDriverOfPrinters, kPrintToFilePort}; }

HGLOBAL settingsWithoutPrinter(int16_t* orientation, int16_t* paperSize, int16_t* paperLength, int16_t* paperWidth) {
  // GHND zeroes the block, so the members not set below read as 0.
  HGLOBAL block = GlobalAlloc(GHND, sizeof(DEVMODEA));
  auto* mode = static_cast<DEVMODEA*>(GlobalLock(block));
  // Covers a failed allocation as well as a failed lock; only the latter has a block to free.
  if (!mode) {
    if (block) GlobalFree(block);
    qoErrorSetMsg(kMsgDocumentPropertiesFailed);
    return nullptr;
  }
  mode->dmSpecVersion = 0x0401;
  mode->dmSize = sizeof(DEVMODEA);
  mode->dmCopies = 1;
  mode->dmFields = DM_COPIES;
  applyFour(mode, *orientation, *paperSize, *paperLength, *paperWidth);
  GlobalUnlock(block);
  // The caller gets the values as applyFour settled them: a paper size of 0 without lengths comes
  // back as A4. readFour takes its own lock, so the block is unlocked first.
  readFour(block, orientation, paperSize, paperLength, paperWidth);
  return block;
}

// Only the profile is asked here; whether the printer can be opened shows later, in
// prPrinterSettings. The named printer's failure is suppressed, while the default printer's is
// reported by this function.
bool findJobPrinter(const char* printer, PrinterNames* out) {
  if (printer && *printer) {
    qoErrorStop();
    bool known = profilePrinter(printer, out);
    qoErrorStart();
    if (known) return true;
  }
  return profileDefaultPrinter(out);
}

HGLOBAL makeDevNames(const PrinterNames& names) {
  // The 3 is for the terminating zeros. With "winspool", "Laser" and "FILE:" after the 8-byte
  // record, the strings start at 8, 17 and 23 and the block takes 29 bytes.
  size_t bytes = sizeof(DEVNAMES) + names.driver.size() + names.device.size() + names.port.size() + 3;
  HGLOBAL block = GlobalAlloc(GHND, bytes);
  auto* record = static_cast<DEVNAMES*>(GlobalLock(block));
  if (!record) return block;
  char* base = reinterpret_cast<char*>(record);
  size_t at = sizeof(DEVNAMES);
  auto put = [&](const std::string& text) {
    std::memcpy(base + at, text.c_str(), text.size() + 1);
    // Offsets count from the start of the record and are 16 bits wide, so record and names
    // together must stay below 64 KB.
    WORD offset = static_cast<WORD>(at);
    at += text.size() + 1;
    return offset;
  };
  record->wDriverOffset = put(names.driver);
  record->wDeviceOffset = put(names.device);
  record->wOutputOffset = put(names.port);
  GlobalUnlock(block);
  return block;
}

PrinterNames readDevNames(HGLOBAL block, const PrinterNames& fallback) {
  auto* record = static_cast<const DEVNAMES*>(GlobalLock(block));
  if (!record) return fallback;
  const char* base = reinterpret_cast<const char*>(record);
  // PrinterNames lists the device first, the record the driver first. The strings are copied here,
  // before the unlock makes base unusable.
  PrinterNames names{base + record->wDeviceOffset, base + record->wDriverOffset, base + record->wOutputOffset};
  GlobalUnlock(block);
  return names;
}

extern "C" {

HGLOBAL prPrinterSettings(const char* driver, const char* device, const char* port, int16_t* orientation,
                          int16_t* paperSize, int16_t* paperLength, int16_t* paperWidth, int apply) {
  (void)driver;
  (void)port;
  std::string name = device ? device : "";
  HANDLE printer = nullptr;
  if (!OpenPrinterA(name.data(), &printer, nullptr)) {
    qoErrorSetSystem((kMsgOpenPrinterHead + name + kMsgOpenPrinterTail).c_str());
    return nullptr;
  }
  HWND owner = qoApp()->getAppTopWindow();
  HGLOBAL block = nullptr;
  // Asked with mode 0, the driver answers the bytes its record needs, which can exceed DEVMODEA
  // because private driver data follows it.
  LONG size = DocumentPropertiesA(owner, printer, name.data(), nullptr, nullptr, 0);
  if (size > 0) block = GlobalAlloc(GHND, static_cast<size_t>(size));
  auto* mode = static_cast<DEVMODEA*>(GlobalLock(block));
  bool ok = mode && DocumentPropertiesA(owner, printer, name.data(), mode, nullptr, DM_OUT_BUFFER) >= 0;
  if (ok && apply) {
    DEVMODEA wanted = *mode;
    applyFour(&wanted, *orientation, *paperSize, *paperLength, *paperWidth);
    ok = DocumentPropertiesA(owner, printer, name.data(), mode, &wanted, DM_IN_BUFFER | DM_OUT_BUFFER) >= 0;
  }
  // Unlocked before the outcome is looked at, since one path frees the block and the other lets
  // readFour lock it again.
  if (mode) GlobalUnlock(block);
  if (!ok) {
    qoErrorSetMsg(kMsgDocumentPropertiesFailed);
    if (block) GlobalFree(block);
    ClosePrinter(printer);
    return nullptr;
  }
  // The values receive what the driver settled on, which may differ from the request. With apply 0
  // they are overwritten by the printer's own settings.
  readFour(block, orientation, paperSize, paperLength, paperWidth);
  ClosePrinter(printer);
  return block;
}

HDC getPrinterDC(char* printer, int16_t* orientation, int16_t* paperSize, int16_t* paperLength, int16_t* paperWidth) {
  PrinterNames names;
  HGLOBAL block = namedOrDefaultSettings(printer, &names, orientation, paperSize, paperLength, paperWidth, 1);
  HDC dc = nullptr;
  if (block) {
    auto* mode = static_cast<const DEVMODEA*>(GlobalLock(block));
    dc = CreateDCA(names.driver.c_str(), names.device.c_str(), names.port.c_str(), mode);
    GlobalUnlock(block);
    // The device context does not need the settings record once CreateDCA has returned.
    GlobalFree(block);
    // The page without a printer names none: the caller's name stays.
    if (dc && printer && !names.device.empty()) {
      // The name written is that of the printer really used, so a fallback to the default one
      // shows here. The caller's buffer must hold kPrinterNameSize bytes, as strncpy zero-fills
      // the rest.
      std::strncpy(printer, names.device.c_str(), kPrinterNameSize - 1);
      printer[kPrinterNameSize - 1] = 0;
    }
    if (!dc) qoErrorSetMsg(kMsgCreateDcFailed);
  }
  if (!dc) qoErrorSetTask(kMsgTaskGetPrinterDc);
  return dc;
}

int prPageSetup(HWND owner, const char* printer, int16_t* orientation, int16_t* paperSize, int16_t* paperLength,
                int16_t* paperWidth, RECT* margins) {
  PrinterNames names;
  // With apply 0 the call below overwrites the values it is given with the printer's own, so it
  // gets copies and the caller's request survives to be set in the block.
  int16_t o = *orientation, size = *paperSize, length = *paperLength, width = *paperWidth;
  HGLOBAL block = namedOrDefaultSettings(printer, &names, &o, &size, &length, &width, 0);
  if (!block) return 0;
  if (auto* mode = static_cast<DEVMODEA*>(GlobalLock(block))) {
    mode->dmOrientation = *orientation;
    mode->dmPaperSize = *paperSize;
    mode->dmFields |= DM_ORIENTATION | DM_PAPERSIZE;
    // For a paper of the table the printer's own lengths stay in the record.
    if (*paperSize == DMPAPER_USER) {
      mode->dmPaperLength = *paperLength;
      mode->dmPaperWidth = *paperWidth;
      mode->dmFields |= DM_PAPERLENGTH | DM_PAPERWIDTH;
    }
    GlobalUnlock(block);
  }
  PAGESETUPDLGA psd{};
  psd.lStructSize = sizeof psd;
  psd.hwndOwner = owner;
  psd.hDevMode = block;
  psd.hDevNames = makeDevNames(names);
  // PSD_MARGINS makes the dialog start from rtMargin instead of its default margins; 1000 stands
  // for 10 mm.
  psd.Flags = PSD_MARGINS | PSD_INHUNDREDTHSOFMILLIMETERS;
  psd.rtMargin = *margins;
  int confirmed = PageSetupDlgA(&psd) ? 1 : 0;
  if (confirmed) {
    // The lengths of a paper of the table are its own: only a size of the
    // caller's own hands them back, so that a set-up confirmed as it stood
    // changes nothing.
    int16_t length = *paperLength, width = *paperWidth;
    readFour(psd.hDevMode, orientation, paperSize, &length, &width);
    if (*paperSize == DMPAPER_USER) {
      *paperLength = length;
      *paperWidth = width;
    }
    *margins = psd.rtMargin;
  }
  // Freed through psd and not through block, because the dialog may have put other handles in
  // place of those it was given.
  GlobalFree(psd.hDevMode);
  GlobalFree(psd.hDevNames);
  return confirmed;
}
}
