// A dialog of 30 controls opened, laid out, painted and closed; and typing
// into a multi-line edit of a dialog, each keystroke with its repaint.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/controls/combobox.h"
#include "platform/controls/dialog.h"
#include "platform/controls/listbox.h"
#include "platform/testkit/dialog_loop.h"
#include "platform/testkit/ui_driver.h"

namespace {

using qoplat::controls::DialogItemTemplate;
using qoplat::controls::DialogTemplate;

// Both benchmarks build their dialog template in memory before timing and reuse its bytes for each
// dialog they create. control and dialogFrame supply the pieces that DialogTemplateWriter turns
// into bytes, plainProc answers the dialog's messages, and pump runs the loop until the dialog is
// idle. In the benchmark loops each dialog is destroyed, and pump called once more with no dialog,
// before the next is made.
DialogItemTemplate control(WORD classNumber, const char* text, DWORD id, DWORD style, short x, short y, short cx,
                           short cy) {
  return qoplat::controls::dialogItem(nullptr, classNumber, text, id, style, x, y, cx, cy);
}

DialogTemplate dialogFrame(short cx, short cy) {
  DialogTemplate t;
  // DS_SETFONT is what makes a dialog template carry the font fields set below; WS_VISIBLE shows
  // the dialog without a ShowWindow call.
  t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT | WS_VISIBLE;
  t.cx = cx;
  t.cy = cy;
  t.caption = "자료 입력";
  t.pointSize = 9;
  t.weight = 400;
  t.charset = 129;
  t.face = "굴림";
  return t;
}

// Ten edits, ten check boxes, five buttons, three lists and two combos.
std::vector<unsigned char> thirtyControls() {
  qoplat::controls::DialogTemplateWriter w(dialogFrame(330, 200));
  // Rows are 16 units apart: the last edit starts at 7 + 9 * 16 = 151 and ends at 163, clear of
  // the buttons at 176.
  for (int i = 0; i < 10; ++i) {
    w.add(control(0x81, "거래처 이름", 100 + i, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 7, 7 + i * 16, 100, 12));
    w.add(control(0x80, "보관한다", 200 + i, BS_AUTOCHECKBOX | WS_TABSTOP, 115, 8 + i * 16, 70, 10));
  }
  for (int i = 0; i < 5; ++i)
    w.add(control(0x80, i ? "단추" : "확인", i ? 300 + i : IDOK, (i ? BS_PUSHBUTTON : BS_DEFPUSHBUTTON) | WS_TABSTOP,
                  7 + i * 50, 176, 45, 15));
  for (int i = 0; i < 3; ++i)
    w.add(control(0x83, "", 400 + i, LBS_NOTIFY | WS_BORDER | WS_VSCROLL | WS_TABSTOP, 192 + i * 45, 7, 40, 80));
  // The height of 80 includes the dropped list, as usual for a drop-down combo.
  for (int i = 0; i < 2; ++i)
    w.add(control(0x85, "", 500 + i, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, 192 + i * 65, 100, 60, 80));
  return w.bytes();
}

// TRUE for WM_INITDIALOG lets the dialog manager focus the first tab stop, which in the typing
// benchmark is the edit.
INT_PTR CALLBACK plainProc(HWND, UINT message, WPARAM, LPARAM) { return message == WM_INITDIALOG; }

void pump(HWND dialog) { qoplat::testkit::runDialogUntilIdle(dialog); }

void BM_DialogOfThirtyControlsOpenPaintClose(benchmark::State& state) {
  qoplat::testkit::UiDriver ui;
  std::vector<unsigned char> bytes = thirtyControls();
  HWND warm = CreateDialogIndirectParamA(nullptr, bytes.data(), nullptr, plainProc, 0);  // fonts and glyphs once
  pump(warm);
  DestroyWindow(warm);
  for (auto _ : state) {
    HWND dialog = CreateDialogIndirectParamA(nullptr, bytes.data(), nullptr, plainProc, 0);
    pump(dialog);
    DestroyWindow(dialog);
    // Inside the timed loop, so what a close leaves pending is paid for by its own iteration.
    pump(nullptr);
  }
}
BENCHMARK(BM_DialogOfThirtyControlsOpenPaintClose)->Unit(benchmark::kMillisecond);

void BM_TypeThousandCharactersIntoMultilineEdit(benchmark::State& state) {
  qoplat::testkit::UiDriver ui;
  qoplat::controls::DialogTemplateWriter w(dialogFrame(300, 180));
  w.add(control(0x81, "", 100, ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN | WS_VSCROLL | WS_BORDER | WS_TABSTOP,
                7, 7, 286, 150));
  w.add(control(0x80, "확인", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP, 250, 160, 43, 15));
  std::vector<unsigned char> bytes = w.bytes();
  // A thousand keystrokes: words, spaces and a new line every 60 characters.
  std::string text;
  // Each pass adds one character, so i equals the size. At 59 both tests hold and the return wins
  // over the space. Returns fall at 59, 119 and so on to 959, 16 in all, which makes the edit's
  // length 1016 if every key arrives.
  for (int i = 0; text.size() < 1000; ++i) text += text.size() % 60 == 59 ? "\r" : (i % 6 == 5 ? " " : "k");
  text.resize(1000);
  for (auto _ : state) {
    state.PauseTiming();
    HWND dialog = CreateDialogIndirectParamA(nullptr, bytes.data(), nullptr, plainProc, 0);
    pump(dialog);
    state.ResumeTiming();
    for (char c : text) {
      char one[2] = {c, 0};
      ui.typeText(one);
      pump(dialog);
    }
    state.PauseTiming();
    // What reached the edit: every character, the new lines as CR LF.
    state.counters["text"] = GetWindowTextLengthA(GetDlgItem(dialog, 100));
    DestroyWindow(dialog);
    pump(nullptr);
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_TypeThousandCharactersIntoMultilineEdit)->Unit(benchmark::kMillisecond);

}  // namespace
