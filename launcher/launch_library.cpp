// Exercised by tests/launcher/launcher_test.cpp.
#include "launcher/launch_library.h"

#include "platform/system/modules.h"
#include "platform/ui/message_box.h"

namespace {

// Loads the main library, finds its entry by name and passes the four start-up arguments through
// unchanged, returning whatever the entry returns; either failing step shows a message box and
// gives -1.
constexpr const char* kMainLibrary = "QO.11.DLL";
constexpr const char* kEntryName = "qoxInit";

int fail(const char* text) {
  MessageBoxA(nullptr, text, "Error", MB_ICONHAND | MB_OK);
  return -1;
}

}  // namespace

int launchLibrary(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int showCommand) {
  HMODULE library = LoadLibraryA(kMainLibrary);
  // A failed load ends here with its own message, so the entry is looked up only in a module that
  // did load.
  if (!library) return fail("Can not load DLL.");
  auto entry = reinterpret_cast<QoxInitProc>(reinterpret_cast<void*>(GetProcAddress(library, kEntryName)));
  // The library stays loaded in both cases; the process ends soon after.
  if (!entry) return fail("Can not get procedure.");
  return entry(instance, previous, commandLine, showCommand);
}

int WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int showCommand) {
  return launchLibrary(instance, previous, commandLine, showCommand);
}
