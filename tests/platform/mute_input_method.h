// An input method server on a display that a program finds and connects
// to, and that then stops answering at one step of the opening (as one
// hung, or too busy while it starts). It serves from a thread of its own,
// over a connection of its own.
#pragma once

#include <xcb/xcb.h>

#include <atomic>
#include <string>
#include <thread>

namespace qotest {

class MuteInputMethod {
 public:
  enum class SilentFrom {
    ItsDescription,  // asked which locales and transport it serves
    TheGreeting,     // asked to open its transport to the program
    TheConnection,   // sent the protocol's first message
  };
  MuteInputMethod(const std::string& display, SilentFrom silentFrom);
  ~MuteInputMethod();
  MuteInputMethod(const MuteInputMethod&) = delete;
  MuteInputMethod& operator=(const MuteInputMethod&) = delete;
  // The locale modifiers that name it (XMODIFIERS).
  static std::string modifiers() { return "@im=qomute"; }
  bool running() const { return running_; }
  // Whether a program reached the step it is silent from.
  bool reachedItsSilence() const { return reached_; }

 private:
  void serve();
  void answerConversion(const xcb_selection_request_event_t& request);
  void greet(xcb_window_t program);
  xcb_connection_t* connection_ = nullptr;
  xcb_window_t window_ = 0;
  xcb_atom_t locales_ = 0, transport_ = 0, greeting_ = 0, protocol_ = 0;
  SilentFrom silentFrom_;
  bool running_ = false;
  std::atomic<bool> reached_{false};
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

}  // namespace qotest
