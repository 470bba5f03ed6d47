// Exercised by tests/platform/edit_korean_test.cpp.
#include "platform/window/input.h"

#include <cstdlib>

#include "platform/clock/clock.h"
#include "platform/window/message_queue.h"
#include "platform/window/system_metrics.h"
#include "platform/window/window_state.h"

namespace qoplat::win {
namespace {

// Turns what a person does with mouse, keyboard and input method into window messages, with one
// static record of pointer, keys, last press and composition. A mouse event is hit-tested, refused
// for disabled windows and posted as a client or non-client message; a key is posted without a
// window. There are two key states: the one here changes as input arrives and answers
// GetAsyncKeyState, while syncKeyState answers GetKeyState and GetKeyboardState. Composition calls
// queue their IME messages and then post the VK_PROCESSKEY stroke that brings them.
struct InputState {
  POINT cursor{};
  // Bit 0x80 is set while the key is down; bit 0x01 flips with each fresh press.
  BYTE keys[256] = {};
  UINT doubleClickTime = 500;
  // The last button press, for double clicks.
  HWND lastWindow;
  // The button-down message of that press, so a left press followed by a right one makes no double
  // click.
  UINT lastMessage = 0;
  DWORD lastTime = 0;
  POINT lastPoint{};
  bool composing = false;  // the input method has a composition open
  unsigned shown = 0;      // the character the composition shows
};

InputState& input() {
  static InputState s;
  return s;
}

void setKey(int vk, bool down) {
  BYTE& k = input().keys[vk & 0xFF];
  // Tested before the down bit is set, so auto-repeat does not flip the toggle. From 0, press,
  // repeat, release, press gives 0x81, 0x81, 0x01, 0x80.
  if (down && !(k & 0x80)) k ^= 0x01;
  k = down ? (k | 0x80) : (k & 0x7F);
}

WPARAM mouseKeyFlags() {
  const BYTE* k = input().keys;
  WPARAM f = 0;
  if (k[VK_LBUTTON] & 0x80) f |= MK_LBUTTON;
  if (k[VK_RBUTTON] & 0x80) f |= MK_RBUTTON;
  if (k[VK_MBUTTON] & 0x80) f |= MK_MBUTTON;
  if (k[VK_SHIFT] & 0x80) f |= MK_SHIFT;
  if (k[VK_CONTROL] & 0x80) f |= MK_CONTROL;
  return f;
}

// The window a mouse event belongs to and its hit-test code.
HWND mouseTarget(POINT screen, int* hit) {
  HWND capture = state().capture;
  // The capturing window gets the event wherever the pointer is, without a hit test, so its client
  // coordinates can be negative.
  if (find(capture)) {
    *hit = HTCLIENT;
    return capture;
  }
  HWND target = WindowFromPoint(screen);
  while (find(target)) {
    *hit = static_cast<int>(static_cast<short>(SendMessageA(target, WM_NCHITTEST, 0, MAKELPARAM(screen.x, screen.y))));
    // HTTRANSPARENT is -1, which is why the result goes through a short: 0xFFFF must compare equal
    // to it. The question then passes to the parent.
    if (*hit != HTTRANSPARENT) return target;
    // Looked up after the send, as the hit-test handler may have destroyed the window.
    Window* w = find(target);
    target = w ? w->parent : HWND();
  }
  return nullptr;
}

// A window that is disabled, or stands in a disabled one (the owner of a
// modal dialog or message box), takes no mouse input: clicks behind a box
// must not start the same work again under it.
bool refusesMouse(HWND target) {
  // A window holding the capture gets its events even when disabled.
  if (find(state().capture)) return false;
  for (Window* w = find(target); w; w = find(w->parent))
    if (w->style & WS_DISABLED) return true;
  return false;
}

// A press on a window that waits for its modal dialog brings that dialog
// forward (the topmost visible, enabled window the pressed one owns).
void raiseWaitingDialog(HWND pressed) {
  Window* top = topLevelOf(find(pressed));
  if (!top) return;
  for (HWND h : state().topLevels) {
    Window* o = find(h);
    if (!o || o == top || !(o->style & WS_VISIBLE) || (o->style & WS_DISABLED)) continue;
    // The whole owner chain is followed, so a dialog opened by another dialog is found as well.
    for (Window* up = find(o->owner); up; up = find(up->owner))
      if (up == top) {
        // The loop must end here, because activating reorders the list it walks.
        activate(h, WA_CLICKACTIVE);
        return;
      }
  }
}

void postMouse(HWND target, int hit, UINT clientMsg, POINT screen, WPARAM extra = 0) {
  MSG m{target, clientMsg, 0, 0, GetTickCount(), screen};
  if (hit == HTCLIENT) {
    POINT p = screen;
    ScreenToClient(target, &p);
    m.wParam = mouseKeyFlags() | extra;
    m.lParam = MAKELPARAM(p.x, p.y);
  } else {
    // Both message ranges run in the same order: WM_LBUTTONDOWN 0x201 - 0x200 + 0xA0 is 0xA1,
    // WM_NCLBUTTONDOWN. The hit code takes the place of the key flags, and the point stays in
    // screen coordinates.
    m.message = clientMsg - WM_MOUSEMOVE + WM_NCMOUSEMOVE;
    m.wParam = static_cast<WPARAM>(hit);
    m.lParam = MAKELPARAM(screen.x, screen.y);
  }
  postInput(m);
}

}  // namespace

// Forgets the last press, so that a later window with the same handle cannot complete its double
// click.
void mouseWindowDestroyed(HWND window) {
  if (input().lastWindow == window) input().lastWindow = nullptr;
}

}  // namespace qoplat::win

