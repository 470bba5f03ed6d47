// The up-down control: two arrows that step a position within a range,
// asking the parent first (UDN_DELTAPOS, which may refuse or change the
// step) and telling it after (WM_VSCROLL / WM_HSCROLL SB_THUMBPOSITION). Held
// down, an arrow repeats on the clock, its step growing by the accelerators.
// A buddy window can sit beside it, show the position as its text
// (UDS_SETBUDDYINT) and hand it the Up and Down keys (UDS_ARROWKEYS).
#include "platform/controls/up_down.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/clock/clock.h"
#include "platform/controls/control_common.h"
#include "platform/controls/notify.h"
#include "platform/controls/system_classes.h"
#include "platform/gdi/frame_control.h"

namespace qoplat::controls {
namespace {

// Mouse presses, the repeat timer and the buddy's arrow keys all meet in step, which takes up the
// text typed in the buddy, asks the parent, moves through offset and writes the text back. held_
// and pressedAt_ carry the press from one step to the next and decide its size. For the arrow keys
// the buddy's window procedure is replaced by buddyProc, which finds its way back here through a
// window property holding the up-down's handle; setBuddy installs the two together and
// releaseBuddy takes them off.
constexpr UINT_PTR kRepeatTimer = 1;
constexpr UINT kHoldFirstDelay = 500;
constexpr UINT kHoldRepeatDelay = 50;
constexpr char kBuddyProp[] = "qoUpDownOfBuddy";

LRESULT CALLBACK buddyProc(HWND buddy, UINT message, WPARAM wParam, LPARAM lParam);

class UpDown {
 public:
  UpDown(HWND window, const CREATESTRUCTA&) : self_(window) {}
  // A buddy that outlives the control gets its procedure back.
  ~UpDown() { releaseBuddy(); }
  LRESULT message(UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT buddyMessage(HWND buddy, UINT message, WPARAM wParam, LPARAM lParam);

 private:
  bool horizontal() const { return styleOf(self_) & UDS_HORZ; }
  // The range may be given either way round, as the default of 100 down to 0 is; clamping needs
  // the ends in order.
  int low() const { return std::min(lower_, upper_); }
  int high() const { return std::max(lower_, upper_); }
  void step(int direction);
  bool offset(int delta);
  int increment() const;
  void showInBuddy();
  bool readBuddy(int* value) const;
  HWND setBuddy(HWND buddy);
  void releaseBuddy();
  void press(int direction);
  void endPress();
  int halfAt(POINT p) const;
  void paint(HDC dc);

  HWND self_;
  HWND buddy_;
  // Null unless the buddy's procedure was replaced, which happens only with UDS_ARROWKEYS.
  WNDPROC buddyOriginal_ = nullptr;
  int lower_ = 100, upper_ = 0;  // the range: up steps from lower towards upper
  int pos_ = 0;
  int base_ = 10;
  // Seconds held and the step from then on. increment takes the last entry that has been reached,
  // so the list has to rise in time.
  std::vector<UDACCEL> accel_{{0, 1}, {2, 5}, {5, 20}};
  int held_ = 0;  // +1 the up (right) arrow, -1 the down (left) one
  // Whether the pointer is still on the pressed arrow; the repeat pauses and the arrow pops up
  // while it is not.
  bool over_ = false;
  DWORD pressedAt_ = 0;
};

// The step grows with the time an arrow has been held.
int UpDown::increment() const {
  DWORD seconds = held_ ? (GetTickCount() - pressedAt_) / 1000 : 0;
  int inc = 1;
  for (const UDACCEL& a : accel_)
    if (a.nSec <= seconds) inc = static_cast<int>(a.nInc);
  return inc;
}

// Wrapping goes to the opposite end and drops the overshoot: in 0..100, 98 + 5 becomes 0 with
// UDS_WRAP and 100 without. False means the position stayed where it was.
bool UpDown::offset(int delta) {
  long next = static_cast<long>(pos_) + delta;
  bool wrap = styleOf(self_) & UDS_WRAP;
  if (next > high()) next = wrap ? low() : high();
  if (next < low()) next = wrap ? high() : low();
  if (next == pos_) return false;
  pos_ = static_cast<int>(next);
  return true;
}

void UpDown::step(int direction) {
  if (styleOf(self_) & UDS_SETBUDDYINT) {
    int typed;
    // Text that is no number or lies outside the range is ignored, and the step starts from the
    // last good position.
    if (readBuddy(&typed)) pos_ = typed;
  }
  // "Up" moves towards the upper end of the range, whichever way it lies.
  NMUPDOWN nm{};
  nm.iPos = pos_;
  // In the default range, lower 100 and upper 0, the up arrow gives 1 * 1 * -1 = -1 and so moves
  // towards 0.
  nm.iDelta = direction * increment() * (upper_ < lower_ ? -1 : 1);
  // The parent may destroy the control while handling either message, so the handle is copied and
  // tested before members are used again.
  HWND self = self_;
  // A nonzero answer refuses the step. iDelta is read after the call so that a change made by the
  // parent counts.
  if (!sendNotify(self, UDN_DELTAPOS, nm.hdr) && IsWindow(self) && offset(nm.iDelta)) showInBuddy();
  if (!IsWindow(self)) return;
  // Sent even when the step was refused or the position was already at its end, with the position
  // as it now stands.
  if (HWND parent = GetParent(self))
    SendMessageA(parent, horizontal() ? WM_HSCROLL : WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, pos_),
                 handleParam(self));
}

// The position as the buddy's text: decimal with thousands separated, or
// hexadecimal.
void UpDown::showInBuddy() {
  if (!buddy_ || !(styleOf(self_) & UDS_SETBUDDYINT)) return;
  char text[32];
  if (base_ == 16) {
    // At least four digits: 255 shows as 0x00FF.
    std::snprintf(text, sizeof text, "0x%04X", static_cast<unsigned>(pos_));
  } else {
    // The sign is kept apart so that the commas count digits only. They go in from the right,
    // which leaves the places further left valid: 1234567 becomes 1234,567 and then 1,234,567.
    std::string digits = std::to_string(std::abs(static_cast<long>(pos_)));
    if (!(styleOf(self_) & UDS_NOTHOUSANDS))
      for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3) digits.insert(static_cast<size_t>(at), 1, ',');
    std::snprintf(text, sizeof text, "%s%s", pos_ < 0 ? "-" : "", digits.c_str());
  }
  SetWindowTextA(buddy_, text);
}

// The buddy's text as a position: false when it is no number of the base or
// lies outside the range.
bool UpDown::readBuddy(int* value) const {
  if (!buddy_) return false;
  std::string text = windowText(buddy_), clean;
  for (char c : text)
    if (c != ',' && c != ' ') clean += c;
  if (clean.empty()) return false;
  char* end = nullptr;
  long v = base_ == 16 ? std::strtol(clean.c_str(), &end, 16) : std::strtol(clean.c_str(), &end, 10);
  if (!end || *end || v < low() || v > high()) return false;
  *value = static_cast<int>(v);
  return true;
}

// The buddy: the up-down sits against its right (or left) edge, as tall as
// it, and takes its own width out of the buddy; with UDS_ARROWKEYS the
// buddy's Up and Down keys come here.
HWND UpDown::setBuddy(HWND buddy) {
  HWND old = buddy_;
  // Must come before the new buddy is hooked: setting the same window twice would otherwise save
  // buddyProc as its own original and call itself without end.
  releaseBuddy();
  buddy_ = IsWindow(buddy) ? buddy : HWND();
  if (!buddy_) return old;
  DWORD style = styleOf(self_);
  HWND parent = GetParent(self_);
  if ((style & (UDS_ALIGNRIGHT | UDS_ALIGNLEFT)) && parent) {
    RECT b, mine;
    GetWindowRect(buddy_, &b);
    GetWindowRect(self_, &mine);
    // Window rectangles are in screen coordinates, while SetWindowPos places a child in those of
    // its parent.
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&b), 2);
    int width = mine.right - mine.left;
    if (width <= 0) width = GetSystemMetrics(SM_CXVSCROLL);
    // A buddy from 10 to 110 and an up-down 16 wide, aligned right: the buddy keeps its left edge
    // and becomes 84 wide, and the up-down stands at 94.
    int x = (style & UDS_ALIGNRIGHT) ? b.right - width : b.left;
    SetWindowPos(buddy_, nullptr, (style & UDS_ALIGNRIGHT) ? b.left : b.left + width, b.top,
                 b.right - b.left - width, b.bottom - b.top, SWP_NOZORDER | SWP_NOACTIVATE);
    SetWindowPos(self_, nullptr, x, b.top, width, b.bottom - b.top, SWP_NOZORDER | SWP_NOACTIVATE);
  }
  if (style & UDS_ARROWKEYS) {
    // The property goes on before the procedure is replaced, so buddyProc can find its owner from
    // the first message. It holds the handle rather than a pointer, so that buddyProc can test
    // whether the control still exists.
    SetPropA(buddy_, kBuddyProp, reinterpret_cast<HANDLE>(static_cast<uintptr_t>(self_.id)));
    buddyOriginal_ =
        reinterpret_cast<WNDPROC>(SetWindowLongPtrA(buddy_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&buddyProc)));
  }
  showInBuddy();
  return old;
}

