// The X11 display backend: each visible top-level window is an X window
// showing its surface; X input becomes the window system's input; the
// clipboard is the CLIPBOARD selection; Korean text comes through XIM.
// Internal to platform/x11/ (it names X types).
#pragma once

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <map>
#include <memory>

#include "platform/gdi/region.h"
#include "platform/window/backend.h"

namespace qoplat {
class Surface;
}

namespace qoplat::x11 {

// Real time in milliseconds (the display's pace, whatever a test's clock says).
long long monotonicMs();

struct Atoms {
  explicit Atoms(Display* display);
  Atom wmProtocols, wmDeleteWindow, wmTakeFocus, netWmName, netWmIcon, netWmState, netWmStateModal,
      netWmWindowType, netWmTypeDialog, netWmTypeNormal, netWmTypeMenu, netWmTypeDropdown, utf8String,
      clipboard, targets, multiple, timestamp, incr, textPlainUtf8, textPlain, imagePng, imageBmp, transfer;
};

// Sends rectangles of a surface to an X window: through a shared memory
// segment when the server offers MIT-SHM, by XPutImage otherwise.
class ImagePusher {
 public:
  ImagePusher(Display* display, Visual* visual, int depth);
  ~ImagePusher();
  ImagePusher(const ImagePusher&) = delete;
  ImagePusher& operator=(const ImagePusher&) = delete;
  bool sharedMemory() const { return shm_ != nullptr; }
  void push(::Window target, GC gc, const Surface& surface, const RECT& part);

 private:
  struct Shm;
  bool growShm(int width, int height);
  Display* display_;
  Visual* visual_;
  int depth_;
  bool shmOffered_ = false;
  std::unique_ptr<Shm> shm_;
};

// The CLIPBOARD selection: owned for our process's clipboard, or read from
// another client's. Defined in x11_clipboard.cpp.
class SelectionClipboard {
 public:
  SelectionClipboard(Display* display, const Atoms& atoms);
  ~SelectionClipboard();
  void take();
  bool heldElsewhere();
  bool offers(UINT format);
  uint32_t fetch(UINT format);
  // Selection events for our clipboard window; false for others.
  bool handle(const XEvent& event);

 private:
  bool convert(Atom target, std::string* bytes);
  bool targetOffered(Atom target);
  void answer(const XSelectionRequestEvent& request);
  bool answerTarget(Atom target, ::Window requestor, Atom property);
  Display* display_;
  const Atoms& atoms_;
  ::Window window_;
  Time ownedSince_ = CurrentTime;
};

// The input method (XIM): its input context per top-level window and the
// Korean composition it reports. Defined in x11_input_method.cpp.
class InputMethod {
 public:
  explicit InputMethod(Display* display);
  ~InputMethod();
  bool available() const { return im_ != nullptr; }
  void windowCreated(::Window window);
  void windowDestroyed(::Window window);
  void focus(::Window window, bool in);
  // True when the input method took the key event.
  bool filter(XEvent& event);
  // A key press that reached us: the committed text (UTF-8) and keysym.
  void lookup(XKeyPressedEvent& event, std::string* utf8, KeySym* keysym);

 private:
  Display* display_;
  XIM im_ = nullptr;
  std::map<::Window, XIC> contexts_;
  ::Window focused_ = 0;
};

class Backend : public DisplayBackend {
 public:
  // Takes the connection over; it is closed with the backend.
  explicit Backend(Display* display);
  ~Backend() override;

  void topLevelShown(HWND window, const RECT& screenRect) override;
  void topLevelHidden(HWND window) override;
  void topLevelDestroyed(HWND window) override;
  void topLevelTextChanged(HWND window) override;
  void surfaceChanged(HWND window, const RECT& dirty) override;
  void cursorChanged(HCURSOR cursor) override;
  bool showsWindows() const override { return true; }
  bool waitForInput(DWORD milliseconds) override;
  void clipboardTaken() override { clipboard_.take(); }
  bool clipboardHeldElsewhere() override { return clipboard_.heldElsewhere(); }
  bool clipboardOffers(UINT format) override { return clipboard_.offers(format); }
  uint32_t clipboardFetch(UINT format) override { return clipboard_.fetch(format); }

  Display* display() const { return display_; }
  // Sends every damaged area to the server and waits until it has them.
  void sync();
  // The X window showing a top-level window (0 when it has none).
  ::Window xWindowOf(HWND window) const;
  bool sharedMemory() const { return pusher_.sharedMemory(); }

 private:
  struct TopLevel {
    ::Window xwin = 0;
    RECT rect{};        // where the window system has it
    Region damage;      // surface areas not yet sent
    bool mapped = false;
    bool viewable = false;  // the server has shown it (MapNotify)
    bool iconic = false;    // minimised: the window manager keeps it as an icon
    bool overrideRedirect = false;
  };
  TopLevel* find(HWND window);
  HWND windowOf(::Window xwin) const;
  void create(HWND window, TopLevel& top);
  void setHints(HWND window, TopLevel& top);
  void setTitle(HWND window, ::Window xwin);
  void setIcon(HWND window, ::Window xwin);
  void flushDamage();
  // Keys go where the window system's active window is; the pointer is
  // held for its capture (menus and drags see clicks anywhere).
  void followActivationAndCapture();
  bool processEvents();
  void handle(XEvent& event);
  // Input events (x11_events.cpp).
  void pointerEvent(const XEvent& event);
  void keyEvent(XEvent& event);
  void configured(HWND window, TopLevel& top, const XConfigureEvent& event);
  Cursor xCursor(HCURSOR cursor);

  // Closes the connection after every other member has let go of it.
  struct Connection {
    Display* display;
    ~Connection() { XCloseDisplay(display); }
  } connection_;
  Display* display_;
  Atoms atoms_;
  int screen_;
  GC gc_;
  ImagePusher pusher_;
  SelectionClipboard clipboard_;
  InputMethod inputMethod_;
  std::map<uint32_t, TopLevel> tops_;
  std::map<uint32_t, Cursor> cursors_;
  bool applyingServerGeometry_ = false;
  HWND keysTo_;
  HWND grabbedFor_;
  long long lastFlushMs_ = 0;
};

}  // namespace qoplat::x11
