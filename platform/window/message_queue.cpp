// Sending, posting, retrieving, translating and dispatching messages.
#include <algorithm>
#include <cstdio>
#include <deque>

#include "platform/clock/clock.h"
#include "platform/system/last_error.h"
#include "platform/window/backend.h"
#include "platform/window/input_sources.h"
#include "platform/window/message_queue.h"

namespace qoplat::win {
namespace {

// An input message as it waits: a key for the focus gets its window when
// it is taken.
struct Input {
  MSG msg;
  bool toFocus = false;
};

struct Queue {
  std::deque<MSG> posted;
  std::deque<Input> input;
  std::deque<std::vector<ImeMessage>> composed;
  bool quit = false;
  int quitCode = 0;
  DWORD lastTime = 0;
  POINT lastPos{};
  BYTE keys[256] = {};  // state as of the last input message taken
  bool altAlone = false;  // Alt is down and nothing else was pressed since
};

Queue& queue() {
  static Queue q;
  return q;
}

bool inRange(UINT message, UINT low, UINT high) {
  if (low == 0 && high == 0) return true;
  return message >= low && message <= high;
}

}  // namespace

bool isButtonDownMessage(UINT message) {
  switch (message) {
    case WM_LBUTTONDOWN: case WM_RBUTTONDOWN: case WM_MBUTTONDOWN:
    case WM_LBUTTONDBLCLK: case WM_RBUTTONDBLCLK: case WM_MBUTTONDBLCLK:
    case WM_NCLBUTTONDOWN: case WM_NCRBUTTONDOWN: case WM_NCMBUTTONDOWN:
    case WM_NCLBUTTONDBLCLK: case WM_NCRBUTTONDBLCLK: case WM_NCMBUTTONDBLCLK:
      return true;
  }
  return false;
}

bool altLetGoAlone() {
  bool alone = queue().altAlone;
  queue().altAlone = false;
  return alone;
}

namespace {

void applyInputToKeyState(const MSG& m) {
  BYTE* keys = queue().keys;
  auto press = [&](int vk, bool down) {
    if (down) {
      if (!(keys[vk] & 0x80)) keys[vk] ^= 0x01;
      keys[vk] |= 0x80;
    } else {
      keys[vk] &= static_cast<BYTE>(~0x80);
    }
  };
  switch (m.message) {
    case WM_KEYDOWN: case WM_SYSKEYDOWN: press(static_cast<int>(m.wParam & 0xFF), true); break;
    case WM_KEYUP: case WM_SYSKEYUP: press(static_cast<int>(m.wParam & 0xFF), false); break;
    case WM_LBUTTONDOWN: case WM_LBUTTONDBLCLK: case WM_NCLBUTTONDOWN: case WM_NCLBUTTONDBLCLK: press(VK_LBUTTON, true); break;
    case WM_LBUTTONUP: case WM_NCLBUTTONUP: press(VK_LBUTTON, false); break;
    case WM_RBUTTONDOWN: case WM_RBUTTONDBLCLK: case WM_NCRBUTTONDOWN: press(VK_RBUTTON, true); break;
    case WM_RBUTTONUP: case WM_NCRBUTTONUP: press(VK_RBUTTON, false); break;
    case WM_MBUTTONDOWN: case WM_MBUTTONDBLCLK: press(VK_MBUTTON, true); break;
    case WM_MBUTTONUP: press(VK_MBUTTON, false); break;
  }
  if (m.message == WM_KEYDOWN || m.message == WM_SYSKEYDOWN) {
    // Alt pressed anew starts a stroke of Alt alone; any other key or a
    // button spoils it.
    int vk = static_cast<int>(m.wParam & 0xFF);
    bool alt = vk == VK_MENU || vk == VK_LMENU || vk == VK_RMENU;
    if (!alt) queue().altAlone = false;
    else if (!(m.lParam & (1 << 30))) queue().altAlone = true;
  } else if (isButtonDownMessage(m.message)) {
    queue().altAlone = false;
  }
  if (m.message == WM_KEYDOWN || m.message == WM_KEYUP || m.message == WM_SYSKEYDOWN || m.message == WM_SYSKEYUP) {
    int vk = static_cast<int>(m.wParam & 0xFF);
    bool down = m.message == WM_KEYDOWN || m.message == WM_SYSKEYDOWN;
    if (vk == VK_LSHIFT || vk == VK_RSHIFT) press(VK_SHIFT, down);
    if (vk == VK_LCONTROL || vk == VK_RCONTROL) press(VK_CONTROL, down);
    if (vk == VK_LMENU || vk == VK_RMENU) press(VK_MENU, down);
  }
}

bool takePosted(HWND filter, UINT low, UINT high, bool remove, MSG* out) {
  std::deque<MSG>& list = queue().posted;
  for (auto it = list.begin(); it != list.end(); ++it) {
    if (!inRange(it->message, low, high) || !matchesWindowFilter(filter, it->hwnd)) continue;
    *out = *it;
    if (remove) list.erase(it);
    return true;
  }
  return false;
}

// The window of a key for the focus, as it is taken: the focus, or without
// one the active window, which gets it as a system key. False when there
// is neither.
bool resolveKey(MSG& m) {
  if (find(state().focus)) {
    m.hwnd = state().focus;
    return true;
  }
  if (!find(state().active)) return false;
  m.hwnd = state().active;
  if (m.message == WM_KEYDOWN) m.message = WM_SYSKEYDOWN;
  if (m.message == WM_KEYUP) m.message = WM_SYSKEYUP;
  return true;
}

bool takeInput(HWND filter, UINT low, UINT high, bool remove, MSG* out) {
  std::deque<Input>& list = queue().input;
  for (auto it = list.begin(); it != list.end();) {
    MSG m = it->msg;
    if (it->toFocus && !resolveKey(m)) {
      // No window takes it, yet the key did go down or up.
      applyInputToKeyState(m);
      it = list.erase(it);
      continue;
    }
    if (!inRange(m.message, low, high) || !matchesWindowFilter(filter, m.hwnd)) {
      ++it;
      continue;
    }
    *out = m;
    if (remove) {
      list.erase(it);
      applyInputToKeyState(m);
    }
    return true;
  }
  return false;
}

bool peek(MSG* out, HWND filter, UINT low, UINT high, UINT flags) {
  Queue& q = queue();
  bool remove = flags & PM_REMOVE;
  displayBackend().waitForInput(0);
  serveInputSources();
  blinkCaretIfDue();
  if (takePosted(filter, low, high, remove, out) || takeInput(filter, low, high, remove, out)) {
  } else if (q.quit) {
    *out = MSG{nullptr, WM_QUIT, static_cast<WPARAM>(q.quitCode), 0, GetTickCount(), q.lastPos};
    if (remove) q.quit = false;
  } else if (inRange(WM_PAINT, low, high) && windowNeedingPaint(filter)) {
    *out = MSG{windowNeedingPaint(filter), WM_PAINT, 0, 0, GetTickCount(), q.lastPos};
  } else if (!timerPending(filter, inRange(WM_TIMER, low, high), inRange(WM_SYSTIMER, low, high), remove, out)) {
    return false;
  }
  q.lastTime = out->time;
  q.lastPos = out->pt;
  return true;
}

// Characters of keys on a US keyboard: unshifted and shifted.
char keyChar(int vk, bool shift, bool caps) {
  if (vk >= 'A' && vk <= 'Z') return static_cast<char>((shift != caps) ? vk : vk + 32);
  if (vk >= '0' && vk <= '9') return shift ? ")!@#$%^&*("[vk - '0'] : static_cast<char>(vk);
  if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD9) return static_cast<char>('0' + vk - VK_NUMPAD0);
  switch (vk) {
    case VK_SPACE: return ' ';
    case VK_RETURN: return '\r';
    case VK_BACK: return 8;
    case VK_TAB: return '\t';
    case VK_ESCAPE: return 27;
    case VK_MULTIPLY: return '*';
    case VK_ADD: return '+';
    case VK_SUBTRACT: return '-';
    case VK_DECIMAL: return '.';
    case VK_DIVIDE: return '/';
    case VK_OEM_1: return shift ? ':' : ';';
    case VK_OEM_PLUS: return shift ? '+' : '=';
    case VK_OEM_COMMA: return shift ? '<' : ',';
    case VK_OEM_MINUS: return shift ? '_' : '-';
    case VK_OEM_PERIOD: return shift ? '>' : '.';
    case VK_OEM_2: return shift ? '?' : '/';
    case VK_OEM_3: return shift ? '~' : '`';
    case VK_OEM_4: return shift ? '{' : '[';
    case VK_OEM_5: return shift ? '|' : '\\';
    case VK_OEM_6: return shift ? '}' : ']';
    case VK_OEM_7: return shift ? '"' : '\'';
  }
  return 0;
}

void postChar(HWND hwnd, UINT message, unsigned char c, LPARAM lParam) {
  queue().posted.push_back(MSG{hwnd, message, c, lParam, GetTickCount(), queue().lastPos});
}

// Waits for input, the next timer or the caret's next blink, whichever is
// first; false when nothing can ever arrive (headless, a blinking caret
// alone keeps no loop alive).
bool idleWait(bool timer, ULONGLONG timerDue) {
  ULONGLONG wake = timer ? timerDue : ~0ull, blink = 0;
  if (nextCaretBlink(&blink)) wake = std::min(wake, blink);
  ULONGLONG now = GetTickCount64();
  DWORD wait = wake == ~0ull ? INFINITE : static_cast<DWORD>(wake > now ? wake - now : 0);
  if (waitForDisplayOrSources(wait)) return true;
  // A wait cut short by a timer or the caret's blink is no sign that input
  // has stopped: on a display a person can always come back to the windows.
  // Only a headless process with no timer, or a display that failed while
  // waiting without end, has nothing left to wait for.
  if (!timer && (!displayBackend().showsWindows() || wait == INFINITE)) return false;
  now = GetTickCount64();
  if (wake > now) Sleep(static_cast<DWORD>(wake - now));
  blinkCaretIfDue();
  return true;
}

}  // namespace

