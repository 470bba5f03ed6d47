// The process clipboard on the display's CLIPBOARD selection, and the text
// a person selected last on the PRIMARY selection (the middle button's). When we put
// data on the clipboard we own the selection and answer other programs
// from it: CF_TEXT as UTF-8 (lines ending in LF), pictures (CF_DIB or
// CF_BITMAP) as image/png and image/bmp. When another program owns it, a
// format is converted from there on demand and checked before use.
#include <X11/Xatom.h>
#include <poll.h>

#include <cstring>
#include <vector>

#include "platform/system/global_memory.h"
#include "platform/text/cp949.h"
#include "platform/ui/clipboard.h"
#include "platform/ui/clipboard_pictures.h"
#include "platform/x11/x11_backend.h"

namespace qoplat::x11 {
namespace {

// How long another program may take to answer a request.
constexpr long long kAnswerMs = 2000;

struct ForWindow {
  ::Window window;
  int type;
};

Bool isEventFor(Display*, XEvent* event, XPointer arg) {
  auto* want = reinterpret_cast<ForWindow*>(arg);
  return event->xany.window == want->window && event->type == want->type;
}

// Waits for an event of a type on our clipboard window, leaving all
// other events queued for the message loop.
bool waitForEvent(Display* display, ::Window window, int type, XEvent* out) {
  ForWindow want{window, type};
  long long until = monotonicMs() + kAnswerMs;
  for (;;) {
    if (XCheckIfEvent(display, out, isEventFor, reinterpret_cast<XPointer>(&want))) return true;
    long long left = until - monotonicMs();
    if (left <= 0) return false;
    pollfd fd{ConnectionNumber(display), POLLIN, 0};
    poll(&fd, 1, static_cast<int>(left));
  }
}

std::string crlfToLf(std::string_view text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i)
    if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) out.push_back(text[i]);
  return out;
}

std::string lfToCrlf(std::string_view text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) out.push_back('\r');
    out.push_back(text[i]);
  }
  return out;
}

HGLOBAL globalOf(std::string_view bytes, bool terminate) {
  HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes.size() + (terminate ? 1 : 0));
  if (!memory) return nullptr;
  auto* p = static_cast<char*>(GlobalLock(memory));
  std::memcpy(p, bytes.data(), bytes.size());
  if (terminate) p[bytes.size()] = '\0';
  GlobalUnlock(memory);
  return memory;
}

std::string bytesOf(HGLOBAL memory) {
  const auto* p = static_cast<const char*>(GlobalLock(memory));
  if (!p) return {};
  std::string out(p, GlobalSize(memory));
  GlobalUnlock(memory);
  return out;
}

// Our clipboard's data of a format as bytes (text up to its end), read
// through the clipboard as any window would; empty when there is none.
std::string ourData(UINT format) {
  if (!OpenClipboard(nullptr)) return {};
  std::string out;
  if (QoClipData data = GetClipboardData(format)) {
    if (format == CF_BITMAP) {
      out = dibOfBitmap(HBITMAP(data));
    } else {
      out = bytesOf(HGLOBAL(data));
      if (format == CF_TEXT) out.resize(std::strlen(out.c_str()));
    }
  }
  CloseClipboard();
  return out;
}

std::string ourPicture() {
  std::string dib = ourData(CF_DIB);
  return dib.empty() ? ourData(CF_BITMAP) : dib;
}

}  // namespace

SelectionClipboard::SelectionClipboard(Display* display, const Atoms& atoms) : display_(display), atoms_(atoms) {
  XSetWindowAttributes a{};
  a.event_mask = PropertyChangeMask;
  window_ = XCreateWindow(display, DefaultRootWindow(display), -1, -1, 1, 1, 0, 0, InputOnly, CopyFromParent,
                          CWEventMask, &a);
}

SelectionClipboard::~SelectionClipboard() { XDestroyWindow(display_, window_); }

