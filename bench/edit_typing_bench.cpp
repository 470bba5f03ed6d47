// Typing into a multi-line edit as a person does: each keystroke is a
// WM_CHAR that changes the text, re-wraps from the changed line, tells the
// parent and repaints what changed. The goal is under 0.2 ms a keystroke
// with 1,000 characters typed.
#include <benchmark/benchmark.h>

#include "platform/controls/edit.h"

namespace {

HWND makeEdit() {
  static bool registered = false;
  if (!registered) {
    WNDCLASSA wc{};
    wc.lpfnWndProc = DefWindowProcA;
    wc.lpszClassName = "QoEditBenchTop";
    RegisterClassA(&wc);
    registered = true;
  }
  HWND top = CreateWindowExA(0, "QoEditBenchTop", "", WS_POPUP | WS_VISIBLE, 0, 0, 640, 480, nullptr, nullptr,
                             nullptr, nullptr);
  HWND edit = CreateWindowExA(0, "edit", "", WS_CHILD | WS_VISIBLE | ES_MULTILINE | ES_AUTOVSCROLL | WS_VSCROLL, 0, 0,
                              640, 480, top, nullptr, nullptr, nullptr);
  SendMessageA(edit, WM_SETFONT, static_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT).id), TRUE);
  SetFocus(edit);
  UpdateWindow(top);
  return edit;
}

// Korean and ASCII words with spaces, a line break now and then: the lines
// wrap at the edit's width as the text grows.
void typeOne(HWND edit, int i) {
  static const char* pieces[] = {"한", "글", " ", "a", "b", "c", " ", "입", "력"};
  const char* p = i % 97 == 96 ? "\r" : pieces[i % 9];
  for (; *p; ++p) SendMessageA(edit, WM_CHAR, static_cast<unsigned char>(*p), 1);
  UpdateWindow(edit);
}

void BM_TypeThousandCharacters(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    HWND edit = makeEdit();
    state.ResumeTiming();
    for (int i = 0; i < 1000; ++i) typeOne(edit, i);
    state.PauseTiming();
    DestroyWindow(GetParent(edit));
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_TypeThousandCharacters)->Unit(benchmark::kMillisecond);

// One keystroke into an edit that already holds 1,000 characters: a
// character typed, then taken back with Backspace, each repainted.
void BM_KeystrokeInto1000(benchmark::State& state) {
  HWND edit = makeEdit();
  for (int i = 0; i < 1000; ++i) typeOne(edit, i);
  bool typed = false;
  for (auto _ : state) {
    SendMessageA(edit, WM_CHAR, typed ? '\b' : 'x', 1);
    UpdateWindow(edit);
    typed = !typed;
  }
  DestroyWindow(GetParent(edit));
}
BENCHMARK(BM_KeystrokeInto1000)->Unit(benchmark::kMicrosecond);

}  // namespace
