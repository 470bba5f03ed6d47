// Exercised by tests/app/main_window_test.cpp.
#include "shell/message_pump.h"

#include "app/main_state.h"
#include "platform/controls/dialog.h"
#include "platform/window/keys.h"
#include "platform/window/menus.h"
#include "platform/window/window.h"
#include "services/progress.h"

int pumpMessage(MSG* msg) {
  cMainState& state = mainState();
  for (HWND dialog : {state.calculator, state.findDialog, state.quickSelect})
    if (dialog && IsDialogMessageA(dialog, msg)) return 1;
  if (state.accelerators && TranslateAcceleratorA(state.mainWindow, state.accelerators, msg)) return 1;
  TranslateMessage(msg);
  DispatchMessageA(msg);
  return 0;
}

int peekMessages(void) {
  MSG msg;
  if (!PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) return 0;
  if (msg.message == WM_QUIT) {
    // The run is ending; the main loop must still see it once the long
    // operation returns.
    PostQuitMessage(static_cast<int>(msg.wParam));
    return 0;
  }
  if (msg.message == WM_KEYDOWN && msg.wParam == VK_ESCAPE && progressRunning()) {
    // Escape during a long operation asks it to stop.
    progressAskCancel();
    return 1;
  }
  cMainState& state = mainState();
  ++state.pumpDepth;
  int taken = pumpMessage(&msg);
  --state.pumpDepth;
  return taken;
}

bool insideNestedPump() { return mainState().pumpDepth > 0; }

namespace {

void runDeferredDocumentWork() {
  cMainState& state = mainState();
  while (!state.deferredDocumentWork.empty()) {
    std::function<void()> work = std::move(state.deferredDocumentWork.front());
    state.deferredDocumentWork.erase(state.deferredDocumentWork.begin());
    if (IsWindow(state.mainWindow)) work();
  }
}

}  // namespace

bool documentWorkWaits() {
  cMainState& state = mainState();
  return state.loopStepRunning || state.pumpDepth > 0;
}

void runDocumentWork(std::function<void()> work) {
  if (documentWorkWaits())
    mainState().deferredDocumentWork.push_back(std::move(work));
  else
    work();
}

int runMessageLoop() {
  cMainState& state = mainState();
  MSG msg;
  while (GetMessageA(&msg, nullptr, 0, 0)) {
    state.loopStepRunning = true;
    pumpMessage(&msg);
    // Work asked for during the step (and any that work asks for in turn)
    // runs now, still counted as inside the step.
    runDeferredDocumentWork();
    state.loopStepRunning = false;
    if (state.closeDeferred && !insideNestedPump()) {
      state.closeDeferred = false;
      if (IsWindow(state.mainWindow)) PostMessageA(state.mainWindow, WM_CLOSE, 0, 0);
    }
  }
  return static_cast<int>(msg.wParam);
}
