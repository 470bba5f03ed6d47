// A keystroke in a typed date edit as the message loop delivers it: the
// key-down offered to the parent, the digit filtered and poured into the
// mask "    /  /  " (the following digits pushed on), the caret placed, the
// parent told of the change, and the edit repainted. Goal: under 0.2 ms.
#include <benchmark/benchmark.h>

#include "controls/typed_edit.h"
#include "platform/window/keys.h"
#include "platform/window/messages.h"
#include "platform/window/paint.h"
#include "platform/window/window.h"
#include "platform/window/window_styles.h"

namespace {

HWND makeTop() {
  static bool registered = false;
  if (!registered) {
    WNDCLASSA wc{};
    wc.lpfnWndProc = DefWindowProcA;
    wc.lpszClassName = "QoTypedEditBenchTop";
    RegisterClassA(&wc);
    registered = true;
  }
  return CreateWindowExA(0, "QoTypedEditBenchTop", "", WS_POPUP | WS_VISIBLE, 0, 0, 320, 120, nullptr, nullptr,
                         nullptr, nullptr);
}

void BM_DateEditKeystroke(benchmark::State& state) {
  HWND top = makeTop();
  auto* edit = new cEdit(top, 100, 2, EDIT_CENTER);
  edit->setDataFormat(0x20);
  edit->setDataType(EDIT_TYPE_DATE);
  edit->movesize(10, 10, 160, 24);
  edit->setText("2026/12/15");
  SetFocus(edit->wnd());
  UpdateWindow(top);
  HWND w = edit->wnd();
  int i = 0;
  for (auto _ : state) {
    const char digit = static_cast<char>('0' + i % 10);
    edit->setPos((i * 3) % 11);
    SendMessageA(w, WM_KEYDOWN, WPARAM(digit), 1);
    SendMessageA(w, WM_CHAR, WPARAM(digit), 1);
    SendMessageA(w, WM_KEYUP, WPARAM(digit), 1);
    UpdateWindow(w);
    ++i;
  }
  state.SetItemsProcessed(state.iterations());
  delete edit;
  DestroyWindow(top);
}
BENCHMARK(BM_DateEditKeystroke)->Unit(benchmark::kMicrosecond);

}  // namespace
