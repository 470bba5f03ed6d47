// The print server's client library, loaded on first use. It brings some
// thirty libraries of its own (Kerberos, TLS, service discovery, D-Bus)
// whose loading and relocation cost a new process more than the rest of
// its start; only printing needs them, so a start that prints nothing
// never loads them.
#pragma once

#include <cups/cups.h>

namespace qoplat::print {

// The entry points the printing layer calls, each typed as the library
// declares it.
struct CupsLibrary {
  decltype(&::cupsGetDests2) getDests2;
  decltype(&::cupsFreeDests) freeDests;
  decltype(&::cupsGetDest) getDest;
  decltype(&::cupsCopyDestInfo) copyDestInfo;
  decltype(&::cupsFreeDestInfo) freeDestInfo;
  decltype(&::cupsGetDestMediaByName) getDestMediaByName;
  decltype(&::cupsAddOption) addOption;
  decltype(&::cupsFreeOptions) freeOptions;
  decltype(&::cupsPrintFile2) printFile2;
  decltype(&::cupsLastErrorString) lastErrorString;
  decltype(&::cupsLastError) lastError;
  // Connections of our own, with time bounds, to the server the
  // environment names.
  decltype(&::cupsServer) server;
  decltype(&::ippPort) ippPort;
  decltype(&::cupsEncryption) encryption;
  decltype(&::httpConnect2) httpConnect2;
  decltype(&::httpSetTimeout) httpSetTimeout;
  decltype(&::httpClose) httpClose;
};

// The library with every entry point found, loaded once; null when it is
// not installed or lacks one of them (then no print server is reachable).
const CupsLibrary* cupsLibrary();

}  // namespace qoplat::print