bool matchesWindowFilter(HWND filter, HWND target) {
  if (!filter) return true;
  if (filter == HWND(static_cast<uint32_t>(-1))) return !target;
  return target == filter || IsChild(filter, target);
}

void postInput(const MSG& message) {
  Queue& q = queue();
  if (message.message == WM_MOUSEMOVE && !q.input.empty()) {
    Input& last = q.input.back();
    if (!last.toFocus && last.msg.message == WM_MOUSEMOVE && last.msg.hwnd == message.hwnd &&
        last.msg.wParam == message.wParam) {
      last.msg = message;
      return;
    }
  }
  q.input.push_back(Input{message, false});
}

void postKey(const MSG& message) { queue().input.push_back(Input{message, true}); }

void pushImeMessages(std::vector<ImeMessage> messages) { queue().composed.push_back(std::move(messages)); }

bool queueHasMessages() {
  Queue& q = queue();
  return !q.posted.empty() || !q.input.empty() || q.quit;
}

bool postedMessagesWaiting() { return !queue().posted.empty(); }

bool queueHasWork() {
  ULONGLONG when = 0;
  if (queueHasMessages() || windowNeedingPaint(nullptr)) return true;
  return nextTimerExpiry(nullptr, &when) && when <= GetTickCount64();
}

void dropWindowMessages(HWND window) {
  Queue& q = queue();
  for (auto it = q.posted.begin(); it != q.posted.end();) it = it->hwnd == window ? q.posted.erase(it) : it + 1;
  // Input meant for the window is dropped, but the keys and buttons were
  // still released: the key state follows them. A key for the focus goes
  // to whichever window has it when the key is taken.
  for (auto it = q.input.begin(); it != q.input.end();) {
    if (it->toFocus || it->msg.hwnd != window) {
      ++it;
      continue;
    }
    applyInputToKeyState(it->msg);
    it = q.input.erase(it);
  }
}

