// The X11 display backend: each visible top-level window is an X window
// showing its surface; X input becomes the window system's input; the
// clipboard is the CLIPBOARD selection; Korean text comes through XIM.
// Internal to platform/x11/ (it names X types).
#pragma once

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/gdi/region.h"
#include "platform/window/backend.h"
#include "platform/window/icons.h"
#include "platform/x11/x11_start.h"

namespace qoplat {
class Surface;
}

namespace qoplat::x11 {

// Real time in milliseconds (the display's pace, whatever a test's clock says).
long long monotonicMs();

struct Atoms {
  explicit Atoms(Display* display);
  Atom wmProtocols, wmDeleteWindow, wmTakeFocus, netWmPing, netWmPid, netWmName, netWmIcon, wmState, netWmState, netWmStateModal, netWmStateHidden,
      netWmStateMaxVert, netWmStateMaxHorz,
      netWmWindowType, netWmTypeDialog, netWmTypeNormal, netWmTypeMenu, netWmTypeDropdown, utf8String, compoundText,
      clipboard, targets, multiple, timestamp, incr, textPlainUtf8, textPlain, imagePng, imageBmp, transfer,
      motifWmHints, netSupportingWmCheck, netWorkarea, netClientList, netClientListStacking, netActiveWindow,
      qoWindowClass;
};

// Sends rectangles of a surface to an X window: through a shared memory
// segment when the server offers MIT-SHM, by XPutImage otherwise. Each
// pixel of the surface covers `scale` x `scale` pixels of the screen.
class ImagePusher {
 public:
  ImagePusher(Display* display, Visual* visual, int depth, int scale);
  ~ImagePusher();
  ImagePusher(const ImagePusher&) = delete;
  ImagePusher& operator=(const ImagePusher&) = delete;
  bool sharedMemory() const { return shm_ != nullptr; }
  void push(::Window target, GC gc, const Surface& surface, const RECT& part);
  // Through the connection, never shared memory: for a window's first
  // picture, which a segment of its size (new pages on both sides, two
  // round trips to attach it) would cost more than it saves.
  void send(::Window target, GC gc, const Surface& surface, const RECT& part);

 private:
  struct Shm;
  void sendBySquares(::Window target, GC gc, const Surface& surface, XImage& image, const RECT& part);
  bool shmUsable();
  bool growShm(int width, int height);
  Display* display_;
  Visual* visual_;
  int depth_;
  int scale_;
  bool shmAsked_ = false;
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
  // The PRIMARY selection: offered with the text a person selected (CP949),
  // taken from the server by `claimPrimary` when the program next waits,
  // read as CP949 from whichever program holds it.
  void offerPrimary(std::string_view cp949);
  void claimPrimary();
  bool fetchPrimary(std::string* cp949);
  // Selection events for our clipboard window; false for others.
  bool handle(const XEvent& event);

