// Opening documents and addresses with the program registered for them.
//
// The verb's command comes from the classes root of the registry
// (platform/registry/registry.h): the class of an address is its scheme,
// the class of a file the default value of its extension's key; the
// command is "<class>\shell\<verb>\command" with "%1" standing for the
// target. The command is split into an argument vector (double quotes
// group) and started directly, never through a shell. A target file is
// never started itself, whatever its mode bits: opening a document never
// runs it.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/wintypes.h"

#define SEE_MASK_NOCLOSEPROCESS 0x00000040u
#define SEE_MASK_FLAG_DDEWAIT 0x00000100u
#define SEE_MASK_FLAG_NO_UI 0x00000400u
#define SW_SHOWNORMAL 1


struct SHELLEXECUTEINFOA {
  DWORD cbSize;
  ULONG fMask;
  HWND hwnd;
  LPCSTR lpVerb;
  LPCSTR lpFile;
  LPCSTR lpParameters;
  LPCSTR lpDirectory;
  int nShow;
  HINSTANCE hInstApp;  // 33 on success, as the shell reports it
};

extern "C" {

// Runs the verb ("open", "print", "play"; null is "open") on lpFile (a
// Windows-style file name, or an address). FALSE with the last error set:
// ERROR_FILE_NOT_FOUND for a missing file, ERROR_NO_ASSOCIATION when no
// command is registered for the verb, the spawn's error when the program
// cannot start, ERROR_INVALID_FUNCTION when a helper that reports back
// (xdg-open, lp) ends with a failure.
BOOL ShellExecuteExA(SHELLEXECUTEINFOA* info);
}

namespace qoplat {

// Starts a program: the argument vector (argv[0] looked up on PATH) and
// whether to wait for it. Waiting gives its exit status when it ends
// within 2 seconds (0 when it is still running then); otherwise 0 once
// started; -1 (errno set) when it could not start.
using ProcessLauncher = std::function<int(const std::vector<std::string>& argv, bool wait)>;

// Replaces the launcher (tests record instead of starting anything); an
// empty function puts the real one back.
void setProcessLauncher(ProcessLauncher launcher);

// Splits a command line into arguments: blanks separate, double quotes
// group, "%1" becomes the target.
std::vector<std::string> commandArguments(const std::string& command, const std::string& target);

}  // namespace qoplat