BYTE* syncKeyState() { return queue().keys; }

}  // namespace qoplat::win

using namespace qoplat::win;

extern "C" {

LRESULT SendMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (window == HWND_BROADCAST) {
    std::vector<HWND> tops = state().topLevels;
    for (HWND t : tops)
      if (Window* w = find(t); w && w->proc) w->proc(t, message, wParam, lParam);
    return TRUE;
  }
  Window* w = findOrFail(window);
  if (!w || !w->proc) return 0;
  return w->proc(window, message, wParam, lParam);
}

BOOL PostMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (window == HWND_BROADCAST) {
    for (HWND t : state().topLevels) PostMessageA(t, message, wParam, lParam);
    return TRUE;
  }
  if (window && !findOrFail(window)) return FALSE;
  POINT pt;
  GetCursorPos(&pt);
  queue().posted.push_back(MSG{window, message, wParam, lParam, GetTickCount(), pt});
  return TRUE;
}

void PostQuitMessage(int exitCode) {
  queue().quit = true;
  queue().quitCode = exitCode;
}

BOOL PeekMessageA(MSG* msg, HWND window, UINT filterMin, UINT filterMax, UINT removeFlags) {
  if (!msg) return FALSE;
  return peek(msg, window, filterMin, filterMax, removeFlags);
}

