// Exercised by tests/platform/printing_test.cpp.
#include "platform/print/cups_library.h"

#include <dlfcn.h>

#include "platform/system/library_functions.h"

namespace qoplat::print {
namespace {

// Opens the client library and fills one table of function pointers, which cupsLibrary() hands out
// to its callers as a whole or not at all.
const CupsLibrary* loadCups() {
  // The soname the development package links against; never unloaded.
  void* handle = dlopen("libcups.so.2", RTLD_NOW | RTLD_LOCAL);
  if (!handle) return nullptr;
  // Static, because the returned pointer outlives this call.
  static CupsLibrary cups;
  // The chain stops at the first name not found, leaving the later pointers null.
  bool all = resolveFunction(handle, "cupsGetDests2", cups.getDests2) &&
             resolveFunction(handle, "cupsFreeDests", cups.freeDests) &&
             resolveFunction(handle, "cupsGetDest", cups.getDest) &&
             resolveFunction(handle, "cupsCopyDestInfo", cups.copyDestInfo) &&
             resolveFunction(handle, "cupsFreeDestInfo", cups.freeDestInfo) &&
             resolveFunction(handle, "cupsGetDestMediaByName", cups.getDestMediaByName) &&
             resolveFunction(handle, "cupsAddOption", cups.addOption) &&
             resolveFunction(handle, "cupsFreeOptions", cups.freeOptions) &&
             resolveFunction(handle, "cupsPrintFile2", cups.printFile2) &&
             resolveFunction(handle, "cupsLastErrorString", cups.lastErrorString) &&
             resolveFunction(handle, "cupsLastError", cups.lastError) && resolveFunction(handle, "cupsServer", cups.server) &&
             resolveFunction(handle, "ippPort", cups.ippPort) && resolveFunction(handle, "cupsEncryption", cups.encryption) &&
             resolveFunction(handle, "httpConnect2", cups.httpConnect2) &&
             resolveFunction(handle, "httpSetTimeout", cups.httpSetTimeout) &&
             resolveFunction(handle, "httpClose", cups.httpClose);
  // A partly filled table is withheld, so callers need to test only the table and not each pointer
  // in it.
  return all ? &cups : nullptr;
}

}  // namespace

const CupsLibrary* cupsLibrary() {
  // The initializer runs once, even with several threads calling. A null result is kept as well,
  // so a library installed later is noticed only by a new process.
  static const CupsLibrary* loaded = loadCups();
  return loaded;
}

}  // namespace qoplat::print
