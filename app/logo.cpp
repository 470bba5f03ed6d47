// Exercised by tests/app/start_up_test.cpp.
#include "app/logo.h"

#include "app/main_state.h"
#include "platform/clock/clock.h"
#include "platform/gdi/gdi.h"
#include "platform/window/caret.h"
#include "platform/window/paint.h"
#include "platform/window/system_metrics.h"
#include "platform/window/window.h"

namespace {

constexpr const char* kLogoClass = "qoproLOGOCLASS";
constexpr DWORD kLogoMilliseconds = 2000;

LRESULT CALLBACK logoWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  cMainState& state = mainState();
  switch (message) {
    case WM_PAINT: {
      PaintScope painting(window);
      HDC dc = painting.dc();
      RECT client{};
      GetClientRect(window, &client);
      // At its own size from the corner, its palette in the background.
      state.logo.show(dc, &client, 100, 0, 0);
      return 0;
    }
    case WM_DESTROY:
      // closeLogo tests this handle, so a second call finds no window and returns.
      state.logoWindow = nullptr;
      return 0;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

}  // namespace

void showLogo() {
  cMainState& state = mainState();
  // No window is made for a picture that cannot be decoded, and closeLogo then has nothing to wait
  // for.
  if (!state.logo.isDecodable()) return;
  WNDCLASSA wc{};
  wc.lpfnWndProc = logoWndProc;
  wc.hInstance = state.libraryInstance;
  wc.hCursor = LoadCursorA(nullptr, IDC_WAIT);
  wc.hbrBackground = HBRUSH(GetStockObject(WHITE_BRUSH));
  wc.lpszClassName = kLogoClass;
  RegisterClassA(&wc);
  state.logoShownAt = GetTickCount();
  // Used to centre the window: a picture 400 wide on a 1920 wide area starts at (1920 - 400) / 2 =
  // 760.
  int width = state.logo.width(), height = state.logo.height();
  state.logoWindow = CreateWindowExA(WS_EX_TOPMOST, kLogoClass, "", WS_POPUP | WS_BORDER,
                                     (GetSystemMetrics(SM_CXFULLSCREEN) - width) / 2,
                                     (GetSystemMetrics(SM_CYFULLSCREEN) - height) / 2, width, height, nullptr,
                                     nullptr, state.libraryInstance, nullptr);
  ShowWindow(state.logoWindow, SW_SHOWNORMAL);
  // Paints at once by sending WM_PAINT straight to the window procedure, without waiting for a
  // message loop to run.
  UpdateWindow(state.logoWindow);
}

void closeLogo() {
  cMainState& state = mainState();
  if (!state.logoWindow) return;
  // The logo stays up for its time even when start-up is quicker; the wait
  // sleeps rather than spinning on the clock.
  DWORD shownFor = GetTickCount() - state.logoShownAt;
  // Shown for 700 ms, it sleeps 1300 more. The test also keeps the unsigned subtraction from
  // wrapping once 2000 ms have passed.
  if (shownFor < kLogoMilliseconds) Sleep(kLogoMilliseconds - shownFor);
  // The window goes before its class, since a class with a live window cannot be unregistered.
  DestroyWindow(state.logoWindow);
  UnregisterClassA(kLogoClass, state.libraryInstance);
  // Released last, because WM_PAINT draws from this picture while the window exists.
  state.logo.clear();
}