BOOL GetMessageA(MSG* msg, HWND window, UINT filterMin, UINT filterMax) {
  if (!msg) return -1;
  if (window && window != HWND(static_cast<uint32_t>(-1)) && !findOrFail(window)) return -1;
  for (;;) {
    if (peek(msg, window, filterMin, filterMax, PM_REMOVE)) return msg->message != WM_QUIT;
    ULONGLONG when = 0;
    bool timer = nextTimerExpiry(window, &when);
    if (!idleWait(timer, when)) {
      // Nothing can arrive: no display, no timer, nothing queued. Rather than
      // hang, the loop ends as if the program had been asked to quit.
      std::fprintf(stderr, "GetMessage: no input source and nothing queued; ending the message loop\n");
      *msg = MSG{nullptr, WM_QUIT, 0, 0, GetTickCount(), {}};
      return FALSE;
    }
  }
}

BOOL WaitMessage(void) {
  for (;;) {
    blinkCaretIfDue();
    if (queueHasMessages() || windowNeedingPaint(nullptr)) return TRUE;
    ULONGLONG when = 0;
    bool timer = nextTimerExpiry(nullptr, &when);
    if (timer && when <= GetTickCount64()) return TRUE;
    if (!idleWait(timer, when)) return FALSE;
  }
}

BOOL TranslateMessage(const MSG* msg) {
  if (!msg) return FALSE;
  if (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN) {
    return msg->message == WM_KEYUP || msg->message == WM_SYSKEYUP;
  }
  int vk = static_cast<int>(msg->wParam & 0xFF);
  Queue& q = queue();
  if (vk == VK_PROCESSKEY) {
    if (q.composed.empty()) return TRUE;
    std::vector<ImeMessage> made = std::move(q.composed.front());
    q.composed.pop_front();
    for (const ImeMessage& m : made)
      q.posted.push_back(MSG{msg->hwnd, m.message, m.wParam, m.lParam, GetTickCount(), q.lastPos});
    return TRUE;
  }
  bool shift = q.keys[VK_SHIFT] & 0x80;
  bool ctrl = q.keys[VK_CONTROL] & 0x80;
  bool alt = q.keys[VK_MENU] & 0x80;
  bool caps = q.keys[VK_CAPITAL] & 0x01;
  char c;
  if (ctrl && !alt) {
    if (vk >= 'A' && vk <= 'Z') c = static_cast<char>(vk - 'A' + 1);
    else if (vk == VK_OEM_4) c = 27;
    else if (vk == VK_OEM_5) c = 28;
    else if (vk == VK_OEM_6) c = 29;
    else if (vk == VK_RETURN) c = '\n';
    else if (vk == VK_BACK) c = 127;
    else c = 0;
  } else {
    c = keyChar(vk, shift, caps);
  }
  if (!c) return TRUE;
  postChar(msg->hwnd, msg->message == WM_SYSKEYDOWN ? WM_SYSCHAR : WM_CHAR, static_cast<unsigned char>(c),
           msg->lParam);
  return TRUE;
}

LRESULT DispatchMessageA(const MSG* msg) {
  if (!msg) return 0;
  if (msg->message == WM_TIMER && msg->lParam) {
    TIMERPROC proc = reinterpret_cast<TIMERPROC>(msg->lParam);
    if (!timerProcRegistered(msg->hwnd, msg->wParam, proc)) return 0;
    proc(msg->hwnd, WM_TIMER, msg->wParam, GetTickCount());
    return 0;
  }
  if (!msg->hwnd) return 0;
  Window* w = findOrFail(msg->hwnd);
  if (!w || !w->proc) return 0;
  return w->proc(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

BOOL InSendMessage(void) { return FALSE; }
DWORD GetMessageTime(void) { return queue().lastTime; }
DWORD GetMessagePos(void) { return static_cast<DWORD>(MAKELONG(queue().lastPos.x, queue().lastPos.y)); }
LONG GetMessageExtraInfo(void) { return 0; }

UINT RegisterWindowMessageA(LPCSTR name) {
  if (!name || !*name) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  auto& names = state().registeredMessages;
  for (size_t i = 0; i < names.size(); ++i)
    if (names[i] == name) return static_cast<UINT>(0xC000 + i);
  names.push_back(name);
  return static_cast<UINT>(0xC000 + names.size() - 1);
}
}