Time SelectionClipboard::serverTime() {
  // A selection is taken at a real server time (from a property change),
  // so that requests and TIMESTAMP name the moment we took it.
  XChangeProperty(display_, window_, atoms_.timestamp, XA_INTEGER, 32, PropModeAppend, nullptr, 0);
  XEvent event;
  return waitForEvent(display_, window_, PropertyNotify, &event) ? event.xproperty.time : CurrentTime;
}

void SelectionClipboard::take() {
  ownedSince_ = serverTime();
  XSetSelectionOwner(display_, atoms_.clipboard, window_, ownedSince_);
  XFlush(display_);
}

void SelectionClipboard::offerPrimary(std::string_view cp949) {
  primaryText_ = cp949ToUtf8(crlfToLf(cp949));
  // No other program can paste it before we wait again (its request would
  // wait for our answer), and taking the selection waits for the server
  // twice: a form selecting its first field's text while it opens would
  // hold its window back.
  primaryToClaim_ = true;
}

void SelectionClipboard::claimPrimary() {
  if (!primaryToClaim_) return;
  primaryToClaim_ = false;
  if (XGetSelectionOwner(display_, XA_PRIMARY) == window_) return;
  primarySince_ = serverTime();
  XSetSelectionOwner(display_, XA_PRIMARY, window_, primarySince_);
  XFlush(display_);
}

bool SelectionClipboard::fetchPrimary(std::string* cp949) {
  claimPrimary();
  ::Window owner = XGetSelectionOwner(display_, XA_PRIMARY);
  std::string utf8;
  if (owner == window_) {
    utf8 = primaryText_;
  } else if (owner == None ||
             (!convert(XA_PRIMARY, atoms_.utf8String, &utf8) && !convert(XA_PRIMARY, atoms_.textPlainUtf8, &utf8) &&
              !convert(XA_PRIMARY, XA_STRING, &utf8))) {
    return false;
  }
  std::string text = lfToCrlf(utf8ToCp949(utf8));
  *cp949 = text.substr(0, std::strlen(text.c_str()));
  return !cp949->empty();
}

bool SelectionClipboard::heldElsewhere() {
  ::Window owner = XGetSelectionOwner(display_, atoms_.clipboard);
  return owner != None && owner != window_;
}

bool SelectionClipboard::convert(Atom selection, Atom target, std::string* bytes) {
  XDeleteProperty(display_, window_, atoms_.transfer);
  XConvertSelection(display_, selection, target, atoms_.transfer, window_, CurrentTime);
  XEvent event;
  if (!waitForEvent(display_, window_, SelectionNotify, &event) || event.xselection.property == None) return false;
  bytes->clear();
  bool incremental = false;
  for (;;) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display_, window_, atoms_.transfer, 0, 0x7FFFFFFF, True, AnyPropertyType, &type, &format,
                           &count, &after, &data) != Success)
      return false;
    size_t unit = format == 32 ? sizeof(long) : format == 16 ? sizeof(short) : 1;
    if (type == atoms_.incr) {
      // A large answer comes in pieces, each announced by a property change.
      incremental = true;
    } else if (data) {
      bytes->append(reinterpret_cast<const char*>(data), count * unit);
    }
    if (data) XFree(data);
    if (!incremental || (type != atoms_.incr && count == 0)) return incremental || type != None;
    do {
      if (!waitForEvent(display_, window_, PropertyNotify, &event)) return false;
    } while (event.xproperty.atom != atoms_.transfer || event.xproperty.state != PropertyNewValue);
  }
}

bool SelectionClipboard::targetOffered(Atom target) {
  std::string list;
  if (!convert(atoms_.clipboard, atoms_.targets, &list)) return false;
  const auto* atoms = reinterpret_cast<const long*>(list.data());
  for (size_t i = 0; i < list.size() / sizeof(long); ++i)
    if (static_cast<Atom>(atoms[i]) == target) return true;
  return false;
}

bool SelectionClipboard::offers(UINT format) {
  if (format == CF_TEXT) return targetOffered(atoms_.utf8String) || targetOffered(atoms_.textPlainUtf8);
  if (format == CF_DIB || format == CF_BITMAP) return targetOffered(atoms_.imagePng) || targetOffered(atoms_.imageBmp);
  return false;
}

