// Exercised by tests/platform/menus_test.cpp.
// Exercised by tests/platform/focus_input_test.cpp.
#include "platform/testkit/ui_driver.h"

#include <cctype>

#include "platform/window/message_queue.h"
#include "platform/window/window_picture.h"
#include "platform/window/window_state.h"

namespace qoplat::testkit {
namespace {

// The key and shift state that types an ASCII character on a US keyboard.
bool keyFor(unsigned char c, int* vk, bool* shift) {
  *shift = false;
  // Letter keys have the codes of the capitals, so 'a' and 'A' both give 0x41 and differ only in
  // shift.
  if (c >= 'a' && c <= 'z') return *vk = std::toupper(c), true;
  if (c >= 'A' && c <= 'Z') return *vk = c, *shift = true, true;
  if (c >= '0' && c <= '9') return *vk = c, true;
  switch (c) {
    case ' ': *vk = VK_SPACE; return true;
    case '\r': case '\n': *vk = VK_RETURN; return true;
    case '\t': *vk = VK_TAB; return true;
    case '\b': *vk = VK_BACK; return true;
    case 27: *vk = VK_ESCAPE; return true;
  }
  static const char unshifted[] = ";=,-./`[\\]'";
  static const char shifted[] = ":+<_>?~{|}\"";
  static const int keys[] = {VK_OEM_1, VK_OEM_PLUS, VK_OEM_COMMA, VK_OEM_MINUS, VK_OEM_PERIOD, VK_OEM_2,
                             VK_OEM_3, VK_OEM_4,    VK_OEM_5,     VK_OEM_6,     VK_OEM_7};
  // The three tables run in step: '?' is at index 5 of the shifted characters, so it gives
  // VK_OEM_2 with Shift. A character added to one table needs its partner in the others.
  for (int i = 0; unshifted[i]; ++i) {
    if (c == static_cast<unsigned char>(unshifted[i])) return *vk = keys[i], true;
    if (c == static_cast<unsigned char>(shifted[i])) return *vk = keys[i], *shift = true, true;
  }
  static const char digitsShifted[] = ")!@#$%^&*(";
  // The index is the digit whose key is pressed: '@' stands at 2, so it is the '2' key with Shift.
  for (int i = 0; i < 10; ++i)
    if (c == static_cast<unsigned char>(digitsShifted[i])) return *vk = '0' + i, *shift = true, true;
  return false;
}

// A CP949 character as the input functions take it: one byte, or lead << 8 | trail.
unsigned int charCode(const unsigned char* p) {
  // The bytes 0xB0 0xA1 give 0xB0A1. A lead byte just before the closing NUL fails the second test
  // and is passed as a single byte, so nothing past the end is read.
  if (p[0] >= 0x81 && p[1] >= 0x41) return (static_cast<unsigned>(p[0]) << 8) | p[1];
  return p[0];
}

}  // namespace

bool UiDriver::ScriptedInput::waitForInput(DWORD) {
  // The person acts once the program has taken what is already queued,
  // painted and handled the timers due.
  if (actions.empty() || win::queueHasWork()) return false;
  // Taken off the queue before it runs: an action may start a modal loop that waits for input
  // itself, and that wait must get the next action, not this one again. One action a call lets the
  // program handle its effects before the next.
  std::function<void()> next = std::move(actions.front());
  actions.pop_front();
  next();
  return true;
}

UiDriver::UiDriver() {
  setScreenInfo(ScreenInfo{});
  // The backend is held by address and the chooser captures this, so the driver must stay where it
  // is until the destructor unhooks both. The destructor sets them to null and doesn't bring back
  // earlier ones, so drivers should not overlap.
  setDisplayBackend(&input_);
  setMenuChooser([this](HMENU menu, HWND) -> UINT {
    // Recorded before an answer is looked for, so menus dismissed or left to the keys and mouse
    // are listed too.
    menusOpened_.push_back(menu);
    if (menuAnswers_.empty()) return kMenuTrack;  // the menu follows the keys and mouse given
    UINT answer = menuAnswers_.front();
    menuAnswers_.pop_front();
    return answer;
  });
}

UiDriver::~UiDriver() {
  setMenuChooser(nullptr);
  setDisplayBackend(nullptr);
}

POINT UiDriver::toScreen(HWND window, int x, int y) {
  POINT p{x, y};
  ClientToScreen(window, &p);
  return p;
}

void UiDriver::moveTo(HWND window, int x, int y) { inputMouseMove(toScreen(window, x, y)); }

void UiDriver::press(HWND window, int x, int y, MouseButton button) {
  POINT p = toScreen(window, x, y);
  inputMouseMove(p);
  inputMouseButton(button, true, p);
}

void UiDriver::release(HWND window, int x, int y, MouseButton button) {
  inputMouseButton(button, false, toScreen(window, x, y));
}

void UiDriver::click(HWND window, int x, int y, MouseButton button) {
  // Converted once, so press and release share a screen point; press() and release() each convert
  // for themselves and follow a window that moved in between.
  POINT p = toScreen(window, x, y);
  inputMouseMove(p);
  inputMouseButton(button, true, p);
  inputMouseButton(button, false, p);
}

void UiDriver::doubleClick(HWND window, int x, int y, MouseButton button) {
  click(window, x, y, button);
  clock_.advance(50);
  click(window, x, y, button);
}

void UiDriver::drag(HWND window, POINT from, POINT to, int steps) {
  dragScreen(toScreen(window, from.x, from.y), toScreen(window, to.x, to.y), steps);
}

void UiDriver::dragScreen(POINT from, POINT to, int steps) {
  inputMouseMove(from);
  inputMouseButton(MouseButton::Left, true, from);
  // With no step at all the button would go up at the end point without a move to it.
  if (steps < 1) steps = 1;
  for (int i = 1; i <= steps; ++i) {
    // Multiplying before dividing makes the last step land exactly on the end: from 10 to 20 in 4
    // steps gives 12, 15, 17, 20.
    POINT p{from.x + (to.x - from.x) * i / steps, from.y + (to.y - from.y) * i / steps};
    input_.actions.push_back([p] { inputMouseMove(p); });
  }
  // The moves and the release join the same queue as whenWaiting, so actions already waiting there
  // run before them.
  input_.actions.push_back([to] { inputMouseButton(MouseButton::Left, false, to); });
  runUntilIdle();
}

void UiDriver::whenWaiting(std::function<void()> action) { input_.actions.push_back(std::move(action)); }

void UiDriver::moveToScreen(POINT screen) { inputMouseMove(screen); }

void UiDriver::clickScreen(POINT screen, MouseButton button) {
  inputMouseMove(screen);
  inputMouseButton(button, true, screen);
  inputMouseButton(button, false, screen);
}

void UiDriver::keyDown(int vk) { inputKey(vk, true); }
void UiDriver::keyUp(int vk) { inputKey(vk, false); }

void UiDriver::pressKey(int vk, std::initializer_list<int> modifiers) {
  for (int m : modifiers) inputKey(m, true);
  inputKey(vk, true);
  inputKey(vk, false);
  // Let go in the reverse order, so the modifiers nest around the key as fingers would hold them.
  for (auto it = std::rbegin(modifiers); it != std::rend(modifiers); ++it) inputKey(*it, false);
}

void UiDriver::typeText(const char* text) {
  const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
  while (*p) {
    // The same test as in charCode, so the text advances two bytes exactly when two were read.
    if (*p >= 0x81 && p[1] >= 0x41) {
      inputComposedChar(charCode(p));
      p += 2;
      continue;
    }
    int vk;
    bool shift;
    // A character without a key is skipped silently. '\r' and '\n' each press Enter, so "\r\n"
    // presses it twice.
    if (keyFor(*p, &vk, &shift)) {
      if (shift) pressKey(vk, {VK_SHIFT});
      else pressKey(vk);
    }
    ++p;
  }
}

void UiDriver::compose(std::initializer_list<const char*> steps) {
  unsigned int last = 0;
  for (const char* step : steps) {
    // Only the first character of a step is read. With no steps, last stays 0 and nothing is
    // committed.
    last = charCode(reinterpret_cast<const unsigned char*>(step));
    inputCompositionChanged(last);
  }
  if (last) inputComposedChar(last);
}

void UiDriver::wait(ULONGLONG ms) { clock_.advance(ms); }

void UiDriver::advance(ULONGLONG ms) {
  clock_.advance(ms);
  runUntilIdle();
}

int UiDriver::runUntilIdle(int limit) {
  int count = 0;
  MSG msg;
  // The limit is tested before the peek, so no message is taken off the queue and then dropped. An
  // answer equal to the limit means that messages may be left.
  while (count < limit && PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (msg.message == WM_QUIT) {
      quitSeen_ = true;
      quitCode_ = static_cast<int>(msg.wParam);
      // Goes on with what is still queued; a quit is not counted, and a later one replaces the
      // code.
      continue;
    }
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
    ++count;
  }
  return count;
}

void UiDriver::answerMenus(std::initializer_list<UINT> commands) {
  menuAnswers_.insert(menuAnswers_.end(), commands.begin(), commands.end());
}

void UiDriver::paintAll() {
  // Walks a copy of the list, since painting runs window procedures that may open or close
  // top-level windows.
  for (HWND top : std::vector<HWND>(win::state().topLevels)) UpdateWindow(top);
}

bool UiDriver::writePng(HWND window, const std::string& path) { return writeWindowPng(window, path.c_str()); }

COLORREF UiDriver::pixel(HWND window, int x, int y) {
  win::Window* w = win::find(window);
  if (!w) return CLR_INVALID;
  paintAll();
  // Painting may have destroyed the window, so the earlier pointer can't be used and the handle is
  // looked up again.
  if (!(w = win::find(window))) return CLR_INVALID;
  win::Window* top = win::topLevelOf(w);
  POINT o = win::windowOriginInSurface(w);
  // The surface belongs to the top-level window, so the position adds up: a window at 20 in it
  // with its client area at 4 has client x 5 at 29. Only the surface's edges are checked, so a
  // negative x can read the frame.
  int sx = o.x + w->client.left + x, sy = o.y + w->client.top + y;
  const Surface* surface = win::surfaceOf(top);
  if (sx < 0 || sy < 0 || sx >= surface->width() || sy >= surface->height()) return CLR_INVALID;
  return colorrefFromRgb(surface->pixel(sx, sy));
}

}  // namespace qoplat::testkit