using namespace qoplat::win;

namespace qoplat {

void inputMouseMove(POINT screen) {
  // Stored before the hit test, so GetCursorPos follows the pointer even where no window takes the
  // move.
  input().cursor = screen;
  int hit = HTNOWHERE;
  HWND target = mouseTarget(screen, &hit);
  if (!target || refusesMouse(target)) return;
  if (!find(state().capture)) SendMessageA(target, WM_SETCURSOR, static_cast<WPARAM>(target.id), MAKELPARAM(hit, WM_MOUSEMOVE));
  // The WM_SETCURSOR handler may have destroyed the target.
  if (find(target)) postMouse(target, hit, WM_MOUSEMOVE, screen);
}

void inputMouseButton(MouseButton button, bool down, POINT screen) {
  InputState& in = input();
  in.cursor = screen;
  int vk = button == MouseButton::Left ? VK_LBUTTON : button == MouseButton::Right ? VK_RBUTTON : VK_MBUTTON;
  UINT base = button == MouseButton::Left ? WM_LBUTTONDOWN : button == MouseButton::Right ? WM_RBUTTONDOWN : WM_MBUTTONDOWN;
  // Set before posting, so a press carries its own button in the MK_ flags and a release does not.
  setKey(vk, down);
  int hit = HTNOWHERE;
  HWND target = mouseTarget(screen, &hit);
  if (!target) return;
  if (refusesMouse(target)) {
    if (down) raiseWaitingDialog(target);
    return;
  }
  if (!down) {
    // A button's messages are numbered down, up, double click, hence base + 1 here and base + 2
    // below.
    postMouse(target, hit, base + 1, screen);
    return;
  }
  Window* w = find(target);
  Window* top = topLevelOf(w);
  if (state().active != top->self && !find(state().capture)) {
    LRESULT how = SendMessageA(target, WM_MOUSEACTIVATE, static_cast<WPARAM>(top->self.id), MAKELPARAM(hit, base));
    if (how == MA_ACTIVATE || how == MA_ACTIVATEANDEAT) {
      if (find(top->self) && !(top->style & WS_DISABLED)) activate(top->self, WA_CLICKACTIVE);
    }
    // The two EAT answers swallow the press: no button message follows, and it does not count
    // towards a double click.
    if (how == MA_ACTIVATEANDEAT || how == MA_NOACTIVATEANDEAT) return;
    if (!find(target)) return;
  }
  if (!find(state().capture)) SendMessageA(target, WM_SETCURSOR, static_cast<WPARAM>(target.id), MAKELPARAM(hit, base));
  if (!(w = find(target))) return;
  // A second press soon enough, near enough, on the same window is a double click.
  DWORD now = GetTickCount();
  // In the client area a double click needs a class with CS_DBLCLKS; elsewhere, as on a caption,
  // it is always possible.
  bool allowsDouble = hit != HTCLIENT || (w->cls && (w->cls->style & CS_DBLCLKS));
  // The unsigned difference holds when the tick count wraps: from 0xFFFFFF00 to 0x64 is 356 ms.
  // The distance may reach half the metric on either side.
  bool isDouble = allowsDouble && in.lastWindow == target && in.lastMessage == base &&
                  now - in.lastTime <= in.doubleClickTime &&
                  std::abs(screen.x - in.lastPoint.x) <= GetSystemMetrics(SM_CXDOUBLECLK) / 2 &&
                  std::abs(screen.y - in.lastPoint.y) <= GetSystemMetrics(SM_CYDOUBLECLK) / 2;
  if (isDouble) {
    // Forgotten, so a third quick press counts as a first one again.
    in.lastWindow = nullptr;
    postMouse(target, hit, base + 2, screen);
  } else {
    in.lastWindow = target;
    in.lastMessage = base;
    in.lastTime = now;
    in.lastPoint = screen;
    postMouse(target, hit, base, screen);
  }
}

void inputMouseWheel(int delta, POINT screen, bool horizontal) {
  input().cursor = screen;
  int hit = HTNOWHERE;
  HWND target = mouseTarget(screen, &hit);
  Window* w = find(target);
  Window* top = w ? topLevelOf(w) : nullptr;
  if (!top || (top->style & WS_DISABLED) || !IsWindowEnabled(target))
    target = state().focus ? state().focus : state().active;
  if (!find(target)) return;
  // The turn sits in the high word, so -120 becomes 0xFF88 there. The point stays in screen
  // coordinates, unlike that of a client mouse message.
  postInput(MSG{target, static_cast<UINT>(horizontal ? WM_MOUSEHWHEEL : WM_MOUSEWHEEL),
                MAKEWPARAM(mouseKeyFlags(), static_cast<short>(delta)), MAKELPARAM(screen.x, screen.y),
                GetTickCount(), screen});
}

void inputKey(int vk, bool down, unsigned scanCode, bool extended) {
  InputState& in = input();
  vk &= 0xFF;
  // Read before setKey changes it: this is the previous state that goes into bit 30.
  bool wasDown = in.keys[vk] & 0x80;
  setKey(vk, down);
  if (vk == VK_SHIFT) setKey(VK_LSHIFT, down);
  if (vk == VK_CONTROL) setKey(VK_LCONTROL, down);
  if (vk == VK_MENU) setKey(VK_LMENU, down);
  bool alt = in.keys[VK_MENU] & 0x80;
  bool ctrl = in.keys[VK_CONTROL] & 0x80;
  // Ctrl with Alt makes ordinary key messages. VK_MENU is named because, on its own release, alt
  // is already false.
  bool sys = (alt && !ctrl) || vk == VK_F10 || vk == VK_MENU;
  // The low word is a repeat count of 1. Scan code 0x1E gives 0x001E0001 on a first press and
  // 0xC01E0001 on release.
  LPARAM lParam = 1 | static_cast<LPARAM>((scanCode & 0xFF) << 16);
  if (extended) lParam |= 1 << 24;
  if (alt) lParam |= 1 << 29;
  if (wasDown) lParam |= 1 << 30;
  if (!down) lParam |= static_cast<LPARAM>(0xC0000000u);
  UINT msg = down ? (sys ? WM_SYSKEYDOWN : WM_KEYDOWN) : (sys ? WM_SYSKEYUP : WM_KEYUP);
  // Its window is chosen as the program takes it, not now.
  postKey(MSG{HWND(), msg, static_cast<WPARAM>(vk), lParam, GetTickCount(), in.cursor});
}

void inputKeyLetGo(int vk) {
  vk &= 0xFF;
  setKey(vk, false);
  // Cleared by hand, since no message will carry the release to this state. The toggle bit stays.
  syncKeyState()[vk] &= static_cast<BYTE>(~0x80);
  // The side of a modifier (VK_SHIFT is the left one) goes with it.
  const int side = vk == VK_SHIFT ? VK_LSHIFT : vk == VK_CONTROL ? VK_LCONTROL : vk == VK_MENU ? VK_LMENU : 0;
  if (side) {
    setKey(side, false);
    syncKeyState()[side] &= static_cast<BYTE>(~0x80);
  }
}

namespace {

// One key stroke the input method takes: a VK_PROCESSKEY press whose
// translation brings the IME messages.
void imeKeyStroke(std::vector<win::ImeMessage> messages, HWND to = HWND()) {
  HWND target = to ? to : state().focus ? state().focus : state().active;
  // With no window to take the stroke, its messages are dropped before anything is queued.
  if (!find(target)) return;
  // Queued before the key press, so they are there when that press is translated.
  pushImeMessages(std::move(messages));
  postInput(MSG{target, WM_KEYDOWN, VK_PROCESSKEY, 1, GetTickCount(), input().cursor});
  postInput(MSG{target, WM_KEYUP, VK_PROCESSKEY, static_cast<LPARAM>(0xC0000001u), GetTickCount(), input().cursor});
}
}  // namespace

void inputCompositionChanged(unsigned int cp949Char) {
  std::vector<win::ImeMessage> m;
  if (!input().composing) m.push_back({WM_IME_STARTCOMPOSITION, 0, 0});
  input().composing = true;
  // Kept so that inputCompositionSettled can commit it later.
  input().shown = cp949Char;
  m.push_back({WM_IME_COMPOSITION, cp949Char, GCS_COMPSTR | GCS_COMPATTR | CS_INSERTCHAR | CS_NOMOVECARET});
  imeKeyStroke(std::move(m));
}

void inputComposedChar(unsigned int cp949Char, HWND to) {
  std::vector<win::ImeMessage> m;
  // A character for a window without the focus is a whole composition of its own: start, result,
  // end. The one open in the focus window stays open.
  bool elsewhere = to && to != state().focus;
  if (!input().composing || elsewhere) m.push_back({WM_IME_STARTCOMPOSITION, 0, 0});
  if (!elsewhere) input().composing = false;
  m.push_back({WM_IME_COMPOSITION, cp949Char, GCS_RESULTSTR});
  m.push_back({WM_IME_ENDCOMPOSITION, 0, 0});
  imeKeyStroke(std::move(m), to);
}

bool inputCompositionOpen() { return input().composing; }

void inputCompositionLeft() { input().composing = false; }

void inputCompositionSettled() {
  if (input().composing) inputComposedChar(input().shown);
}

void inputCompositionCancelled() {
  if (!input().composing) return;
  input().composing = false;
  // The end comes without a GCS_RESULTSTR message, so no character is committed.
  imeKeyStroke({{WM_IME_ENDCOMPOSITION, 0, 0}});
}

}  // namespace qoplat

