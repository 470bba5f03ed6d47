// The process entry of qolaunch: builds the four start-up arguments a
// windowed program receives and runs WinMain with them.
// Exercised by tests/launcher/launcher_test.cpp.
#include <string>

#include "launcher/headless_picture.h"
#include "launcher/launch_library.h"
#include "platform/system/modules.h"
#include "platform/text/cp949.h"

namespace {

constexpr int kShowNormal = 1;

// The command line after the program name, arguments joined by blanks and
// quoted where they hold blanks, in the system's code page.
std::string commandLineOf(int argc, char** argv) {
  std::string line;
  for (int i = 1; i < argc; ++i) {
    std::string arg(argv[i]);
    if (!line.empty()) line += ' ';
    if (arg.empty() || arg.find_first_of(" \t") != std::string::npos) {
      line += '"' + arg + '"';
    } else {
      line += arg;
    }
  }
  return qoplat::utf8ToCp949(line);
}

}  // namespace

int main(int argc, char** argv) {
  std::string commandLine = commandLineOf(argc, argv);
  watchHeadlessRun();
  return WinMain(GetModuleHandleA(nullptr), nullptr, commandLine.data(), kShowNormal);
}
