// Printers by name, their handles and settings records, the list of
// printers and the system profile's printer entries, all answered from the
// print server.
// Exercised by tests/platform/printing_test.cpp.
#include "platform/print/printer_lookup.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/files/host_path.h"
#include "platform/print/cups_printers.h"
#include "platform/system/last_error.h"
#include "platform/text/cp949.h"

namespace qoplat::print {
namespace {

// A name a file port keeps when the caller gives none.
constexpr char kFilePrinterName[] = "PDF";

// What a printer handle points to; OpenPrinterA allocates it and ClosePrinter frees it. Only the
// name is kept, so settings merged in DocumentPropertiesA last no longer than that call.
struct OpenedPrinter {
  std::string name;  // CP949
};

std::set<OpenedPrinter*>& openedPrinters() {
  static std::set<OpenedPrinter*> opened;
  return opened;
}

// The handle is looked up by address without being read, so one that is not in the set gives null
// instead of a stray access.
OpenedPrinter* openedOf(HANDLE h) {
  auto* p = static_cast<OpenedPrinter*>(h);
  return openedPrinters().count(p) ? p : nullptr;
}

std::vector<std::string> printerNamesCp949() {
  std::vector<std::string> names;
  for (const std::string& n : cupsPrinters()) names.push_back(utf8ToCp949(n));
  return names;
}

// Copies a text into a caller's buffer, cut to size - 1 bytes before a
// two-byte character that would not fit; the bytes copied.
DWORD copyCut(const std::string& text, LPSTR buffer, DWORD size) {
  if (!buffer || size == 0) return 0;
  size_t n = 0;
  while (n < text.size()) {
    // A byte from 0x80 up starts a pair unless it is the last byte. With size 4, two letters and a
    // pair stop after the letters, because 2 + 2 exceeds the 3 bytes left beside the NUL.
    size_t step = static_cast<unsigned char>(text[n]) >= 0x80 && n + 1 < text.size() ? 2 : 1;
    if (n + step > size - 1) break;
    n += step;
  }
  std::memcpy(buffer, text.data(), n);
  buffer[n] = 0;
  return static_cast<DWORD>(n);
}

// A list of NUL-ended names closed by a second NUL, cut as the profile cuts.
DWORD copyList(const std::vector<std::string>& names, LPSTR buffer, DWORD size) {
  if (!buffer || size < 2) return 0;
  DWORD at = 0;
  for (const std::string& n : names) {
    // The 2 stands for this name's NUL and the one closing the list: "PDF" alone needs size 5 and
    // returns 4.
    if (at + n.size() + 2 > size) {
      buffer[size - 2] = buffer[size - 1] = 0;
      return size - 2;
    }
    std::memcpy(buffer + at, n.c_str(), n.size() + 1);
    at += static_cast<DWORD>(n.size() + 1);
  }
  buffer[at] = 0;
  return at;
}

}  // namespace

bool findPrinter(const char* device, const char* port, PrinterSettings* out) {
  PrinterSettings s;
  std::string name = device ? device : "";
  // Tested first so that printing to a file works without a print server. A null, empty or queue
  // port goes on to the server's printers.
  if (port && portIsFile(port)) {
    s.printer = name.empty() ? kFilePrinterName : name;
    s.port = port;
    *out = s;
    return true;
  }
  // Server names are UTF-8 and the settings hold CP949, hence the conversion both ways; a missing
  // default leaves the name empty and fails below.
  if (name.empty()) name = utf8ToCp949(cupsDefaultPrinter());
  if (name.empty() || !cupsHasPrinter(cp949ToUtf8(name))) {
    SetLastError(ERROR_INVALID_PRINTER_NAME);
    return false;
  }
  s.printer = name;
  s.port = kQueuePort;
  *out = s;
  return true;
}

}  // namespace qoplat::print

using namespace qoplat::print;
using qoplat::sameNameIgnoringCase;
using qoplat::utf8ToCp949;

