// The driver manager's installer library stays in the process from the
// bridge's loading on: drivers load it for every connection to read their
// settings, and each time it was unloaded with the connection again, what
// it had kept for the process was lost.
// Exercised by tests/qoodbc/bridge_connection_test.cpp.
#include <dlfcn.h>

namespace {

[[maybe_unused]] void* const keptInstallerLibrary = dlopen("libodbcinst.so.2", RTLD_NOW | RTLD_NODELETE);

}  // namespace