extern "C" {

SHORT GetKeyState(int virtualKey) {
  BYTE k = syncKeyState()[virtualKey & 0xFF];
  // A key that is down and toggled, 0x81, gives 0x8001, negative as a SHORT.
  return static_cast<SHORT>(((k & 0x80) ? 0x8000 : 0) | (k & 0x01));
}

SHORT GetAsyncKeyState(int virtualKey) {
  // Reports the down bit alone, as of the latest input, even if its message is still queued.
  return static_cast<SHORT>((input().keys[virtualKey & 0xFF] & 0x80) ? 0x8000 : 0);
}

BOOL GetKeyboardState(BYTE* state) {
  if (!state) return FALSE;
  // The caller's buffer must have room for 256 bytes.
  for (int i = 0; i < 256; ++i) state[i] = syncKeyState()[i];
  return TRUE;
}

BOOL GetCursorPos(POINT* point) {
  if (!point) return FALSE;
  *point = input().cursor;
  return TRUE;
}

BOOL SetCursorPos(int x, int y) {
  // Handled like a move by the person, so the window under the new point gets its hit test and
  // WM_MOUSEMOVE.
  qoplat::inputMouseMove(POINT{x, y});
  return TRUE;
}

UINT GetDoubleClickTime(void) { return input().doubleClickTime; }

BOOL SetDoubleClickTime(UINT ms) {
  // Zero restores the initial 500 ms.
  input().doubleClickTime = ms ? ms : 500;
  return TRUE;
}
}