extern "C" {

BOOL OpenPrinterA(LPSTR name, HANDLE* printer, void*) {
  if (!printer) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  *printer = nullptr;
  PrinterSettings s;
  // An empty name is refused before findPrinter, which would take it for the default printer.
  if (!name || !*name || !findPrinter(name, nullptr, &s)) {
    SetLastError(ERROR_INVALID_PRINTER_NAME);
    return FALSE;
  }
  auto* p = new OpenedPrinter{s.printer};
  openedPrinters().insert(p);
  *printer = p;
  return TRUE;
}

BOOL ClosePrinter(HANDLE printer) {
  OpenedPrinter* p = openedOf(printer);
  if (!p) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  openedPrinters().erase(p);
  delete p;
  return TRUE;
}

LONG DocumentPropertiesA(HWND, HANDLE printer, LPSTR, DEVMODEA* out, DEVMODEA* in, DWORD mode) {
  OpenedPrinter* p = openedOf(printer);
  if (!p) {
    SetLastError(ERROR_INVALID_HANDLE);
    return -1;
  }
  if (mode == 0) return sizeof(DEVMODEA);
  PrinterSettings s;
  s.printer = p->name;
  s.port = kQueuePort;
  // Merging comes before filling so that one record can serve as both in and out: fillDevMode
  // begins by zeroing the record it fills.
  if ((mode & DM_IN_BUFFER) && in) mergeDevMode(*in, &s);
  if (mode & DM_OUT_BUFFER) {
    if (!out) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return -1;
    }
    fillDevMode(s, out);
  }
  return 1;  // IDOK
}

BOOL EnumPrintersA(DWORD, LPSTR, DWORD level, BYTE* buffer, DWORD size, DWORD* needed, DWORD* returned) {
  if (level != 4 || !needed || !returned) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::vector<std::string> names = printerNamesCp949();
  std::string fallback = utf8ToCp949(cupsDefaultPrinter());
  // The buffer holds the records first, then the names packed behind them. With 24-byte records,
  // printers "A" and "Lab" need 48 + 2 + 4 = 54 bytes, a figure reported even when the call fails
  // for lack of room.
  DWORD bytes = static_cast<DWORD>(names.size() * sizeof(PRINTER_INFO_4A));
  for (const std::string& n : names) bytes += static_cast<DWORD>(n.size() + 1);
  *needed = bytes;
  *returned = 0;
  if (!buffer || size < bytes) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return FALSE;
  }
  auto* infos = reinterpret_cast<PRINTER_INFO_4A*>(buffer);
  char* text = reinterpret_cast<char*>(buffer + names.size() * sizeof(PRINTER_INFO_4A));
  for (size_t i = 0; i < names.size(); ++i) {
    std::memcpy(text, names[i].c_str(), names[i].size() + 1);
    // The name pointer leads into the caller's buffer, so the records are good only while that
    // buffer is.
    infos[i] = PRINTER_INFO_4A{text, nullptr,
                               PRINTER_ATTRIBUTE_LOCAL | (names[i] == fallback ? PRINTER_ATTRIBUTE_DEFAULT : 0u)};
    text += names[i].size() + 1;
  }
  *returned = static_cast<DWORD>(names.size());
  return TRUE;
}

BOOL GetDefaultPrinterA(LPSTR buffer, DWORD* size) {
  if (!size) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::string name = utf8ToCp949(cupsDefaultPrinter());
  if (name.empty()) {
    SetLastError(ERROR_INVALID_PRINTER_NAME);
    return FALSE;
  }
  // Sizes count the NUL, so "Lab" needs 4, and a null buffer serves to ask for the size.
  if (!buffer || *size < name.size() + 1) {
    *size = static_cast<DWORD>(name.size() + 1);
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return FALSE;
  }
  std::memcpy(buffer, name.c_str(), name.size() + 1);
  *size = static_cast<DWORD>(name.size() + 1);
  return TRUE;
}

DWORD GetProfileStringA(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR buffer, DWORD size) {
  // A null default counts as empty, and trailing spaces are dropped before it is used as an
  // answer.
  std::string fallback = defaultValue ? defaultValue : "";
  while (!fallback.empty() && fallback.back() == ' ') fallback.pop_back();
  std::string driverAndPort = std::string(kPrinterDriver) + "," + kQueuePort;
  if (section && sameNameIgnoringCase(section, "windows")) {
    if (!key) return copyList({"device"}, buffer, size);
    if (sameNameIgnoringCase(key, "device")) {
      std::string name = utf8ToCp949(cupsDefaultPrinter());
      // A default printer Lab reads "Lab,winspool,CUPS:"; with no default printer, control falls
      // through to the caller's default text.
      if (!name.empty()) return copyCut(name + "," + driverAndPort, buffer, size);
    }
  } else if (section && sameNameIgnoringCase(section, "devices")) {
    std::vector<std::string> names = printerNamesCp949();
    if (!key) return copyList(names, buffer, size);
    for (const std::string& n : names)
      if (sameNameIgnoringCase(n, key)) return copyCut(driverAndPort, buffer, size);
  } else if (!section) {
    // A null section asks for the section names, as a null key asks for the keys within one.
    return copyList({"windows", "devices"}, buffer, size);
  }
  return copyCut(fallback, buffer, size);
}
}
