// Watching a system control from a test: its own messages, logged in the
// same list as its parent's (a MessageLog), by subclassing it.
#pragma once

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "tests/platform/window_test_support.h"

namespace qotest {

class ControlSpy {
 public:
  // Logs the messages of `control` that are in `watched` into `log`.
  ControlSpy(MessageLog& log, HWND control, std::vector<UINT> watched)
      : log_(log), control_(control), watched_(std::move(watched)) {
    spies()[control.id] = this;
    original_ = reinterpret_cast<WNDPROC>(SetWindowLongPtrA(control, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&proc)));
  }
  // Puts the control's own procedure back when the control outlives the spy.
  ~ControlSpy() {
    auto it = spies().find(control_.id);
    if (it == spies().end() || it->second != this) return;
    spies().erase(it);
    SetWindowLongPtrA(control_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(original_));
  }
  ControlSpy(const ControlSpy&) = delete;
  ControlSpy& operator=(const ControlSpy&) = delete;

 private:
  static std::map<uint32_t, ControlSpy*>& spies() {
    static std::map<uint32_t, ControlSpy*> all;
    return all;
  }
  static LRESULT CALLBACK proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    auto it = spies().find(hwnd.id);
    if (it == spies().end()) return DefWindowProcA(hwnd, msg, wParam, lParam);
    ControlSpy* self = it->second;
    if (std::find(self->watched_.begin(), self->watched_.end(), msg) != self->watched_.end())
      self->log_.entries.push_back(Logged{hwnd, msg, wParam, lParam});
    WNDPROC original = self->original_;
    if (msg == WM_NCDESTROY) spies().erase(it);
    return CallWindowProcA(original, hwnd, msg, wParam, lParam);
  }

  MessageLog& log_;
  HWND control_;
  std::vector<UINT> watched_;
  WNDPROC original_ = nullptr;
};

// The notification codes of WM_COMMAND messages the parent got from `control`.
inline std::vector<int> commandCodes(const MessageLog& log, HWND control) {
  std::vector<int> out;
  for (const Logged& l : log.entries)
    if (l.message == WM_COMMAND && HWND(static_cast<uint32_t>(l.lParam)) == control) out.push_back(HIWORD(l.wParam));
  return out;
}

inline HWND makeControl(const char* cls, const char* text, DWORD style, RECT r, HWND parent, int id) {
  return CreateWindowExA(0, cls, text, WS_CHILD | WS_VISIBLE | style, r.left, r.top, r.right - r.left,
                         r.bottom - r.top, parent, HMENU(static_cast<uint32_t>(id)), nullptr, nullptr);
}

}  // namespace qotest