 private:
  bool convert(Atom selection, Atom target, std::string* bytes);
  bool targetOffered(Atom target);
  void answer(const XSelectionRequestEvent& request);
  bool answerTarget(Atom selection, Atom target, ::Window requestor, Atom property);
  Time serverTime();
  Display* display_;
  const Atoms& atoms_;
  ::Window window_;
  Time ownedSince_ = CurrentTime;
  Time primarySince_ = CurrentTime;
  std::string primaryText_;  // UTF-8, lines ending in LF
  bool primaryToClaim_ = false;
};

// Makes the C library's character type UTF-8 (the user's own locale when
// it is UTF-8), once, for what Xlib converts through its locale: the input
// method's text, and a title with characters of neither ASCII nor KS X 1001.
// Defined in x11_input_method.cpp.
void useUtf8Locale();

// The input method (XIM): its input context per top-level window and the
// Korean composition it reports. Defined in x11_input_method.cpp.
class InputMethod {
 public:
  explicit InputMethod(Display* display);
  ~InputMethod();
  InputMethod(const InputMethod&) = delete;
  InputMethod& operator=(const InputMethod&) = delete;
  // Connects to the input method, once, and gives every window made so far
  // its input context. Done when the program first waits for input, not at
  // start: without an input method server Xlib reads the whole compose
  // table then, which would hold the first window back.
  void open();
  void windowCreated(::Window window);
  void windowDestroyed(::Window window);
  InputStyle styleOf(::Window window);
  void focus(::Window window, bool in);
  // Where the caret is in the window: candidates and an over-the-spot
  // syllable show there.
  void place(::Window window, int x, int y);
  // Tells the input contexts where their carets went (at a quiet moment).
  void sendPlaces();
  // The caret's place as the input context was last told it.
  bool spotOf(::Window window, POINT* spot) const;
  // The focus leaves a window of this X window: the input method lets go of
  // the syllable it holds. Answers the text it handed back that belongs to
  // the window left (UTF-8); none when that window committed its own copy.
  std::string settle(::Window window, bool windowHadComposition, HWND from);
  // Whether a Ctrl or Alt press handed to it while a syllable was being
  // built has yet to bring that syllable (for a while at most): the keys
  // of its chord wait for it. Until when it is owed.
  bool commitOwed() const;
  long long commitOwedUntil() const;
  // Committed text (a key event without a keycode) arrived: true when it is
  // the settled syllable coming back, with the window it belongs to (null:
  // dropped, that window has its copy).
  bool claimCommit(HWND* to);
  // Whether a settled syllable may still come back.
  bool settling();
  // The person pressed a key (read from the server, before the input
  // method has it): typing goes on, what it commits from now on is new.
  void keyPressed();
  // The input method shows a syllable (on the spot) or shows none.
  void preeditShown(bool shown);
  // The program asks for Hangul (native) or plain typing: told to the
  // input method now when one of our windows has the keys, else when one
  // takes them.
  void askMode(bool native);
  // True when the input method took the event. Keys typed while a menu has
  // the keys (keysToMenu) are not handed to it: they choose the menu's
  // items by their letters whatever its mode, which it keeps for the field
  // when the menu closes.
  bool filter(XEvent& event, bool keysToMenu = false);
  // Whether the key event came back from the input method: one we handed
  // it, or one it made up.
  bool cameBack(const XEvent& event) const;
  // A key press that reached us: the committed text (UTF-8) and keysym.
  void lookup(XKeyPressedEvent& event, std::string* utf8, KeySym* keysym);

 private:
  struct Context {
    XIC ic = nullptr;
    InputStyle style = InputStyle::Absent;
    bool spotKnown = false;
    bool spotPending = false;
    XPoint spot{};
    XPoint wanted{};
  };
  struct Settling {
    bool waiting = false;
    bool discard = false;
    HWND to;
    long long keysFrom = 0;
    long long until = 0;
  };
  // What the event queue began with before a call that waits for the
  // input method's answer.
  struct QueueFront {
    int length = 0;
    bool known = false;
    XEvent first{};
  };
  // A key event we handed to the input method, to know it when it comes back.
  struct KeyHanded {
    int type = 0;
    unsigned keycode = 0;
    Time time = 0;
  };
  // A key made up to switch the input method's mode, until it comes back.
  struct KeyMade {
    int type = 0;
    unsigned keycode = 0;
    Time time = 0;
    long long until = 0;
  };
  // A key the person handed to it (handedNow) or one it gave back, or
  // text it committed: what it tells of the syllable being built.
  void followSyllable(const XEvent& event, bool handedNow);
  void tellMode(::Window window);
  bool handMadeKey(::Window window, KeySym keysym, unsigned state, int type = KeyPress);
  bool madeKeyCameBack(XEvent& event);
  XIC createOnTheSpot(::Window window);
  XIC createOverTheSpot(::Window window);
  void createContext(::Window window);
  QueueFront queueFront() const;
  void keepAnswerOrder(const QueueFront& before);
  // Asks it a question about the window's context: it answers after all
  // it had still to send, and a server that stopped is found out (lose).
  void catchUp(::Window window);
  // Makes a call that waits for the input method's answer, within a time
  // bound; when the time was up, the input method is left (lose) and the
  // call's result stands as it came back.
  template <class Call>
  auto answered(Call call);
  // The input method did not answer in time: from now on it is not asked
  // again, and keys are looked up plainly.
  void lose();
  Display* display_;
  bool localeSupported_ = false;
  bool opened_ = false;
  std::vector<::Window> waiting_;  // windows made before the input method was opened
  XIM im_ = nullptr;
  // Where a call's give-up message goes: a window of ours, never shown.
  ::Window postbox_ = 0;
  XFontSet fontSet_ = nullptr;
  XIMCallback callbacks_[4] = {};
  std::map<::Window, Context> contexts_;
  ::Window focused_ = 0;
  bool preeditShown_ = false;
  Settling settling_;
  KeyHanded handed_[32] = {};
  size_t nextHanded_ = 0;
  // Answers put back in order, as they will be read; the first of them
  // still goes through Xlib's filter.
  std::vector<XEvent> answered_;
  bool answeredFirstDue_ = false;
  bool modeAsked_ = false;  // a mode is still to be told
  bool nativeAsked_ = false;
  std::vector<KeyMade> made_;
  // The last key the person handed to it (not a modifier): a letter that
  // has not come back may be building a syllable.
  struct LastKey {
    unsigned keycode = 0;
    Time time = 0;
    bool mayBuild = false;
  };
  LastKey lastKey_;
  long long owedCommitUntil_ = 0;  // 0: no commit owed
};

class Backend : public DisplayBackend {
 public:
  // Takes the connection over; it is closed with the backend. Each pixel
  // of the windows' drawing covers `scale` x `scale` pixels of the screen
  // (a dense screen); positions and sizes the rest of the program sees are
  // in its own pixels.
  Backend(Display* display, int scale);
  ~Backend() override;