// Gives the buddy its own procedure back.
void UpDown::releaseBuddy() {
  if (buddy_ && buddyOriginal_ && IsWindow(buddy_)) {
    // Put back only while buddyProc is the current procedure, so that one installed on top of it
    // later is not thrown away.
    if (reinterpret_cast<WNDPROC>(GetWindowLongPtrA(buddy_, GWLP_WNDPROC)) == &buddyProc)
      SetWindowLongPtrA(buddy_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(buddyOriginal_));
    RemovePropA(buddy_, kBuddyProp);
  }
  buddyOriginal_ = nullptr;
  buddy_ = HWND();
}

LRESULT UpDown::buddyMessage(HWND buddy, UINT message, WPARAM wParam, LPARAM lParam) {
  // Kept in a local because WM_NCDESTROY clears the field below and the message still has to reach
  // the buddy's own procedure.
  WNDPROC original = buddyOriginal_;
  bool arrow = wParam == VK_UP || wParam == VK_DOWN;
  if (message == WM_KEYDOWN && arrow) {
    // Only the first key-down starts the clock. The keyboard's own repeat sends the later ones, so
    // no timer is needed and the step still grows while the key is held.
    if (held_ == 0) pressedAt_ = GetTickCount();
    held_ = wParam == VK_UP ? 1 : -1;
    over_ = true;
    InvalidateRect(self_, nullptr, FALSE);
    step(held_);
    // The key is used up here, so an edit buddy does not also move its caret. Nothing of the
    // object is touched after step, since the parent may have destroyed it.
    return 0;
  }
  if (message == WM_KEYUP && arrow) {
    held_ = 0;
    InvalidateRect(self_, nullptr, FALSE);
    return 0;
  }
  if (message == WM_NCDESTROY) {
    buddyOriginal_ = nullptr;
    buddy_ = HWND();
    RemovePropA(buddy, kBuddyProp);
  }
  return original ? CallWindowProcA(original, buddy, message, wParam, lParam)
                  : DefWindowProcA(buddy, message, wParam, lParam);
}

