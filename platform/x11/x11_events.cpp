// X events as the window system's input: pointer and keys through
// platform/window/input.h (which makes the Windows messages, double clicks
// and activation by click), geometry and focus from the window manager,
// closing, exposure and the clipboard's selection traffic.
// Exercised by tests/platform/x11_display_test.cpp.
#include <X11/XKBlib.h>
#include <X11/keysym.h>

#include <map>
#include <vector>

#include "platform/text/cp949.h"
#include "platform/window/input.h"
#include "platform/window/messages.h"
#include "platform/window/window.h"
#include "platform/window/window_state.h"
#include "platform/x11/x11_backend.h"
#include "platform/x11/x11_keys.h"

namespace qoplat::x11 {
namespace {

// The CP949 characters of committed UTF-8 text, as the input functions
// take them (one byte, or lead << 8 | trail).
std::vector<unsigned> cp949Chars(const std::string& utf8) {
  std::string text = utf8ToCp949(utf8);
  std::vector<unsigned> out;
  for (size_t i = 0; i < text.size(); ++i) {
    auto b = static_cast<unsigned char>(text[i]);
    if (b >= 0x81 && i + 1 < text.size()) {
      out.push_back((static_cast<unsigned>(b) << 8) | static_cast<unsigned char>(text[++i]));
    } else {
      out.push_back(b);
    }
  }
  return out;
}

// The modifiers a key event's state can carry, as Windows keys.
struct HeldModifier {
  unsigned mask;
  int vk;
  KeySym keysym;
};
constexpr HeldModifier kHeldModifiers[] = {
    {ControlMask, VK_CONTROL, XK_Control_L}, {ShiftMask, VK_SHIFT, XK_Shift_L}, {Mod1Mask, VK_MENU, XK_Alt_L}};

bool isModifier(int vk) { return vk == VK_SHIFT || vk == VK_CONTROL || vk == VK_MENU; }

void modifierKey(Display* display, const HeldModifier& m, bool down) {
  ScanCode scan = scanCodeOfKeycode(XKeysymToKeycode(display, m.keysym));
  inputKey(m.vk, down, scan.code, scan.extended);
}

// The input method hands keys back in its own order: of a quick Ctrl+Delete
// the Delete may come before the Ctrl press it held back, or after the Ctrl
// release. The event's state holds the modifiers as they were when the key
// went down: one the window does not hold down now frames the key (down
// before it, up after), so the window gets the chord the person made. A
// modifier last let go before the key went down (or never) was pressed
// again for it: that press is still to come, noted in `owed`.
void keyPressWithItsModifiers(Display* display, const XKeyEvent& k, int vk, ScanCode scan,
                              const std::map<int, Time>& releasedAt, std::map<int, Time>& owed) {
  std::vector<const HeldModifier*> framing;
  for (const HeldModifier& m : kHeldModifiers)
    if ((k.state & m.mask) && vk != m.vk && GetAsyncKeyState(m.vk) >= 0) framing.push_back(&m);
  for (const HeldModifier* m : framing) {
    modifierKey(display, *m, true);
    auto released = releasedAt.find(m->vk);
    if (k.time != 0 && (released == releasedAt.end() || released->second < k.time)) owed[m->vk] = k.time;
  }
  inputKey(vk, true, scan.code, scan.extended);
  for (auto m = framing.rbegin(); m != framing.rend(); ++m) modifierKey(display, **m, false);
}

}  // namespace

void Backend::pointerEvent(const XEvent& event) {
  switch (event.type) {
    case MotionNotify:
      inputMouseMove(POINT{fromScreen(event.xmotion.x_root), fromScreen(event.xmotion.y_root)});
      break;
    case ButtonPress:
    case ButtonRelease: {
      const XButtonEvent& b = event.xbutton;
      POINT at{fromScreen(b.x_root), fromScreen(b.y_root)};
      bool down = event.type == ButtonPress;
      switch (b.button) {
        case Button1: inputMouseButton(MouseButton::Left, down, at); break;
        case Button2: inputMouseButton(MouseButton::Middle, down, at); break;
        case Button3: inputMouseButton(MouseButton::Right, down, at); break;
        // The wheel is buttons 4 (away from the user) and 5, tilted or
        // turned sideways 6 (left) and 7; one notch is 120.
        case Button4: if (down) inputMouseWheel(WHEEL_DELTA, at); break;
        case Button5: if (down) inputMouseWheel(-WHEEL_DELTA, at); break;
        case 6: if (down) inputMouseWheel(-WHEEL_DELTA, at, true); break;
        case 7: if (down) inputMouseWheel(WHEEL_DELTA, at, true); break;
      }
      break;
    }
  }
}

void Backend::keyEvent(XEvent& event) {
  XKeyEvent& k = event.xkey;
  bool down = event.type == KeyPress;
  std::string committed;
  KeySym keysym = NoSymbol;
  if (down) {
    inputMethod_.lookup(k, &committed, &keysym);
  }
  // A key event the input method made up (keycode 0) carries text only.
  int vk = k.keycode ? virtualKeyOfKeysym(XkbKeycodeToKeysym(display_, static_cast<KeyCode>(k.keycode), 0, 0)) : 0;
  if (!vk) {
    HWND to;
    if (inputMethod_.claimCommit(&to) && !to) return;
    for (unsigned c : cp949Chars(committed)) inputComposedChar(c, to);
    return;
  }
  // Auto-repeat reaches X as release-press pairs with one time stamp; a
  // held key is a run of presses, as Windows gives it.
  if (!down && XEventsQueued(display_, QueuedAfterReading)) {
    XEvent next;
    XPeekEvent(display_, &next);
    if (next.type == KeyPress && next.xkey.time == k.time && next.xkey.keycode == k.keycode) return;
  }
  ScanCode scan = scanCodeOfKeycode(k.keycode);
  if (!down && isModifier(vk) && k.time != 0) modifierReleasedAt_[vk] = k.time;
  // The release of a key let go while the keys were elsewhere is no news:
  // after an Alt that went down alone it would open the menu.
  if (!down && GetAsyncKeyState(vk) >= 0 && letGone_.erase(vk)) return;
  auto framed = framedAhead_.find(vk);
  if (framed != framedAhead_.end()) {
    Time keyTime = framed->second;
    framedAhead_.erase(framed);
    // The release of a modifier whose press is still to come back: the
    // key it framed let it go already.
    if (!down && GetAsyncKeyState(vk) >= 0) {
      releasedAhead_[k.keycode] = k.time;
      return;
    }
    // The input method, slow to answer (as while it takes a new window at
    // start), hands back a modifier's press after the key pressed with it:
    // that key went down framed by it already. Its press and its release
    // now would be the modifier pressed and let go alone: Alt would close
    // the menu its Alt+F had just opened.
    if (down && (k.time == 0 || k.time <= keyTime)) {
      letGone_.insert(vk);
      return;
    }
  }
  if (down) {
    letGone_.erase(vk);
    // A press the input method hands back while another program holds the
    // keyboard went down before the grab; its release goes there.
    bool late = keysGrabbedElsewhere_ || pressCameAfterItsRelease(k);
    if (late && keysGrabbedElsewhere_) letGone_.insert(vk);
    // A modifier alone types nothing, and the keys it held came with it in
    // their state: pressed and let go again it would only open the menu.
    // Pressed and let go alone by the person, it does what it does alone.
    bool alone = late && modifierLetGo_ && modifierAlone_ == k.keycode && !keysGrabbedElsewhere_;
    if (alone) modifierAlone_ = 0;
    if (late && isModifier(vk) && !alone) return;
    keyPressWithItsModifiers(display_, k, vk, scan, modifierReleasedAt_, framedAhead_);
    // Its release has passed already: the key is up again, not held.
    if (late) inputKey(vk, false, scan.code, scan.extended);
  } else {
    if (GetAsyncKeyState(vk) >= 0) releasedAhead_[k.keycode] = k.time;
    inputKey(vk, false, scan.code, scan.extended);
  }
}

// Read as the keyboard sends them (not handed back by the input method, nor
// sent by another program).
void Backend::followModifierAlone(const XEvent& event) {
  const XKeyEvent& k = event.xkey;
  if ((event.type != KeyPress && event.type != KeyRelease) || k.send_event || k.time == 0 || !k.keycode ||
      inputMethod_.cameBack(event))
    return;
  if (event.type == KeyPress) {
    int vk = virtualKeyOfKeysym(XkbKeycodeToKeysym(display_, static_cast<KeyCode>(k.keycode), 0, 0));
    modifierAlone_ = isModifier(vk) ? k.keycode : 0;
    modifierLetGo_ = false;
  } else if (k.keycode == modifierAlone_) {
    modifierLetGo_ = true;
  }
}

bool Backend::endsASyllable(const XEvent& event) const {
  const XKeyEvent& k = event.xkey;
  if (event.type != KeyPress || !k.keycode) return false;
  int vk = virtualKeyOfKeysym(XkbKeycodeToKeysym(display_, static_cast<KeyCode>(k.keycode), 0, 0));
  if (!vk || isModifier(vk)) return false;
  if (k.state & (ControlMask | Mod1Mask)) return true;
  bool types = vk == VK_SPACE || (vk >= '0' && vk <= '9') || (vk >= 'A' && vk <= 'Z') ||
               (vk >= VK_NUMPAD0 && vk <= VK_DIVIDE) || (vk >= VK_OEM_1 && vk <= VK_OEM_7);
  return !types;
}

// The input method answers a press it was handed after the release that
// followed it (the release passes it untouched): a press stamped no later
// than that release is that key stroke's own, late; a press the person
// makes later is stamped later.
bool Backend::pressCameAfterItsRelease(const XKeyEvent& press) {
  auto it = releasedAhead_.find(press.keycode);
  bool releasedSince = it != releasedAhead_.end() && press.time != 0 && press.time <= it->second;
  if (it != releasedAhead_.end()) releasedAhead_.erase(it);
  if (releasedSince) return true;
  // One the input method made up carries no time: late when the key is up
  // on the keyboard by now.
  return press.time == 0 && !keyDownOnServer(press.keycode);
}

bool Backend::keyDownOnServer(unsigned keycode) {
  char keys[32] = {};
  XQueryKeymap(display_, keys);
  return keycode < 256 && (keys[keycode / 8] >> (keycode % 8) & 1);
}

// The keys went elsewhere for a while (a window manager grabbed them for
// its own chord, as Alt+F4, or another program had them): a key we hold
// down that the keyboard holds no more was let go meanwhile. With
// everything, the keys held now are let go: their releases go elsewhere.
void Backend::letGoOfKeys(bool everything) {
  bool downOnServer[256] = {};
  if (!everything) {
    char keys[32] = {};
    XQueryKeymap(display_, keys);
    for (int keycode = 8; keycode < 256; ++keycode) {
      if (!(keys[keycode / 8] >> (keycode % 8) & 1)) continue;
      int vk = virtualKeyOfKeysym(XkbKeycodeToKeysym(display_, static_cast<KeyCode>(keycode), 0, 0));
      if (vk) downOnServer[vk & 0xFF] = true;
    }
  }
  // Mouse buttons (below VK_BACK) are not keys of the keyboard, and the
  // sides of the modifiers go with the modifiers.
  for (int vk = VK_BACK; vk < 256; ++vk) {
    if ((vk >= VK_LSHIFT && vk <= VK_RMENU) || GetAsyncKeyState(vk) >= 0 || downOnServer[vk]) continue;
    inputKeyLetGo(vk);
    letGone_.insert(vk);
  }
}

void Backend::settleInto(HWND window, bool windowHadComposition) {
  TopLevel* top = topLevelHolding(window);
  if (!top) return;
  for (unsigned c : cp949Chars(inputMethod_.settle(top->xwin, windowHadComposition, window)))
    inputComposedChar(c, window);
}

void Backend::keyboardFocusMoving(HWND from, HWND, bool windowHadComposition) { settleInto(from, windowHadComposition); }

// The menu's keys are not handed to the input method (processEvents): the
// syllable it holds is the field's, settled there as the menu opens, and
// what it commits while the menu is open comes from before.
bool Backend::menuTakingKeys(HWND focus, bool windowHadComposition) {
  settleInto(focus, windowHadComposition);
  return true;
}

void Backend::caretPlaced(HWND owner, const RECT& client) {
  TopLevel* top = topLevelHolding(owner);
  if (!top) return;
  // The spot is where the text's baseline starts, in the X window.
  POINT spot{client.left, client.bottom};
  ClientToScreen(owner, &spot);
  inputMethod_.place(top->xwin, toScreen(spot.x - top->rect.left), toScreen(spot.y - top->rect.top));
}

void Backend::configured(HWND window, TopLevel& top, const XConfigureEvent& event) {
  if (top.overrideRedirect) return;
  // A window manager puts its frame around the window: the event's place is
  // in the frame's coordinates, so ask where the window is on the screen.
  int x = event.x, y = event.y;
  if (!event.send_event) {
    ::Window child;
    XTranslateCoordinates(display_, top.xwin, RootWindow(display_, screen_), 0, 0, &x, &y, &child);
  }
  // A size the screen's pixels do not divide into ours is rounded up: the
  // last of our pixels is cut, no strip is left undrawn.
  const LONG width = (event.width + scale_ - 1) / scale_, height = (event.height + scale_ - 1) / scale_;
  RECT r{fromScreen(x), fromScreen(y), fromScreen(x) + width, fromScreen(y) + height};
  if (r.left == top.rect.left && r.top == top.rect.top && r.right == top.rect.right && r.bottom == top.rect.bottom)
    return;
  // A new size exposes what the first picture never held.
  if (r.right - r.left != top.rect.right - top.rect.left || r.bottom - r.top != top.rect.bottom - top.rect.top)
    top.pictureCurrent = false;
  top.rect = r;
  applyingServerGeometry_ = true;
  SetWindowPos(window, nullptr, r.left, r.top, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
  applyingServerGeometry_ = false;
}

void Backend::handle(XEvent& event) {
  if (clipboard_.handle(event)) return;
  ::Window xwin = event.xany.window;
  HWND window = windowOf(xwin);
  TopLevel* top = find(window);
  if (!top) return;
  switch (event.type) {
    case Expose: {
      const XExposeEvent& e = event.xexpose;
      // The exposures of the first showing were drawn from the window's
      // picture, which is the surface: sending it again would only cost a
      // second copy of the whole window. Pixels the server took before the
      // exposure (sent while a window manager had yet to show the window)
      // were lost under the picture, and then it is sent again.
      if (top->pictureCurrent && (top->pictureUntil == 0 || e.serial < top->pictureUntil) &&
          (top->pushedFrom == 0 || top->pushedFrom > e.serial))
        break;
      top->pictureCurrent = false;
      top->damage.unite(RECT{fromScreen(e.x), fromScreen(e.y), fromScreen(e.x + e.width + scale_ - 1),
                             fromScreen(e.y + e.height + scale_ - 1)});
      break;
    }
    case GraphicsExpose:
      copyFellShort(*top, event.xgraphicsexpose);
      break;
    case MotionNotify:
    case ButtonPress:
    case ButtonRelease:
      pointerEvent(event);
      break;
    case KeyPress:
    case KeyRelease:
      keyEvent(event);
      break;
    case PropertyNotify:
      if (event.xproperty.atom == atoms_.wmState || event.xproperty.atom == atoms_.netWmState)
        iconStateChanged(window, *top);
      if (event.xproperty.atom == atoms_.netWmState) stateChanged(window, *top);
      break;
    case ConfigureNotify:
      configured(window, *top, event.xconfigure);
      break;
    case MapNotify:
      // Shown by the window manager (or the server, without one): from now
      // on it can take the keys when it is the active window.
      top->viewable = true;
      // Shown with its first picture as background: later sizes must not
      // show that picture again, the window has no background from now on.
      top->pictureUntil = NextRequest(display_);
      XSetWindowBackgroundPixmap(display_, xwin, None);
      if (keysTo_ == window) keysTo_ = nullptr;
      followActivationAndCapture();
      break;
    case UnmapNotify:
      // Out of sight, but minimised only when the window manager says it
      // keeps it as an icon: it also unmaps a window on another desktop and
      // one it puts into a new frame.
      top->viewable = false;
      break;
    case FocusIn:
      // With the focus on the root, the server tells a window the pointer
      // enters that it has the keys (NotifyPointer): the window manager
      // gave it nothing, and the caption stays as it is.
      if (event.xfocus.detail == NotifyPointer) break;
      keysGrabbedElsewhere_ = false;
      letGoOfKeys(false);
      if (event.xfocus.mode == NotifyNormal || event.xfocus.mode == NotifyWhileGrabbed) {
        inputMethod_.focus(xwin, true);
        if (GetActiveWindow() != window && IsWindowEnabled(window)) SetActiveWindow(window);
      }
      break;
    case FocusOut: {
      // Another program grabbed the keyboard (the window manager, for its
      // own chord as Alt+F4): what is held now goes up there.
      if (event.xfocus.mode == NotifyGrab && event.xfocus.detail != NotifyPointer) {
        keysGrabbedElsewhere_ = true;
        letGoOfKeys(true);
      }
      if (event.xfocus.mode != NotifyNormal || event.xfocus.detail == NotifyInferior ||
          event.xfocus.detail == NotifyPointer)
        break;
      inputMethod_.focus(xwin, false);
      ::Window focus = 0;
      int revert = 0;
      XGetInputFocus(display_, &focus, &revert);
      // Focus went to another program: no window of ours is active.
      if (!windowOf(focus) && GetActiveWindow() == window) win::activate(nullptr, WA_INACTIVE);
      break;
    }
    case ClientMessage:
      // The window manager asks whether we still answer: the message goes back to the root.
      if (event.xclient.message_type == atoms_.wmProtocols &&
          static_cast<Atom>(event.xclient.data.l[0]) == atoms_.netWmPing) {
        XEvent pong = event;
        ::Window root = RootWindow(display_, screen_);
        pong.xclient.window = root;
        XSendEvent(display_, root, False, SubstructureNotifyMask | SubstructureRedirectMask, &pong);
        break;
      }
      // A disabled window (the owner of a modal dialog) is not closed under it.
      if (event.xclient.message_type == atoms_.wmProtocols &&
          static_cast<Atom>(event.xclient.data.l[0]) == atoms_.wmDeleteWindow && IsWindowEnabled(window))
        PostMessageA(window, WM_SYSCOMMAND, SC_CLOSE, 0);
      break;
  }
}

}  // namespace qoplat::x11