uint32_t SelectionClipboard::fetch(UINT format) {
  std::string bytes;
  if (format == CF_TEXT) {
    if (!convert(atoms_.clipboard, atoms_.utf8String, &bytes) && !convert(atoms_.clipboard, atoms_.textPlainUtf8, &bytes)) return 0;
    std::string text = lfToCrlf(utf8ToCp949(bytes));
    return globalOf(text.substr(0, std::strlen(text.c_str())), true).id;
  }
  if (format != CF_DIB && format != CF_BITMAP) return 0;
  std::string dib;
  if (convert(atoms_.clipboard, atoms_.imagePng, &bytes)) dib = dibOfPng(bytes);
  if (dib.empty() && convert(atoms_.clipboard, atoms_.imageBmp, &bytes)) dib = dibOfBmpFile(bytes);
  if (dib.empty()) return 0;
  return format == CF_DIB ? globalOf(dib, false).id : bitmapOfDib(dib).id;
}

bool SelectionClipboard::answerTarget(Atom selection, Atom target, ::Window requestor, Atom property) {
  std::string bytes;
  Atom type = target;
  int format = 8;
  bool primary = selection == XA_PRIMARY;
  if (target == atoms_.targets) {
    std::vector<long> list{static_cast<long>(atoms_.targets), static_cast<long>(atoms_.timestamp)};
    if (primary ? !primaryText_.empty() : !ourData(CF_TEXT).empty())
      for (Atom a : {atoms_.utf8String, atoms_.textPlainUtf8}) list.push_back(static_cast<long>(a));
    if (!primary && !ourPicture().empty())
      for (Atom a : {atoms_.imagePng, atoms_.imageBmp}) list.push_back(static_cast<long>(a));
    XChangeProperty(display_, requestor, property, XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(list.data()), static_cast<int>(list.size()));
    return true;
  }
  if (target == atoms_.timestamp) {
    long time = static_cast<long>(primary ? primarySince_ : ownedSince_);
    XChangeProperty(display_, requestor, property, XA_INTEGER, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(&time), 1);
    return true;
  }
  if (primary) {
    if (target != atoms_.utf8String && target != atoms_.textPlainUtf8) return false;
    bytes = primaryText_;
  } else if (target == atoms_.utf8String || target == atoms_.textPlainUtf8) {
    std::string text = ourData(CF_TEXT);
    if (text.empty()) return false;
    bytes = cp949ToUtf8(crlfToLf(text));
  } else if (target == atoms_.imagePng) {
    bytes = pngOfDib(ourPicture());
  } else if (target == atoms_.imageBmp) {
    bytes = bmpFileOfDib(ourPicture());
  }
  // An answer larger than one request would be sent in pieces; we refuse it.
  long most = XExtendedMaxRequestSize(display_) ? XExtendedMaxRequestSize(display_) : XMaxRequestSize(display_);
  if (bytes.empty() || bytes.size() > static_cast<size_t>(most) * 4 - 1024) return false;
  XChangeProperty(display_, requestor, property, type, format, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()));
  return true;
}

void SelectionClipboard::answer(const XSelectionRequestEvent& request) {
  XSelectionEvent reply{};
  reply.type = SelectionNotify;
  reply.display = display_;
  reply.requestor = request.requestor;
  reply.selection = request.selection;
  reply.target = request.target;
  reply.time = request.time;
  // Old clients name no property: the target's name serves.
  Atom property = request.property == None ? request.target : request.property;
  bool ours = (request.selection == atoms_.clipboard || request.selection == XA_PRIMARY) &&
              XGetSelectionOwner(display_, request.selection) == window_;
  reply.property = ours && answerTarget(request.selection, request.target, request.requestor, property) ? property : None;
  XSendEvent(display_, request.requestor, False, NoEventMask, reinterpret_cast<XEvent*>(&reply));
  XFlush(display_);
}

bool SelectionClipboard::handle(const XEvent& event) {
  if (event.xany.window != window_) return false;
  if (event.type == SelectionRequest) answer(event.xselectionrequest);
  return true;
}

}  // namespace qoplat::x11