  void topLevelShown(HWND window, const RECT& screenRect) override;
  void topLevelHidden(HWND window) override;
  void topLevelDestroyed(HWND window) override;
  void topLevelTextChanged(HWND window) override;
  void surfaceChanged(HWND window, const RECT& dirty) override;
  void surfaceScrolled(HWND window, const Region& moved, int dx, int dy) override;
  void cursorChanged(HCURSOR cursor) override;
  bool bringForwardElsewhere(std::string_view className, std::string_view title) override;
  bool markProgramWindow(std::string_view className, std::string_view title) override;
  void unmarkProgramWindow() override;
  bool showsWindows() const override { return true; }
  bool waitForInput(DWORD milliseconds) override;
  bool waitForInputOr(DWORD milliseconds, pollfd* others, int count) override;
  void clipboardTaken() override { clipboard_.take(); }
  bool clipboardHeldElsewhere() override { return clipboard_.heldElsewhere(); }
  bool clipboardOffers(UINT format) override { return clipboard_.offers(format); }
  uint32_t clipboardFetch(UINT format) override { return clipboard_.fetch(format); }
  void primarySelectionOffered(std::string_view cp949) override { clipboard_.offerPrimary(cp949); }
  bool primarySelectionText(std::string* cp949) override { return clipboard_.fetchPrimary(cp949); }
  void keyboardFocusMoving(HWND from, HWND to, bool windowHadComposition) override;
  bool menuTakingKeys(HWND focus, bool windowHadComposition) override;
  void caretPlaced(HWND owner, const RECT& client) override;
  void inputModeAsked(bool native) override { inputMethod_.askMode(native); }

  Display* display() const { return display_; }
  const Atoms& atoms() const { return atoms_; }
  // Sends every damaged area to the server and waits until it has them.
  void sync();
  // The X window showing a top-level window (0 when it has none).
  ::Window xWindowOf(HWND window) const;
  bool sharedMemory() const { return pusher_.sharedMemory(); }
  int scale() const { return scale_; }
  InputStyle inputStyleOf(HWND window) { return inputMethod_.styleOf(xWindowOf(window)); }
  bool inputMethodSettling() { return inputMethod_.settling(); }
  bool inputSpotOf(HWND window, POINT* spot) const { return inputMethod_.spotOf(xWindowOf(window), spot); }