LRESULT CALLBACK buddyProc(HWND buddy, UINT message, WPARAM wParam, LPARAM lParam) {
  HWND owner(static_cast<uint32_t>(reinterpret_cast<uintptr_t>(GetPropA(buddy, kBuddyProp))));
  UpDown* upDown = IsWindow(owner) ? controlObject<UpDown>(owner) : nullptr;
  if (!upDown) return DefWindowProcA(buddy, message, wParam, lParam);
  return upDown->buddyMessage(buddy, message, wParam, lParam);
}

// Which arrow a point is on: +1 the up (right) one, -1 the down (left) one.
int UpDown::halfAt(POINT p) const {
  RECT c;
  GetClientRect(self_, &c);
  if (horizontal()) return p.x >= (c.left + c.right) / 2 ? 1 : -1;
  return p.y < (c.top + c.bottom) / 2 ? 1 : -1;
}

void UpDown::press(int direction) {
  // Set before step, because increment works from held_ and pressedAt_.
  held_ = direction;
  over_ = true;
  pressedAt_ = GetTickCount();
  SetCapture(self_);
  InvalidateRect(self_, nullptr, FALSE);
  step(direction);
  if (IsWindow(self_) && held_) SetTimer(self_, kRepeatTimer, kHoldFirstDelay, nullptr);
}

