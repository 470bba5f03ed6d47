#include "platform/print/cups_library.h"

#include <dlfcn.h>

namespace qoplat::print {
namespace {

template <typename F>
bool resolveCups(void* handle, const char* name, F& into) {
  into = reinterpret_cast<F>(dlsym(handle, name));
  return into != nullptr;
}

const CupsLibrary* loadCups() {
  // The soname the development package links against; never unloaded.
  void* handle = dlopen("libcups.so.2", RTLD_NOW | RTLD_LOCAL);
  if (!handle) return nullptr;
  static CupsLibrary cups;
  bool all = resolveCups(handle, "cupsGetDests2", cups.getDests2) &&
             resolveCups(handle, "cupsFreeDests", cups.freeDests) &&
             resolveCups(handle, "cupsGetDest", cups.getDest) &&
             resolveCups(handle, "cupsCopyDestInfo", cups.copyDestInfo) &&
             resolveCups(handle, "cupsFreeDestInfo", cups.freeDestInfo) &&
             resolveCups(handle, "cupsGetDestMediaByName", cups.getDestMediaByName) &&
             resolveCups(handle, "cupsAddOption", cups.addOption) &&
             resolveCups(handle, "cupsFreeOptions", cups.freeOptions) &&
             resolveCups(handle, "cupsPrintFile2", cups.printFile2) &&
             resolveCups(handle, "cupsLastErrorString", cups.lastErrorString) &&
             resolveCups(handle, "cupsLastError", cups.lastError) && resolveCups(handle, "cupsServer", cups.server) &&
             resolveCups(handle, "ippPort", cups.ippPort) && resolveCups(handle, "cupsEncryption", cups.encryption) &&
             resolveCups(handle, "httpConnect2", cups.httpConnect2) &&
             resolveCups(handle, "httpSetTimeout", cups.httpSetTimeout) &&
             resolveCups(handle, "httpClose", cups.httpClose);
  return all ? &cups : nullptr;
}

}  // namespace

const CupsLibrary* cupsLibrary() {
  static const CupsLibrary* loaded = loadCups();
  return loaded;
}

}  // namespace qoplat::print
