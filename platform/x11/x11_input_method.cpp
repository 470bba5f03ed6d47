// Korean input through XIM (the ibus or fcitx server when one runs). The
// input method shows its composition through our preedit callbacks, so the
// character being built reaches the window as WM_IME_COMPOSITION, and the
// committed text as a key event without a keycode, as a composed character.
// Without an input method, keys are looked up plainly.
#include <clocale>
#include <cstring>
#include <langinfo.h>

#include "platform/text/cp949.h"
#include "platform/window/input.h"
#include "platform/x11/x11_backend.h"

namespace qoplat::x11 {
namespace {

// The character being composed, from the preedit text (UTF-8 in our
// locale): the last character, as Korean input methods show one syllable.
void preeditDraw(XIM, XPointer, XPointer data) {
  auto* draw = reinterpret_cast<XIMPreeditDrawCallbackStruct*>(data);
  if (!draw) return;
  bool empty = !draw->text || draw->text->length == 0 || draw->text->encoding_is_wchar || !draw->text->string.multi_byte;
  // Everything erased: the character being built was taken back. (When a
  // commit follows, it arrives as a composition of its own.)
  if (empty) {
    if (draw->chg_first == 0) inputCompositionCancelled();
    return;
  }
  std::string text = utf8ToCp949(draw->text->string.multi_byte);
  if (text.empty()) return;
  auto lead = static_cast<unsigned char>(text[text.size() >= 2 ? text.size() - 2 : 0]);
  unsigned c = (text.size() >= 2 && lead >= 0x81)
                   ? (static_cast<unsigned>(lead) << 8) | static_cast<unsigned char>(text.back())
                   : static_cast<unsigned char>(text.back());
  inputCompositionChanged(c);
}

// The start callback answers the longest preedit we take: no limit.
int preeditStart(XIM, XPointer, XPointer) { return -1; }
void preeditDone(XIM, XPointer, XPointer) { inputCompositionCancelled(); }
void preeditIgnored(XIM, XPointer, XPointer) {}

bool utf8Locale() {
  const char* codeset = nl_langinfo(CODESET);
  return codeset && (std::strcmp(codeset, "UTF-8") == 0 || std::strcmp(codeset, "utf8") == 0);
}

}  // namespace

InputMethod::InputMethod(Display* display) : display_(display) {
  // The input method speaks the locale's encoding; ours must be UTF-8 for
  // Korean text (no Korean locale is needed).
  if (!utf8Locale() && (!std::setlocale(LC_CTYPE, "") || !utf8Locale())) std::setlocale(LC_CTYPE, "C.UTF-8");
  if (!XSupportsLocale()) return;
  XSetLocaleModifiers("");
  im_ = XOpenIM(display, nullptr, nullptr, nullptr);
}

InputMethod::~InputMethod() {
  for (auto& [window, ic] : contexts_) XDestroyIC(ic);
  if (im_) XCloseIM(im_);
}

void InputMethod::windowCreated(::Window window) {
  if (!im_) return;
  XIMStyles* styles = nullptr;
  XGetIMValues(im_, XNQueryInputStyle, &styles, nullptr);
  bool callbacks = false;
  for (int i = 0; styles && i < styles->count_styles; ++i)
    if (styles->supported_styles[i] == (XIMPreeditCallbacks | XIMStatusNothing)) callbacks = true;
  if (styles) XFree(styles);
  XIC ic = nullptr;
  if (callbacks) {
    // Xlib keeps every callback as an XIMProc and calls the start one for its answer.
    static XIMCallback start{nullptr, reinterpret_cast<XIMProc>(reinterpret_cast<void (*)()>(preeditStart))};
    static XIMCallback done{nullptr, preeditDone};
    static XIMCallback draw{nullptr, preeditDraw};
    static XIMCallback caret{nullptr, preeditIgnored};
    XVaNestedList preedit = XVaCreateNestedList(0, XNPreeditStartCallback, &start, XNPreeditDoneCallback, &done,
                                                XNPreeditDrawCallback, &draw, XNPreeditCaretCallback, &caret, nullptr);
    ic = XCreateIC(im_, XNInputStyle, XIMPreeditCallbacks | XIMStatusNothing, XNClientWindow, window,
                   XNFocusWindow, window, XNPreeditAttributes, preedit, nullptr);
    XFree(preedit);
  }
  if (!ic)
    ic = XCreateIC(im_, XNInputStyle, XIMPreeditNothing | XIMStatusNothing, XNClientWindow, window, XNFocusWindow,
                   window, nullptr);
  if (!ic) return;
  // The input method may need more events than ours (e.g. key releases).
  long mask = 0;
  XGetICValues(ic, XNFilterEvents, &mask, nullptr);
  XWindowAttributes attributes{};
  XGetWindowAttributes(display_, window, &attributes);
  XSelectInput(display_, window, attributes.your_event_mask | mask);
  contexts_[window] = ic;
}

void InputMethod::windowDestroyed(::Window window) {
  auto it = contexts_.find(window);
  if (it == contexts_.end()) return;
  XDestroyIC(it->second);
  contexts_.erase(it);
  if (focused_ == window) focused_ = 0;
}

void InputMethod::focus(::Window window, bool in) {
  auto it = contexts_.find(window);
  if (it == contexts_.end()) return;
  if (in) {
    XSetICFocus(it->second);
    focused_ = window;
  } else {
    XUnsetICFocus(it->second);
    if (focused_ == window) focused_ = 0;
  }
}

bool InputMethod::filter(XEvent& event) { return im_ && XFilterEvent(&event, 0) == True; }

void InputMethod::lookup(XKeyPressedEvent& event, std::string* utf8, KeySym* keysym) {
  char buffer[64];
  auto it = contexts_.find(event.window);
  if (it == contexts_.end()) {
    int n = XLookupString(&event, buffer, sizeof buffer, keysym, nullptr);
    utf8->assign(buffer, static_cast<size_t>(std::max(n, 0)));
    return;
  }
  Status status = 0;
  int n = Xutf8LookupString(it->second, &event, buffer, sizeof buffer, keysym, &status);
  if (status == XBufferOverflow) {
    std::string big(static_cast<size_t>(n), '\0');
    n = Xutf8LookupString(it->second, &event, big.data(), n, keysym, &status);
    if (status == XLookupChars || status == XLookupBoth) *utf8 = big.substr(0, static_cast<size_t>(std::max(n, 0)));
    return;
  }
  if (status == XLookupChars || status == XLookupBoth) utf8->assign(buffer, static_cast<size_t>(std::max(n, 0)));
}

}  // namespace qoplat::x11