void UpDown::endPress() {
  if (!held_) return;
  // Cleared before ReleaseCapture, whose WM_CAPTURECHANGED comes back here; the test above then
  // stops a second SB_ENDSCROLL.
  held_ = 0;
  KillTimer(self_, kRepeatTimer);
  InvalidateRect(self_, nullptr, FALSE);
  if (GetCapture() == self_) ReleaseCapture();
  if (HWND parent = GetParent(self_))
    SendMessageA(parent, horizontal() ? WM_HSCROLL : WM_VSCROLL, MAKEWPARAM(SB_ENDSCROLL, pos_), handleParam(self_));
}

void UpDown::paint(HDC dc) {
  RECT c;
  GetClientRect(self_, &c);
  RECT first = c, second = c;
  if (horizontal()) first.right = second.left = (c.left + c.right) / 2;
  else first.bottom = second.top = (c.top + c.bottom) / 2;
  UINT off = IsWindowEnabled(self_) ? 0 : DFCS_INACTIVE;
  // First is up (or left, which steps down).
  int firstDirection = horizontal() ? -1 : 1;
  UINT firstPushed = (held_ == firstDirection && over_) ? DFCS_PUSHED : 0;
  UINT secondPushed = (held_ == -firstDirection && over_) ? DFCS_PUSHED : 0;
  DrawFrameControl(dc, &first, DFC_SCROLL, (horizontal() ? DFCS_SCROLLLEFT : DFCS_SCROLLUP) | off | firstPushed);
  DrawFrameControl(dc, &second, DFC_SCROLL, (horizontal() ? DFCS_SCROLLRIGHT : DFCS_SCROLLDOWN) | off | secondPushed);
}

