// Windows of the headless window system whose procedure a test writes as a
// function per window: the main window's end of a notification chain, a
// frame, a view, a control. Messages a function leaves (answers nullopt)
// end in qoDefDocProc, as document windows end their handling. The first
// window made with top() is the application's top window until the kit
// goes; every window it made is destroyed then.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "platform/testkit/ui_driver.h"
#include "platform/window/system_metrics.h"
#include "platform/window/window.h"
#include "platform/window/window_styles.h"
#include "services/app_info.h"
#include "shell/doc_functions.h"

namespace shelltest {

class ScriptedWindows {
 public:
  using Handler = std::function<std::optional<LRESULT>(HWND, UINT, WPARAM, LPARAM)>;

  ScriptedWindows() : topBefore(qoApp()->getAppTopWindow()) {
    WNDCLASSA wc{};
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = &ScriptedWindows::proc;
    wc.hbrBackground = HBRUSH(static_cast<uint32_t>(COLOR_WINDOW + 1));
    wc.lpszClassName = kClassName;
    RegisterClassA(&wc);
  }
  ~ScriptedWindows() {
    for (auto it = made.rbegin(); it != made.rend(); ++it)
      if (IsWindow(*it)) DestroyWindow(*it);
    for (HWND window : made) handlers().erase(window.id);
    qoApp()->setAppTopWindow(topBefore);
  }
  ScriptedWindows(const ScriptedWindows&) = delete;
  ScriptedWindows& operator=(const ScriptedWindows&) = delete;

  // An overlapped window that becomes the application's top window.
  HWND top(Handler handler = {}) {
    HWND window = make(0, WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT{20, 20, 420, 320}, nullptr, 0, handler);
    qoApp()->setAppTopWindow(window);
    return window;
  }
  HWND child(HWND parent, int id, RECT r, Handler handler = {}) {
    return make(0, WS_CHILD | WS_VISIBLE, r, parent, id, handler);
  }
  // A pop-up window owned by `owner`.
  HWND popup(HWND owner, Handler handler = {}) {
    return make(0, WS_POPUP | WS_VISIBLE, RECT{0, 0, 60, 40}, owner, 0, handler);
  }
  void setHandler(HWND window, Handler handler) { handlers()[window.id] = std::move(handler); }

 private:
  static constexpr const char* kClassName = "QoShellTestWindow";

  HWND make(DWORD exStyle, DWORD style, RECT r, HWND parent, int id, Handler handler) {
    HWND window = CreateWindowExA(exStyle, kClassName, "", style, r.left, r.top, r.right - r.left,
                                  r.bottom - r.top, parent, HMENU(static_cast<uint32_t>(id)), nullptr, nullptr);
    if (window) {
      made.push_back(window);
      if (handler) handlers()[window.id] = std::move(handler);
    }
    return window;
  }

  static std::map<uint32_t, Handler>& handlers() {
    static std::map<uint32_t, Handler> all;
    return all;
  }
  static LRESULT CALLBACK proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto it = handlers().find(window.id);
    if (it != handlers().end() && it->second) {
      Handler handler = it->second;  // the handler may replace itself
      if (std::optional<LRESULT> answer = handler(window, message, wParam, lParam)) return *answer;
    }
    return qoDefDocProc(window, message, wParam, lParam);
  }

  HWND topBefore;
  std::vector<HWND> made;
};

// What a person does in a modal window, step by step: each step runs when
// the program next waits for input, so the keys and clicks of one step have
// been handled when the next one looks.
struct StepRunner {
  qoplat::testkit::UiDriver* ui;
  std::shared_ptr<std::vector<std::function<void()>>> steps;
  size_t index;
  void operator()() const {
    (*steps)[index]();
    if (index + 1 < steps->size()) ui->whenWaiting(StepRunner{ui, steps, index + 1});
  }
};

inline void inSteps(qoplat::testkit::UiDriver& ui, std::vector<std::function<void()>> steps) {
  if (steps.empty()) return;
  ui.whenWaiting(StepRunner{&ui, std::make_shared<std::vector<std::function<void()>>>(std::move(steps)), 0});
}

}  // namespace shelltest
