// Korean input through XIM (the ibus or fcitx server when one runs). On the
// spot, the input method shows its composition through our preedit
// callbacks, so the character being built reaches the window as
// WM_IME_COMPOSITION; over the spot it shows it in its own window at the
// caret. The committed text comes as a key event without a keycode, as a
// composed character. Without an input method, keys are looked up plainly.
// Exercised by tests/platform/edit_korean_test.cpp.
#include <algorithm>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <langinfo.h>

#include <X11/XKBlib.h>
#include <X11/keysym.h>

#include "platform/text/cp949.h"
#include "platform/window/input.h"
#include "platform/x11/x11_answer_bound.h"
#include "platform/x11/x11_backend.h"

namespace qoplat::x11 {
namespace {

constexpr XIMStyle kOnTheSpot = XIMPreeditCallbacks | XIMStatusNothing;
constexpr XIMStyle kOverTheSpot = XIMPreeditPosition | XIMStatusNothing;
constexpr XIMStyle kRoot = XIMPreeditNothing | XIMStatusNothing;

// How long a syllable settled at a focus change may take to come back from
// the input method (some commit it, others drop it) before what it commits
// is taken as new typing; and how soon a key may follow without ending the
// wait (the input method answers the settling first).
constexpr long long kResetCommitMs = 1500;
constexpr long long kResetKeyMs = 200;
// How long a key made up to switch the input method's mode may take to
// come back from it.
constexpr long long kMadeKeyMs = 3000;
// How long the syllable a Ctrl or Alt press ends may take to come from the
// input method, while the keys of the chord wait for it.
constexpr long long kOwedCommitMs = 600;

// A key of a chord's modifier that ends the syllable being built.
bool endsWithItsChord(KeySym keysym) {
  return keysym == XK_Control_L || keysym == XK_Control_R || keysym == XK_Alt_L || keysym == XK_Alt_R ||
         keysym == XK_Meta_L || keysym == XK_Meta_R;
}

// How long the program waits for an answer of the input method before it
// goes on without it: far longer than one takes even on a machine loaded
// so that the input method waits seconds for a processor, and short
// enough that a person sees the program stall once, not freeze.
int imAnswerMs = 20000;

InputStyle& preferredStyle() {
  static InputStyle style = InputStyle::Automatic;
  return style;
}

// The character being composed, from the preedit text (UTF-8 in our
// locale): the last character, as Korean input methods show one syllable.
void preeditDraw(XIC, XPointer client, XPointer data) {
  auto* im = reinterpret_cast<InputMethod*>(client);
  auto* draw = reinterpret_cast<XIMPreeditDrawCallbackStruct*>(data);
  if (!draw) return;
  bool empty = !draw->text || draw->text->length == 0 || draw->text->encoding_is_wchar || !draw->text->string.multi_byte;
  // Everything erased: the character being built was taken back. (When a
  // commit follows, it arrives as a composition of its own.)
  if (empty) {
    if (draw->chg_first == 0) {
      im->preeditShown(false);
      inputCompositionCancelled();
    }
    return;
  }
  std::string text = utf8ToCp949(draw->text->string.multi_byte);
  if (text.empty()) return;
  im->preeditShown(true);
  auto lead = static_cast<unsigned char>(text[text.size() >= 2 ? text.size() - 2 : 0]);
  unsigned c = (text.size() >= 2 && lead >= 0x81)
                   ? (static_cast<unsigned>(lead) << 8) | static_cast<unsigned char>(text.back())
                   : static_cast<unsigned char>(text.back());
  inputCompositionChanged(c);
}

// The start callback answers the longest preedit we take: no limit.
int preeditStart(XIC, XPointer, XPointer) { return -1; }
void preeditDone(XIC, XPointer client, XPointer) {
  reinterpret_cast<InputMethod*>(client)->preeditShown(false);
  inputCompositionCancelled();
}
void preeditIgnored(XIC, XPointer, XPointer) {}

bool utf8Locale() {
  const char* codeset = nl_langinfo(CODESET);
  return codeset && (std::strcmp(codeset, "UTF-8") == 0 || std::strcmp(codeset, "utf8") == 0);
}

// The input method server the locale's modifiers name: ibus takes no
// mode through XIM (it ignores a preedit state), only keys.
bool ibusServes() {
  const char* modifiers = std::getenv("XMODIFIERS");
  return modifiers && std::strstr(modifiers, "@im=ibus");
}

bool offered(XIM im, XIMStyle style) {
  XIMStyles* styles = nullptr;
  XGetIMValues(im, XNQueryInputStyle, &styles, nullptr);
  bool found = false;
  for (int i = 0; styles && i < styles->count_styles; ++i) found |= styles->supported_styles[i] == style;
  if (styles) XFree(styles);
  return found;
}

void sayGivenUp() {
  std::fprintf(stderr, "The input method did not answer within %d ms: typing goes on without it\n", imAnswerMs);
}

}  // namespace

template <class Call>
auto InputMethod::answered(Call call) {
  AnswerBound bound(display_, postbox_, imAnswerMs);
  auto result = call();
  if (bound.gaveUp()) lose();
  return result;
}

void InputMethod::lose() {
  if (!im_) return;
  sayGivenUp();
  // Its contexts are forgotten, not destroyed: that would wait for it again.
  contexts_.clear();
  im_ = nullptr;
  focused_ = 0;
  preeditShown_ = false;
  settling_ = Settling{};
  answered_.clear();
  answeredFirstDue_ = false;
  made_.clear();
  modeAsked_ = false;
  // A syllable it was building or owed is gone with it: keys wait for
  // nothing more.
  lastKey_ = LastKey{};
  owedCommitUntil_ = 0;
}

void preferInputStyle(InputStyle style) { preferredStyle() = style; }

void setInputMethodAnswerTime(int milliseconds) { imAnswerMs = milliseconds; }

void useUtf8Locale() {
  static bool done = false;
  if (done) return;
  done = true;
  if (!utf8Locale() && (!std::setlocale(LC_CTYPE, "") || !utf8Locale())) std::setlocale(LC_CTYPE, "C.UTF-8");
}

InputMethod::InputMethod(Display* display) : display_(display) {}

void InputMethod::open() {
  if (opened_) return;
  opened_ = true;
  // The input method speaks the locale's encoding; ours must be UTF-8 for
  // Korean text (no Korean locale is needed). Set here, when the program
  // first waits for the person, not as the display opens: the first
  // windows need no locale, and loading it is files read before them.
  useUtf8Locale();
  // Xlib reads its locale here, not when the display opens: the first
  // window need not wait for it.
  localeSupported_ = XSupportsLocale();
  if (localeSupported_) {
    XSetLocaleModifiers("");
    // A server that takes the connection and does not answer would hold
    // the program in the opening for good; the give-up goes to a window
    // of ours, made before.
    postbox_ = XCreateWindow(display_, DefaultRootWindow(display_), 0, 0, 1, 1, 0, CopyFromParent, InputOnly,
                             CopyFromParent, 0, nullptr);
    AnswerBound bound(display_, postbox_, imAnswerMs, AnswerBound::Call::Opening);
    XIM opened = XOpenIM(display_, nullptr, nullptr, nullptr);
    if (bound.gaveUp()) {
      // Whatever came back of a server that did not answer in time (closing
      // it would wait for it again).
      sayGivenUp();
      opened = nullptr;
    }
    im_ = opened;
  }
  if (!im_ && postbox_) {
    XDestroyWindow(display_, postbox_);
    postbox_ = 0;
  }
  std::vector<::Window> made;
  made.swap(waiting_);
  for (::Window window : made) createContext(window);
  // The window that took the keys meanwhile.
  auto it = contexts_.find(focused_);
  if (it != contexts_.end()) {
    XSetICFocus(it->second.ic);
    if (modeAsked_) tellMode(focused_);
  } else {
    focused_ = 0;
  }
}

InputMethod::~InputMethod() {
  for (auto& [window, context] : contexts_) {
    answered([&] {
      XDestroyIC(context.ic);
      return 0;
    });
    if (!im_) break;
  }
  if (fontSet_) XFreeFontSet(display_, fontSet_);
  if (im_) answered([&] { return XCloseIM(im_); });
  if (postbox_) XDestroyWindow(display_, postbox_);
}

XIC InputMethod::createOnTheSpot(::Window window) {
  // Xlib keeps every callback as an XIMProc and calls the start one for its answer.
  auto client = reinterpret_cast<XPointer>(this);
  callbacks_[0] = XIMCallback{client, reinterpret_cast<XIMProc>(reinterpret_cast<void (*)()>(preeditStart))};
  callbacks_[1] = XIMCallback{client, reinterpret_cast<XIMProc>(preeditDone)};
  callbacks_[2] = XIMCallback{client, reinterpret_cast<XIMProc>(preeditDraw)};
  callbacks_[3] = XIMCallback{client, reinterpret_cast<XIMProc>(preeditIgnored)};
  XVaNestedList preedit =
      XVaCreateNestedList(0, XNPreeditStartCallback, &callbacks_[0], XNPreeditDoneCallback, &callbacks_[1],
                          XNPreeditDrawCallback, &callbacks_[2], XNPreeditCaretCallback, &callbacks_[3], nullptr);
  XIC ic = XCreateIC(im_, XNInputStyle, kOnTheSpot, XNClientWindow, window, XNFocusWindow, window,
                     XNPreeditAttributes, preedit, nullptr);
  XFree(preedit);
  return ic;
}

XIC InputMethod::createOverTheSpot(::Window window) {
  // The input method draws the syllable itself, in a font of the set we name.
  if (!fontSet_) {
    char** missing = nullptr;
    int missingCount = 0;
    char* fallback = nullptr;
    fontSet_ = XCreateFontSet(display_, "-*-*-medium-r-normal--16-*-*-*-*-*-*-*,-*-*-*-*-*--*-*-*-*-*-*-*-*,*",
                              &missing, &missingCount, &fallback);
    if (missing) XFreeStringList(missing);
  }
  XPoint spot{0, 0};
  XVaNestedList preedit = fontSet_ ? XVaCreateNestedList(0, XNSpotLocation, &spot, XNFontSet, fontSet_, nullptr)
                                   : XVaCreateNestedList(0, XNSpotLocation, &spot, nullptr);
  XIC ic = XCreateIC(im_, XNInputStyle, kOverTheSpot, XNClientWindow, window, XNFocusWindow, window,
                     XNPreeditAttributes, preedit, nullptr);
  XFree(preedit);
  return ic;
}

void InputMethod::windowCreated(::Window window) {
  if (!opened_) {
    waiting_.push_back(window);
    return;
  }
  createContext(window);
}

void InputMethod::createContext(::Window window) {
  if (!im_) return;
  InputStyle want = preferredStyle();
  Context context;
  // The styles it offers are asked of it as well.
  auto offers = [&](XIMStyle style) { return answered([&] { return offered(im_, style); }) && im_; };
  if (want != InputStyle::OverTheSpot && offers(kOnTheSpot) &&
      (context.ic = answered([&] { return createOnTheSpot(window); })))
    context.style = InputStyle::OnTheSpot;
  if (im_ && !context.ic && want != InputStyle::OnTheSpot && offers(kOverTheSpot) &&
      (context.ic = answered([&] { return createOverTheSpot(window); })))
    context.style = InputStyle::OverTheSpot;
  if (im_ && !context.ic && (context.ic = answered([&] {
                               return XCreateIC(im_, XNInputStyle, kRoot, XNClientWindow, window, XNFocusWindow,
                                                window, nullptr);
                             })))
    context.style = InputStyle::Root;
  if (!im_ || !context.ic) return;
  // The input method may need more events than ours (e.g. key releases).
  long mask = 0;
  answered([&] { return XGetICValues(context.ic, XNFilterEvents, &mask, nullptr); });
  if (!im_) return;
  XWindowAttributes attributes{};
  XGetWindowAttributes(display_, window, &attributes);
  XSelectInput(display_, window, attributes.your_event_mask | mask);
  contexts_[window] = context;
}

void InputMethod::windowDestroyed(::Window window) {
  waiting_.erase(std::remove(waiting_.begin(), waiting_.end(), window), waiting_.end());
  auto it = contexts_.find(window);
  if (it == contexts_.end()) return;
  XIC ic = it->second.ic;
  contexts_.erase(it);
  if (focused_ == window) focused_ = 0;
  answered([&] {
    XDestroyIC(ic);
    return 0;
  });
}

InputStyle InputMethod::styleOf(::Window window) {
  open();
  auto it = contexts_.find(window);
  return it == contexts_.end() ? InputStyle::Absent : it->second.style;
}

void InputMethod::focus(::Window window, bool in) {
  if (!opened_) {
    if (in) focused_ = window;
    else if (focused_ == window) focused_ = 0;
    return;
  }
  auto it = contexts_.find(window);
  if (it == contexts_.end()) return;
  if (in) {
    XSetICFocus(it->second.ic);
    focused_ = window;
    if (modeAsked_) tellMode(window);
  } else {
    XUnsetICFocus(it->second.ic);
    if (focused_ == window) focused_ = 0;
  }
}

void InputMethod::place(::Window window, int x, int y) {
  auto it = contexts_.find(window);
  if (it == contexts_.end() || it->second.style == InputStyle::Root) return;
  Context& context = it->second;
  XPoint spot{static_cast<short>(x), static_cast<short>(y)};
  context.spotPending = !(context.spotKnown && context.spot.x == spot.x && context.spot.y == spot.y);
  context.wanted = spot;
}

void InputMethod::sendPlaces() {
  // Telling the input method waits for its answer, and Xlib puts back text
  // it commits meanwhile in front of the queue (out of order when more
  // comes): so only between bursts of events, once per caret position.
  for (auto& [window, context] : contexts_) {
    if (!context.spotPending) continue;
    context.spotPending = false;
    context.spotKnown = true;
    context.spot = context.wanted;
    XVaNestedList preedit = XVaCreateNestedList(0, XNSpotLocation, &context.spot, nullptr);
    QueueFront before = queueFront();
    answered([&] { return XSetICValues(context.ic, XNPreeditAttributes, preedit, nullptr); });
    XFree(preedit);
    if (!im_) return;
    keepAnswerOrder(before);
  }
}

// Xlib hands on what the input method sends while we wait for one of its
// answers (text it commits, keys it gives back) by putting each in front
// of the queue, so when two come during one wait the later comes out
// first: a space given back ahead of the syllable committed before it.
// They are the events at the front that came back from the input method:
// its commits carry no time, keys it gives back are ones we handed it.
InputMethod::QueueFront InputMethod::queueFront() const {
  QueueFront front;
  front.length = XEventsQueued(display_, QueuedAlready);
  if (front.length > 0) {
    XPeekEvent(display_, &front.first);
    front.known = true;
  }
  return front;
}

bool InputMethod::cameBack(const XEvent& event) const {
  if (event.type != KeyPress && event.type != KeyRelease) return false;
  if (event.xkey.time == 0) return true;
  for (const KeyHanded& key : handed_)
    if (key.type == event.type && key.keycode == event.xkey.keycode && key.time == event.xkey.time) return true;
  return false;
}

void InputMethod::keepAnswerOrder(const QueueFront& before) {
  int added = XEventsQueued(display_, QueuedAlready) - before.length;
  std::vector<XEvent> answers;
  while (static_cast<int>(answers.size()) < added) {
    XEvent event;
    XPeekEvent(display_, &event);
    bool formerFirst = before.known && event.type == before.first.type &&
                       event.xany.serial == before.first.xany.serial && event.xany.window == before.first.xany.window;
    if (formerFirst || !cameBack(event)) break;
    XNextEvent(display_, &event);
    answers.push_back(event);
  }
  // Xlib lets the first key event after its own put-backs pass its filter
  // as already seen and would hand the others to the input method again
  // (which swallows committed text): those we keep from it.
  if (answers.size() >= 2) {
    answered_.assign(answers.rbegin(), answers.rend());
    answeredFirstDue_ = true;
  }
  // Put back first to last: the last put back is read first.
  for (XEvent& event : answers) XPutBackEvent(display_, &event);
}

bool InputMethod::spotOf(::Window window, POINT* spot) const {
  // As last told: asking the input method back is not answered by all.
  auto it = contexts_.find(window);
  if (it == contexts_.end() || !it->second.spotKnown || it->second.spotPending) return false;
  *spot = POINT{it->second.spot.x, it->second.spot.y};
  return true;
}

std::string InputMethod::settle(::Window window, bool windowHadComposition, HWND from) {
  auto it = contexts_.find(window);
  if (it == contexts_.end()) return {};
  Context& context = it->second;
  // On the spot we know whether a syllable is open; over the spot only the
  // input method knows.
  if (context.style == InputStyle::Root) return {};
  if (context.style == InputStyle::OnTheSpot && !preeditShown_ && !windowHadComposition) return {};
  preeditShown_ = false;
  lastKey_.mayBuild = false;
  std::string text;
  if (context.style == InputStyle::OverTheSpot && !ibusServes()) {
    // Told to let go, fcitx5 drops what it shows over the spot; a Ctrl
    // pressed and let go makes it commit it, as typing one would.
    handMadeKey(window, XK_Control_L, 0, KeyPress);
    handMadeKey(window, XK_Control_L, ControlMask, KeyRelease);
    // Keys go to it without waiting for its answer: a server that stopped
    // would take those typed in the next field and never give them back.
    // A question it must answer finds that out now, as letting go did.
    catchUp(window);
    if (!im_) return {};
  } else {
    QueueFront before = queueFront();
    char* held = answered([&] { return Xutf8ResetIC(context.ic); });
    if (!im_) {
      if (held) XFree(held);
      return {};
    }
    keepAnswerOrder(before);
    if (held) {
      text = held;
      XFree(held);
    }
  }
  // Some input methods hand the syllable back in the answer, others commit
  // it a moment later as typed text: that commit is the same syllable.
  long long now = monotonicMs();
  settling_ = Settling{text.empty(), windowHadComposition, from, now + kResetKeyMs, now + kResetCommitMs};
  if (windowHadComposition) return {};
  return text;
}

void InputMethod::catchUp(::Window window) {
  auto it = contexts_.find(window);
  if (it == contexts_.end() || it->second.style == InputStyle::Root) return;
  // It answers a question after what it had queued to send before it.
  QueueFront before = queueFront();
  long mask = 0;
  XIC ic = it->second.ic;
  answered([&] { return XGetICValues(ic, XNFilterEvents, &mask, nullptr); });
  if (!im_) return;
  keepAnswerOrder(before);
}

bool InputMethod::settling() {
  if (settling_.waiting && monotonicMs() > settling_.until) settling_.waiting = false;
  return settling_.waiting;
}

bool InputMethod::claimCommit(HWND* to) {
  if (!settling()) return false;
  settling_.waiting = false;
  *to = settling_.discard ? HWND() : settling_.to;
  return true;
}

void InputMethod::keyPressed() {
  if (settling_.waiting && monotonicMs() > settling_.keysFrom) settling_.waiting = false;
}

void InputMethod::preeditShown(bool shown) {
  preeditShown_ = shown;
  // A new syllable: whatever the input method had to settle came before it.
  if (shown) settling_.waiting = false;
}

void InputMethod::askMode(bool native) {
  modeAsked_ = true;
  nativeAsked_ = native;
  if (opened_ && contexts_.count(focused_)) tellMode(focused_);
}

// ibus's Hangul engine keeps one mode for every program (another may have
// switched it), and its keys are the only way to it: Escape leaves Hangul
// typing whatever the mode, and then the Hangul key (Shift+Space on a
// keyboard without one) switches it on. They are handed to it as if typed;
// what it gives back of them is dropped (filter). Other engines give both
// back untouched.
void InputMethod::tellMode(::Window window) {
  modeAsked_ = false;
  if (!ibusServes()) return;
  if (!handMadeKey(window, XK_Escape, 0) || !nativeAsked_) return;
  if (!handMadeKey(window, XK_Hangul, 0)) handMadeKey(window, XK_space, ShiftMask);
}

bool InputMethod::handMadeKey(::Window window, KeySym keysym, unsigned state, int type) {
  // Given up on (a key made before this one waited out its time), nothing
  // more is handed to it.
  if (!im_) return false;
  KeyCode keycode = XKeysymToKeycode(display_, keysym);
  if (!keycode) return false;
  XEvent event{};
  XKeyEvent& key = event.xkey;
  key.type = type;
  key.serial = NextRequest(display_);
  key.display = display_;
  key.window = window;
  key.root = DefaultRootWindow(display_);
  key.state = state;
  key.keycode = keycode;
  key.same_screen = True;
  QueueFront before = queueFront();
  bool taken = answered([&] { return XFilterEvent(&event, 0); }) == True;
  if (!im_) return false;
  if (taken) made_.push_back(KeyMade{type, keycode, key.time, monotonicMs() + kMadeKeyMs});
  keepAnswerOrder(before);
  return taken;
}

bool InputMethod::madeKeyCameBack(XEvent& event) {
  if (made_.empty() || (event.type != KeyPress && event.type != KeyRelease)) return false;
  long long now = monotonicMs();
  made_.erase(std::remove_if(made_.begin(), made_.end(), [now](const KeyMade& k) { return now > k.until; }),
              made_.end());
  auto it = std::find_if(made_.begin(), made_.end(), [&event](const KeyMade& k) {
    return k.type == event.type && k.keycode == event.xkey.keycode && k.time == event.xkey.time;
  });
  if (it == made_.end()) return false;
  // Xlib still looks at it: it marks what the input method gave back, and
  // the mark passes the next key by the input method when it is left.
  QueueFront before = queueFront();
  bool handedAgain = answered([&] { return XFilterEvent(&event, 0); }) == True;
  if (!im_) return true;
  keepAnswerOrder(before);
  if (!handedAgain) made_.erase(it);
  return true;
}

void InputMethod::followSyllable(const XEvent& event, bool handedNow) {
  if (event.type != KeyPress) return;
  const XKeyEvent& k = event.xkey;
  if (!k.keycode) {
    // A commit: the syllable the chord ended has come.
    owedCommitUntil_ = 0;
    return;
  }
  if (!handedNow) {
    // The letter came back: it typed as itself, no syllable is building.
    if (lastKey_.mayBuild && k.keycode == lastKey_.keycode && k.time == lastKey_.time) {
      lastKey_.mayBuild = false;
      owedCommitUntil_ = 0;
    }
    return;
  }
  KeySym keysym = XkbKeycodeToKeysym(display_, static_cast<KeyCode>(k.keycode), 0, 0);
  if (endsWithItsChord(keysym)) {
    // Some input methods (ibus) commit the syllable a Ctrl or Alt press
    // ends only after the chord's key has come back: its keys wait for it.
    if (preeditShown_ || lastKey_.mayBuild) owedCommitUntil_ = monotonicMs() + kOwedCommitMs;
    return;
  }
  // The chord's own key leaves the syllable as the modifier found it.
  if (IsModifierKey(keysym) || (k.state & (ControlMask | Mod1Mask))) return;
  // A letter it keeps (it never comes back) is building a syllable; a
  // space builds none (with Shift it switches Korean typing on or off).
  lastKey_ = LastKey{k.keycode, k.time, keysym > XK_space && keysym <= XK_asciitilde};
}

bool InputMethod::commitOwed() const { return owedCommitUntil_ != 0 && monotonicMs() <= owedCommitUntil_; }

long long InputMethod::commitOwedUntil() const { return owedCommitUntil_; }

bool InputMethod::filter(XEvent& event, bool keysToMenu) {
  if (!im_) return false;
  if (madeKeyCameBack(event)) return true;
  bool fromPerson = !cameBack(event);
  if (!fromPerson) followSyllable(event, false);
  // Keys may come before the window is told it has the focus (the pointer
  // over it gives them): the mode asked for goes ahead of the first.
  if (event.type == KeyPress && modeAsked_ && contexts_.count(event.xkey.window)) tellMode(event.xkey.window);
  if (!answered_.empty() && (event.type == KeyPress || event.type == KeyRelease)) {
    const XEvent& next = answered_.front();
    bool same = next.type == event.type && next.xkey.keycode == event.xkey.keycode &&
                next.xkey.time == event.xkey.time && next.xany.serial == event.xany.serial;
    if (!same) {
      answered_.clear();
    } else {
      answered_.erase(answered_.begin());
      if (!answeredFirstDue_) return false;
      answeredFirstDue_ = false;
    }
  }
  // A key the person typed at a menu (not one the input method gives back,
  // which Xlib must still see to clear its mark).
  if (keysToMenu && (event.type == KeyPress || event.type == KeyRelease) && !cameBack(event)) return false;
  // The input method may give the key back while Xlib waits for it.
  if ((event.type == KeyPress || event.type == KeyRelease) && event.xkey.time != 0) {
    handed_[nextHanded_] = KeyHanded{event.type, event.xkey.keycode, event.xkey.time};
    nextHanded_ = (nextHanded_ + 1) % std::size(handed_);
  }
  QueueFront before = queueFront();
  bool taken = answered([&] { return XFilterEvent(&event, 0); }) == True;
  // Given up on, the key is typed as it is.
  if (!im_) return false;
  keepAnswerOrder(before);
  if (taken && fromPerson) followSyllable(event, true);
  return taken;
}

void InputMethod::lookup(XKeyPressedEvent& event, std::string* utf8, KeySym* keysym) {
  char buffer[64];
  auto it = contexts_.find(event.window);
  if (it == contexts_.end()) {
    int n = XLookupString(&event, buffer, sizeof buffer, keysym, nullptr);
    utf8->assign(buffer, static_cast<size_t>(std::max(n, 0)));
    return;
  }
  XIC ic = it->second.ic;
  Status status = 0;
  int n = Xutf8LookupString(ic, &event, buffer, sizeof buffer, keysym, &status);
  if (status == XBufferOverflow) {
    std::string big(static_cast<size_t>(n), '\0');
    n = Xutf8LookupString(ic, &event, big.data(), n, keysym, &status);
    if (status == XLookupChars || status == XLookupBoth) *utf8 = big.substr(0, static_cast<size_t>(std::max(n, 0)));
    return;
  }
  if (status == XLookupChars || status == XLookupBoth) utf8->assign(buffer, static_cast<size_t>(std::max(n, 0)));
}

}  // namespace qoplat::x11
