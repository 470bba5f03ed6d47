// The programs of a person's desktop for tests on a private X server: a
// window manager (openbox) and a Korean input method (ibus with
// ibus-hangul, or fcitx5 with fcitx5-hangul), each started with a home of
// its own, and ended with its whole process group at the end.
#pragma once

#include <sys/types.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/testkit/ends_with_test.h"

namespace qoplat::testkit {

// Where a program is on PATH; "" when it is not installed.
std::string installedProgram(const char* name);

class DesktopProgram {
 public:
  // Starts the command with the environment and these NAME=value pairs.
  DesktopProgram(const std::vector<std::string>& command, const std::vector<std::string>& environment);
  ~DesktopProgram();
  DesktopProgram(const DesktopProgram&) = delete;
  DesktopProgram& operator=(const DesktopProgram&) = delete;
  bool alive();
  // Stops it with its helpers (as a program too busy to answer) or lets
  // them go on.
  void suspend(bool stopped);
  // True when it has ended, with its wait status.
  bool ended(int* status);

 private:
  pid_t pid_ = -1;
  bool reaped_ = false;
  int status_ = 0;
};

class WindowManager {
 public:
  // Starts openbox on the display and waits until it manages the screen:
  // it has announced itself and put a new window into its frame.
  explicit WindowManager(const std::string& display);
  static bool installed() { return !installedProgram("openbox").empty(); }
  bool running() const { return running_; }

 private:
  DesktopProgram program_;
  bool running_ = false;
};

enum class KoreanInput { Ibus, Fcitx5 };

class InputMethodServer {
 public:
  // Starts the input method for the display with Hangul chosen, its XIM
  // server registered; onTheSpot asks it to offer on-the-spot input
  // where that is a choice (fcitx5). Point XMODIFIERS at modifiers()
  // before opening the display.
  InputMethodServer(KoreanInput which, const std::string& display, bool onTheSpot = true);
  ~InputMethodServer();
  InputMethodServer(const InputMethodServer&) = delete;
  InputMethodServer& operator=(const InputMethodServer&) = delete;
  // The program that is missing ("" when everything is installed).
  static std::string missing(KoreanInput which);
  bool running() const { return running_; }
  // The step of its start that did not come ("" once it runs).
  const std::string& stalled() const { return stalled_; }
  std::string modifiers() const;
  // Whether it starts with Latin letters: a person then presses
  // Shift+Space for Hangul (ibus-hangul does; fcitx5 starts in Hangul).
  bool startsInLatin() const { return which_ == KoreanInput::Ibus; }
  // Stops the server (it answers nothing, as one hung or too busy) or
  // lets it go on.
  void suspend(bool stopped);

 private:
  KoreanInput which_;
  std::string home_;
  FolderEndsWithTest leftovers_;
  std::vector<std::string> environment_;
  std::unique_ptr<DesktopProgram> bus_;
  std::unique_ptr<DesktopProgram> server_;
  bool running_ = false;
  std::string stalled_ = "the input method's programs";
};

}  // namespace qoplat::testkit