LRESULT UpDown::message(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE: {
      const auto* cs = reinterpret_cast<const CREATESTRUCTA*>(lParam);
      // A control created without a width takes that of a scroll bar. This comes before the
      // automatic buddy, whose layout measures the control's width.
      if (cs && cs->cx == 0) SetWindowPos(self_, nullptr, 0, 0, GetSystemMetrics(SM_CXVSCROLL), cs->cy,
                                          SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
      if (styleOf(self_) & UDS_AUTOBUDDY) setBuddy(GetWindow(self_, GW_HWNDPREV));
      return 0;
    }
    case WM_ERASEBKGND: return TRUE;
    case WM_PAINT: return paintMessage(self_, [this](HDC dc) { paint(dc); });
    case WM_ENABLE: InvalidateRect(self_, nullptr, FALSE); return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: press(halfAt(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)})); return 0;
    case WM_MOUSEMOVE:
      if (held_ && GetCapture() == self_) {
        RECT c;
        GetClientRect(self_, &c);
        POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        // Sliding onto the other arrow counts as leaving, so a press never changes direction.
        bool over = PtInRect(&c, p) && halfAt(p) == held_;
        if (over != over_) {
          over_ = over;
          InvalidateRect(self_, nullptr, FALSE);
        }
      }
      return 0;
    case WM_TIMER:
      if (wParam != kRepeatTimer) break;
      if (held_ && over_) step(held_);
      // Runs on even while the pointer is off the arrow, so that stepping resumes when it returns.
      // Setting the same timer again replaces the first delay of 500 with 50.
      if (IsWindow(self_) && held_) SetTimer(self_, kRepeatTimer, kHoldRepeatDelay, nullptr);
      return 0;
    case WM_LBUTTONUP: endPress(); return 0;
    case WM_CAPTURECHANGED:
      if (held_ && HWND(static_cast<uint32_t>(lParam)) != self_) endPress();
      return 0;
    case UDM_SETRANGE:
      // The upper end is in the low word and the lower one in the high word, both signed 16 bits;
      // UDM_SETRANGE32 takes them the other way round, lower first.
      upper_ = static_cast<short>(LOWORD(lParam));
      lower_ = static_cast<short>(HIWORD(lParam));
      pos_ = std::clamp(pos_, low(), high());
      return 0;
    case UDM_GETRANGE: return MAKELONG(upper_, lower_);
    case UDM_SETRANGE32:
      lower_ = static_cast<int>(wParam);
      upper_ = static_cast<int>(lParam);
      pos_ = std::clamp(pos_, low(), high());
      return 0;
    case UDM_GETRANGE32:
      if (auto* lower = reinterpret_cast<int*>(wParam)) *lower = lower_;
      if (auto* upper = reinterpret_cast<int*>(lParam)) *upper = upper_;
      return 0;
    case UDM_SETPOS:
    case UDM_SETPOS32: {
      int old = pos_;
      int want = message == UDM_SETPOS ? static_cast<short>(LOWORD(lParam)) : static_cast<int>(lParam);
      pos_ = std::clamp(want, low(), high());
      showInBuddy();
      return old;
    }
    case UDM_GETPOS:
    case UDM_GETPOS32: {
      bool failed = false;
      if ((styleOf(self_) & UDS_SETBUDDYINT) && buddy_) {
        int typed;
        failed = !readBuddy(&typed);
        // Reading the position also adopts what the user typed. When the text cannot be used, the
        // last position is returned with a failure mark: through lParam for UDM_GETPOS32, in the
        // high word for UDM_GETPOS.
        if (!failed) pos_ = typed;
      }
      if (message == UDM_GETPOS32) {
        if (auto* error = reinterpret_cast<BOOL*>(lParam)) *error = failed;
        return pos_;
      }
      return MAKELONG(pos_, failed ? 1 : 0);
    }
    case UDM_SETBUDDY: return static_cast<LRESULT>(setBuddy(HWND(static_cast<uint32_t>(wParam))).id);
    case UDM_GETBUDDY: return static_cast<LRESULT>(buddy_.id);
    case UDM_SETBASE: {
      if (wParam != 10 && wParam != 16) return 0;
      int old = base_;
      base_ = static_cast<int>(wParam);
      showInBuddy();
      return old;
    }
    case UDM_GETBASE: return base_;
    case UDM_SETACCEL: {
      const auto* given = reinterpret_cast<const UDACCEL*>(lParam);
      if (!given || wParam == 0) return FALSE;
      accel_.assign(given, given + wParam);
      return TRUE;
    }
    case UDM_GETACCEL: {
      auto* out = reinterpret_cast<UDACCEL*>(lParam);
      if (out)
        for (size_t i = 0; i < std::min<size_t>(wParam, accel_.size()); ++i) out[i] = accel_[i];
      // The full number of entries, even if fewer were copied, so a caller can learn the size it
      // needs by passing none.
      return static_cast<LRESULT>(accel_.size());
    }
  }
  return DefWindowProcA(self_, message, wParam, lParam);
}

}  // namespace

void registerUpDownClass() {
  // CS_DBLCLKS turns every second quick click into WM_LBUTTONDBLCLK; message handles it as a
  // press, so fast clicking loses no step.
  registerSystemClass(UPDOWN_CLASSA, CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW | CS_GLOBALCLASS, objectWindowProc<UpDown>);
}

}  // namespace qoplat::controls