 private:
  struct TopLevel {
    ::Window xwin = 0;
    RECT rect{};        // where the window system has it
    Region damage;      // surface areas not yet sent
    bool mapped = false;
    // Shown by the program, not yet asked of the server: it goes up once
    // its pixels are painted, so no empty window is ever seen.
    bool mapPending = false;
    bool viewable = false;  // the server has shown it (MapNotify)
    // Shown with its first picture as background: what the server exposes
    // of it before `pictureUntil` (the request that takes the picture away;
    // 0 while it is still the background) shows the surface as it was, and
    // the surface's later changes are in `damage` or were sent from
    // `pushedFrom` on (0: nothing sent yet).
    bool pictureCurrent = false;
    unsigned long pictureUntil = 0, pushedFrom = 0;
    bool iconic = false;    // minimised: the window manager keeps it as an icon
    // The window manager last said it keeps the window as an icon
    // (_NET_WM_STATE_HIDDEN, or WM_STATE from an older one); unmapped
    // without it, the window is only out of sight (another desktop, a new
    // frame).
    bool iconByManager = false;
    bool overrideRedirect = false;
    bool maximized = false;  // what the window manager was asked for
    // Since when its changed pixels wait for a window of it still to be
    // painted (0: they do not wait).
    long long heldForPaintSince = 0;
    Pixmap iconPicture = None, iconMask = None;  // the icon in WM_HINTS
  };
  TopLevel* find(HWND window);
  // The top level a window stands in (itself when it is one).
  TopLevel* topLevelHolding(HWND window);
  HWND windowOf(::Window xwin) const;
  void create(HWND window, TopLevel& top);
  void setHints(HWND window, TopLevel& top);
  void setTitle(HWND window, ::Window xwin);
  void setIcon(HWND window, TopLevel& top);
  // Lets go of the X window and what belongs to it.
  void forget(TopLevel& top);
  // Maximised by the window manager, which knows the work area and its panels.
  void askMaximized(TopLevel& top, bool maximized);
  bool windowManagerRuns();
  void stateChanged(HWND window, TopLevel& top);
  // The window manager made the window an icon or brought it back.
  void iconStateChanged(HWND window, TopLevel& top);
  bool keptAsIcon(const TopLevel& top);
  // Another program's shown top-level window of the class and title (0
  // when none); `managed` tells whether a window manager listed it.
  ::Window shownElsewhere(std::string_view className, std::string_view title, bool* managed);
  // The selection whose owner is the program whose window of the class and
  // title is coming (x11_other_programs.cpp).
  Atom programMark(std::string_view className, std::string_view title);
  bool markedElsewhere(Atom mark);
  // When damage goes out: every little while the program is busy, when it
  // looks for input without waiting (between the messages it handles), and
  // when it waits for input (it has nothing left to do, every window
  // painted).
  enum class FlushMoment { Busy, Look, Wait };
  // Sends the damaged areas; a window waiting to be shown goes up when it is
  // painted, or at once when the program looks for input or waits. Before
  // the program waits, a window's pixels stay back while a window of it is
  // still to be painted (for a while), and while a paint is under way (until
  // it ends; see holdsForPaint).
  void flushDamage(FlushMoment moment = FlushMoment::Busy);
  bool holdsForPaint(HWND window, TopLevel& top);
  void mapPainted(HWND window, TopLevel& top);
  // A window on the screen kept above the others (WS_EX_TOPMOST); none when
  // there is none.
  ::Window keptAbove() const;
  // Keys go where the window system's active window is; the pointer is
  // held for its capture (menus and drags see clicks anywhere).
  void followActivationAndCapture();
  bool processEvents();
  // One event read from the server, through the input method to its
  // handling; a key that ends a syllable the input method still owes waits
  // for it.
  void take(XEvent& event);
  // Events that wait behind a key ending a syllable the input method still
  // owes, and sends them on once it came or its time passed.
  std::vector<XEvent> heldForCommit_;
  void releaseHeld();
  void handle(XEvent& event);
  // Input events (x11_events.cpp).
  void pointerEvent(const XEvent& event);
  void keyEvent(XEvent& event);
  void configured(HWND window, TopLevel& top, const XConfigureEvent& event);
  // What the server could not copy of a scroll (its source was covered or
  // off the screen), sent again from the surface (x11_scroll.cpp).
  void copyFellShort(TopLevel& top, const XGraphicsExposeEvent& event);
  Cursor xCursor(HCURSOR cursor);
  // A bitmap of the picture's opaque pixels, for the window manager's icon.
  Pixmap opaqueMask(const IconImage& image);
  // A system cursor: the cursor font's shape until the program first waits
  // for the person, the desktop's theme's from then on (x11_cursors.cpp).
  Cursor systemCursor(uint32_t id);
  void themeCursors();
  // Our pixels as the screen's, and the screen's as ours (rounded down).
  int toScreen(long ours) const { return static_cast<int>(ours * scale_); }
  unsigned sizeOnScreen(long ours) const { return static_cast<unsigned>(std::max<long>(ours, 1) * scale_); }
  LONG fromScreen(int theirs) const {
    return theirs >= 0 ? theirs / scale_ : -((-theirs + scale_ - 1) / scale_);
  }

