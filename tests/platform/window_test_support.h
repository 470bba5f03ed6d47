// Test windows that record the messages they receive, in order.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/window/window.h"

namespace qotest {

struct Logged {
  HWND hwnd;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
};

// A window class whose procedure logs every message and can be given a
// handler per message; everything else goes to DefWindowProcA.
class MessageLog {
 public:
  explicit MessageLog(const char* className = "QoTestRecorder", UINT classStyle = CS_DBLCLKS, int wndExtra = 0) {
    instance() = this;
    WNDCLASSA wc{};
    wc.style = classStyle;
    wc.lpfnWndProc = &MessageLog::proc;
    wc.cbWndExtra = wndExtra;
    wc.hbrBackground = HBRUSH(static_cast<uint32_t>(COLOR_WINDOW + 1));
    wc.lpszClassName = className;
    RegisterClassA(&wc);
  }
  ~MessageLog() { instance() = nullptr; }

  std::vector<Logged> entries;
  std::map<UINT, std::function<LRESULT(HWND, WPARAM, LPARAM)>> handlers;
  std::vector<UINT> ignored{WM_GETMINMAXINFO, WM_NCCALCSIZE, WM_SETCURSOR, WM_NCHITTEST, WM_NCPAINT,
                            WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED, WM_GETTEXT, WM_ERASEBKGND};

  // The messages (not ignored) sent to one window, or to all when null.
  std::vector<UINT> messages(HWND only = nullptr) const {
    std::vector<UINT> out;
    for (const Logged& l : entries)
      if (!only || l.hwnd == only) out.push_back(l.message);
    return out;
  }
  // "window:message" pairs with names given to windows.
  std::vector<std::string> trace(const std::map<uint32_t, std::string>& names) const {
    std::vector<std::string> out;
    for (const Logged& l : entries) {
      auto it = names.find(l.hwnd.id);
      out.push_back((it == names.end() ? std::string("?") : it->second) + ":" + std::to_string(l.message));
    }
    return out;
  }
  void clear() { entries.clear(); }

  static LRESULT CALLBACK proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    MessageLog* self = instance();
    if (self) {
      bool skip = false;
      for (UINT m : self->ignored) skip |= m == msg;
      if (!skip) self->entries.push_back(Logged{hwnd, msg, wParam, lParam});
      auto it = self->handlers.find(msg);
      if (it != self->handlers.end()) return it->second(hwnd, wParam, lParam);
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
  }

 private:
  static MessageLog*& instance() {
    static MessageLog* p = nullptr;
    return p;
  }
};

// Notes in `*seen` whenever a window of the log's class is placed while
// minimised (the program took it for minimised, however briefly); `seen`
// must outlive the windows.
inline void noteMinimised(MessageLog& log, bool* seen) {
  log.handlers[WM_WINDOWPOSCHANGED] = [seen](HWND window, WPARAM wParam, LPARAM lParam) {
    *seen |= IsIconic(window) != 0;
    return DefWindowProcA(window, WM_WINDOWPOSCHANGED, wParam, lParam);
  };
}

inline HWND makeTopLevel(const char* className = "QoTestRecorder", DWORD style = WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                         RECT r = RECT{10, 10, 410, 310}) {
  return CreateWindowExA(0, className, "Top", style, r.left, r.top, r.right - r.left, r.bottom - r.top, nullptr,
                         nullptr, nullptr, nullptr);
}

inline HWND makeChild(HWND parent, int id, RECT r, DWORD style = WS_CHILD | WS_VISIBLE,
                      const char* className = "QoTestRecorder") {
  return CreateWindowExA(0, className, "", style, r.left, r.top, r.right - r.left, r.bottom - r.top, parent,
                         HMENU(static_cast<uint32_t>(id)), nullptr, nullptr);
}

}  // namespace qotest