  // Closes the connection after every other member has let go of it.
  struct Connection {
    Display* display;
    ~Connection() { XCloseDisplay(display); }
  } connection_;
  Display* display_;
  Atoms atoms_;
  int screen_;
  int scale_;
  GC gc_;
  // Copies pixels inside a window for a scroll, cut to what moved; the
  // server answers each copy with what it could not do (x11_scroll.cpp).
  GC copyGc_ = nullptr;
  // The request of the last such copy: a part that fell short of an older
  // one may since have been moved again by a later one.
  unsigned long lastCopy_ = 0;
  ImagePusher pusher_;
  SelectionClipboard clipboard_;
  InputMethod inputMethod_;
  std::map<uint32_t, TopLevel> tops_;
  std::map<uint32_t, Cursor> cursors_;
  HCURSOR shownCursor_;
  Font cursorFont_ = None;
  bool themedCursors_ = false;
  bool applyingServerGeometry_ = false;
  // Keys whose release came while they were not down (the time of it): the
  // input method may still hand their press back after it (x11_events.cpp).
  std::map<unsigned, Time> releasedAhead_;
  // The modifier (keycode) the person pressed last with no other key
  // since, and whether they have let go of it: a press of it the input
  // method hands back after the release is then a modifier pressed and
  // let go alone (Alt alone opens the menu bar).
  unsigned modifierAlone_ = 0;
  bool modifierLetGo_ = false;
  void followModifierAlone(const XEvent& event);
  // A key press that ends the syllable being built instead of typing into
  // it: a chord with Ctrl or Alt, or a key that types no character (Tab,
  // Enter, Escape, Delete, the arrows and pages, function keys).
  bool endsASyllable(const XEvent& event) const;
  bool pressCameAfterItsRelease(const XKeyEvent& press);
  bool keyDownOnServer(unsigned keycode);
  // Keys let go without a message (virtual-key codes), whose releases are
  // then no news.
  std::set<int> letGone_;
  // Modifiers (virtual-key codes) a key came with in its state before
  // their own press came, with that key's time: the key went down framed
  // by them, and the press the input method hands back later, made up or
  // stamped no later, is that same stroke's. The time each modifier was
  // last let go tells whether its press is still to come.
  std::map<int, Time> framedAhead_;
  std::map<int, Time> modifierReleasedAt_;
  // The input method lets go of the syllable it holds for the window; what
  // it hands back goes there.
  void settleInto(HWND window, bool windowHadComposition);
  bool keysGrabbedElsewhere_ = false;
  void letGoOfKeys(bool everything);
  HWND keysTo_;
  HWND grabbedFor_;
  long long lastFlushMs_ = 0;
  // The last flush held pixels back because a paint was under way: they go
  // out as soon as it ends, not a while later.
  bool heldWhilePainting_ = false;
  ::Window markOwner_ = 0;  // holds this program's mark (0: none held)
};

}  // namespace qoplat::x11
