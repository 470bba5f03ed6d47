// Exercised by tests/platform/x11_display_test.cpp.
#include "platform/x11/x11_backend.h"

#include <X11/Xatom.h>
#include <X11/Xlib-xcb.h>
#include <errno.h>
#include <poll.h>
#include <time.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "platform/gdi/fonts.h"
#include "platform/text/cp949.h"
#include "platform/window/icons.h"
#include "platform/window/menus.h"
#include "platform/window/message_queue.h"
#include "platform/window/window_state.h"
#include "platform/window/window_styles.h"
#include "platform/x11/x11_plain_requests.h"
#include "platform/x11/x11_title_text.h"

namespace qoplat::x11 {
namespace {

constexpr long long kBusyFlushMs = 40;
// The longest a window's changed pixels wait for another of its windows to
// be painted: a program busy for long that leaves a window unpainted still
// shows its progress a few times a second.
constexpr long long kMostHeldForPaintMs = 500;

// The name the program was started under (the launcher's copy names the
// application), as the desktop groups windows by it.
std::string programName() {
  std::string name = program_invocation_short_name ? program_invocation_short_name : "";
  return name.empty() ? "qo" : name;
}

// Menus, drop-down lists and tips: pop-ups without a caption, placed by us
// and never decorated or moved by the window manager.
bool placedByUs(const win::Window* w) {
  return (w->style & WS_POPUP) && (w->style & WS_CAPTION) != WS_CAPTION;
}

// What every top-level window tells the window manager in WM_HINTS: it
// takes the keys and starts shown.
XWMHints shownHints() {
  XWMHints wm{};
  wm.flags = InputHint | StateHint;
  wm.input = True;
  wm.initial_state = NormalState;
  return wm;
}

}  // namespace

long long monotonicMs() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<long long>(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}

Atoms::Atoms(Display* d) {
  // All asked for in one round trip to the server, not one each.
  static constexpr std::pair<const char*, Atom Atoms::*> kNames[] = {
      {"WM_PROTOCOLS", &Atoms::wmProtocols},
      {"WM_DELETE_WINDOW", &Atoms::wmDeleteWindow},
      {"WM_TAKE_FOCUS", &Atoms::wmTakeFocus},
      {"_NET_WM_PING", &Atoms::netWmPing},
      {"_NET_WM_PID", &Atoms::netWmPid},
      {"_NET_WM_NAME", &Atoms::netWmName},
      {"_NET_WM_ICON", &Atoms::netWmIcon},
      {"WM_STATE", &Atoms::wmState},
      {"_NET_WM_STATE", &Atoms::netWmState},
      {"_NET_WM_STATE_MODAL", &Atoms::netWmStateModal},
      {"_NET_WM_STATE_HIDDEN", &Atoms::netWmStateHidden},
      {"_NET_WM_STATE_MAXIMIZED_VERT", &Atoms::netWmStateMaxVert},
      {"_NET_WM_STATE_MAXIMIZED_HORZ", &Atoms::netWmStateMaxHorz},
      {"_NET_WM_WINDOW_TYPE", &Atoms::netWmWindowType},
      {"_NET_WM_WINDOW_TYPE_DIALOG", &Atoms::netWmTypeDialog},
      {"_NET_WM_WINDOW_TYPE_NORMAL", &Atoms::netWmTypeNormal},
      {"_NET_WM_WINDOW_TYPE_POPUP_MENU", &Atoms::netWmTypeMenu},
      {"_NET_WM_WINDOW_TYPE_DROPDOWN_MENU", &Atoms::netWmTypeDropdown},
      {"UTF8_STRING", &Atoms::utf8String},
      {"COMPOUND_TEXT", &Atoms::compoundText},
      {"CLIPBOARD", &Atoms::clipboard},
      {"TARGETS", &Atoms::targets},
      {"MULTIPLE", &Atoms::multiple},
      {"TIMESTAMP", &Atoms::timestamp},
      {"INCR", &Atoms::incr},
      {"text/plain;charset=utf-8", &Atoms::textPlainUtf8},
      {"text/plain", &Atoms::textPlain},
      {"image/png", &Atoms::imagePng},
      {"image/bmp", &Atoms::imageBmp},
      {"QO_CLIPBOARD_TRANSFER", &Atoms::transfer},
      {"_MOTIF_WM_HINTS", &Atoms::motifWmHints},
      {"_NET_SUPPORTING_WM_CHECK", &Atoms::netSupportingWmCheck},
      {"_NET_WORKAREA", &Atoms::netWorkarea},
      {"_NET_CLIENT_LIST", &Atoms::netClientList},
      {"_NET_CLIENT_LIST_STACKING", &Atoms::netClientListStacking},
      {"_NET_ACTIVE_WINDOW", &Atoms::netActiveWindow},
      {"_QO_WINDOW_CLASS", &Atoms::qoWindowClass},
  };
  // Through xcb: Xlib's XInternAtoms reads the connection again for each
  // answer after all of them have come in one read, two system calls an
  // atom that find nothing.
  xcb_connection_t* connection = XGetXCBConnection(d);
  constexpr size_t kCount = std::size(kNames);
  xcb_intern_atom_cookie_t asked[kCount];
  for (size_t i = 0; i < kCount; ++i)
    asked[i] = xcb_intern_atom(connection, 0, static_cast<uint16_t>(std::strlen(kNames[i].first)), kNames[i].first);
  for (size_t i = 0; i < kCount; ++i) {
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, asked[i], nullptr);
    this->*kNames[i].second = reply ? reply->atom : None;
    std::free(reply);
  }
}

Backend::Backend(Display* display, int scale)
    : connection_{display},
      display_(display),
      atoms_(display),
      screen_(DefaultScreen(display)),
      scale_(std::max(scale, 1)),
      gc_(XCreateGC(display, RootWindow(display, DefaultScreen(display)), 0, nullptr)),
      pusher_(display, DefaultVisual(display, DefaultScreen(display)), DefaultDepth(display, DefaultScreen(display)),
              std::max(scale, 1)),
      clipboard_(display, atoms_),
      inputMethod_(display) {}

Backend::~Backend() {
  unmarkProgramWindow();
  for (auto& [id, top] : tops_) forget(top);
  for (auto& [id, cursor] : cursors_) XFreeCursor(display_, cursor);
  if (cursorFont_ != None) XUnloadFont(display_, cursorFont_);
  XFreeGC(display_, gc_);
  if (copyGc_) XFreeGC(display_, copyGc_);
  XSync(display_, False);
}

Backend::TopLevel* Backend::find(HWND window) {
  auto it = tops_.find(window.id);
  return it == tops_.end() ? nullptr : &it->second;
}

Backend::TopLevel* Backend::topLevelHolding(HWND window) {
  win::Window* w = win::find(window);
  return w ? find(win::topLevelOf(w)->self) : nullptr;
}

HWND Backend::windowOf(::Window xwin) const {
  for (const auto& [id, top] : tops_)
    if (top.xwin == xwin) return HWND(id);
  return nullptr;
}

::Window Backend::xWindowOf(HWND window) const {
  auto it = tops_.find(window.id);
  return it == tops_.end() ? 0 : it->second.xwin;
}

void Backend::create(HWND window, TopLevel& top) {
  win::Window* w = win::find(window);
  XSetWindowAttributes a{};
  a.background_pixmap = None;  // the surface paints every pixel; no flash of a background
  a.bit_gravity = NorthWestGravity;
  a.override_redirect = top.overrideRedirect = placedByUs(w);
  a.event_mask = ExposureMask | StructureNotifyMask | FocusChangeMask | PropertyChangeMask | KeyPressMask |
                 KeyReleaseMask | ButtonPressMask | ButtonReleaseMask | PointerMotionMask | EnterWindowMask |
                 LeaveWindowMask;
  const RECT& r = top.rect;
  top.xwin = XCreateWindow(display_, RootWindow(display_, screen_), toScreen(r.left), toScreen(r.top),
                           sizeOnScreen(r.right - r.left), sizeOnScreen(r.bottom - r.top), 0, CopyFromParent, InputOutput,
                           CopyFromParent, CWBackPixmap | CWBitGravity | CWOverrideRedirect | CWEventMask, &a);
  setHints(window, top);
  inputMethod_.windowCreated(top.xwin);
}

void Backend::setHints(HWND window, TopLevel& top) {
  win::Window* w = win::find(window);
  ::Window x = top.xwin;
  // Closing, and the window manager's question whether we still answer.
  // As XSetWMProtocols sets it, without its look for the atom's name.
  Atom protocols[] = {atoms_.wmDeleteWindow, atoms_.netWmPing};
  XChangeProperty(display_, x, atoms_.wmProtocols, XA_ATOM, 32, PropModeReplace,
                  reinterpret_cast<unsigned char*>(protocols), 2);
  // Each application is its own program to the desktop (task bar grouping,
  // window rules): named after the launcher it was started as.
  std::string name = programName(), className = name;
  if (!className.empty()) className[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(className[0])));
  XClassHint cls{name.data(), className.data()};
  XSetClassHint(display_, x, &cls);
  // The window system's own class of the window, which WM_CLASS does not
  // carry: another copy of a program finds its main window by it.
  if (w && w->cls) {
    std::string windowClass = cp949ToUtf8(w->cls->name);
    XChangeProperty(display_, x, atoms_.qoWindowClass, atoms_.utf8String, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(windowClass.data()), static_cast<int>(windowClass.size()));
  }
  // Which process on which machine: the window manager offers to end a
  // program that stops answering, and only on its own machine.
  long pid = static_cast<long>(getpid());
  XChangeProperty(display_, x, atoms_.netWmPid, XA_CARDINAL, 32, PropModeReplace,
                  reinterpret_cast<unsigned char*>(&pid), 1);
  char host[256] = {};
  if (gethostname(host, sizeof host - 1) == 0) {
    XTextProperty machine{};
    char* hosts[] = {host};
    if (XStringListToTextProperty(hosts, 1, &machine)) {
      XSetWMClientMachine(display_, x, &machine);
      XFree(machine.value);
    }
  }
  XWMHints wm = shownHints();
  XSetWMHints(display_, x, &wm);
  // Where the window is and how far it may be sized, from the window itself.
  MINMAXINFO mmi{};
  mmi.ptMinTrackSize = POINT{1, 1};
  mmi.ptMaxTrackSize = POINT{32767, 32767};
  SendMessageA(window, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&mmi));
  if (!(w = win::find(window))) return;
  XSizeHints size{};
  size.flags = PPosition | USPosition | PSize | PMinSize | PMaxSize;
  size.x = toScreen(top.rect.left);
  size.y = toScreen(top.rect.top);
  size.width = toScreen(top.rect.right - top.rect.left);
  size.height = toScreen(top.rect.bottom - top.rect.top);
  if (w->style & WS_THICKFRAME) {
    size.min_width = toScreen(mmi.ptMinTrackSize.x);
    size.min_height = toScreen(mmi.ptMinTrackSize.y);
    size.max_width = toScreen(std::min<LONG>(mmi.ptMaxTrackSize.x, 32767 / scale_));
    size.max_height = toScreen(std::min<LONG>(mmi.ptMaxTrackSize.y, 32767 / scale_));
  } else {
    size.min_width = size.max_width = size.width;
    size.min_height = size.max_height = size.height;
  }
  XSetWMNormalHints(display_, x, &size);
  // We draw our own caption and frame, as the headless picture has them:
  // the window manager is asked not to add its own.
  long motif[5] = {2 /* decorations given */, 0, 0 /* none */, 0, 0};
  Atom motifHints = atoms_.motifWmHints;
  XChangeProperty(display_, x, motifHints, motifHints, 32, PropModeReplace, reinterpret_cast<unsigned char*>(motif), 5);
  HWND owner = w->owner;
  if (TopLevel* ownerTop = find(owner)) XSetTransientForHint(display_, x, ownerTop->xwin);
  Atom type = top.overrideRedirect ? (w->exStyle & WS_EX_TOOLWINDOW ? atoms_.netWmTypeDropdown : atoms_.netWmTypeMenu)
              : owner ? atoms_.netWmTypeDialog
                      : atoms_.netWmTypeNormal;
  XChangeProperty(display_, x, atoms_.netWmWindowType, XA_ATOM, 32, PropModeReplace,
                  reinterpret_cast<unsigned char*>(&type), 1);
  // An owned window shown while its owner is disabled is a modal dialog.
  if (owner && !IsWindowEnabled(owner))
    XChangeProperty(display_, x, atoms_.netWmState, XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(&atoms_.netWmStateModal), 1);
  setTitle(window, x);
  setIcon(window, top);
}

void Backend::setTitle(HWND window, ::Window xwin) {
  win::Window* w = win::find(window);
  if (!w) return;
  std::string utf8 = cp949ToUtf8(w->text);
  XChangeProperty(display_, xwin, atoms_.netWmName, atoms_.utf8String, 8, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(utf8.data()), static_cast<int>(utf8.size()));
  std::string plain;
  bool compound = false;
  if (titleWithoutLocale(w->text, &plain, &compound)) {
    XChangeProperty(display_, xwin, XA_WM_NAME, compound ? atoms_.compoundText : XA_STRING, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(plain.data()), static_cast<int>(plain.size()));
    return;
  }
  XTextProperty text{};
  char* list[] = {utf8.data()};
  useUtf8Locale();
  if (Xutf8TextListToTextProperty(display_, list, 1, XStdICCTextStyle, &text) >= 0) {
    XSetWMName(display_, xwin, &text);
    XFree(text.value);
  }
}

void Backend::setIcon(HWND window, TopLevel& top) {
  win::Window* w = win::find(window);
  if (!w || !w->cls) return;
  HICON icon = w->cls->icon ? w->cls->icon : w->cls->iconSmall;
  const IconImage* image = iconImage(icon.id);
  if (!image || image->width <= 0 || image->height <= 0) return;
  // _NET_WM_ICON: width, height, then ARGB words, each as a long.
  std::vector<long> data{image->width, image->height};
  for (uint32_t p : image->argb) data.push_back(static_cast<long>(p));
  XChangeProperty(display_, top.xwin, atoms_.netWmIcon, XA_CARDINAL, 32, PropModeReplace,
                  reinterpret_cast<unsigned char*>(data.data()), static_cast<int>(data.size()));
  // The older way, for window managers and pagers that read only WM_HINTS:
  // a picture and a mask of its opaque pixels.
  const auto width = static_cast<unsigned>(image->width), height = static_cast<unsigned>(image->height);
  ::Window root = RootWindow(display_, screen_);
  top.iconPicture = XCreatePixmap(display_, root, width, height, static_cast<unsigned>(DefaultDepth(display_, screen_)));
  XImage* picture = XCreateImage(display_, DefaultVisual(display_, screen_), static_cast<unsigned>(DefaultDepth(display_, screen_)),
                                 ZPixmap, 0, nullptr, width, height, 32, 0);
  if (picture) {
    picture->data = static_cast<char*>(std::calloc(static_cast<size_t>(picture->bytes_per_line) * height, 1));
    for (unsigned y = 0; y < height; ++y)
      for (unsigned x = 0; x < width; ++x) {
        uint32_t p = image->argb[static_cast<size_t>(y) * width + x];
        XPutPixel(picture, static_cast<int>(x), static_cast<int>(y), p & 0xFFFFFF);
      }
    XPutImage(display_, top.iconPicture, gc_, picture, 0, 0, 0, 0, width, height);
    XDestroyImage(picture);
  }
  top.iconMask = opaqueMask(*image);
  // The hints are ours: built again, not asked of the server.
  XWMHints wm = shownHints();
  wm.flags |= IconPixmapHint | IconMaskHint;
  wm.icon_pixmap = top.iconPicture;
  wm.icon_mask = top.iconMask;
  XSetWMHints(display_, top.xwin, &wm);
}

Pixmap Backend::opaqueMask(const IconImage& image) {
  // Drawn rather than sent as an image: Xlib hands a bitmap it sends to the
  // cursor theme library, which would load for the first window's icon.
  Pixmap mask = plainBitmap(display_, RootWindow(display_, screen_), static_cast<unsigned>(image.width),
                            static_cast<unsigned>(image.height));
  GC gc = XCreateGC(display_, mask, 0, nullptr);
  XSetForeground(display_, gc, 0);
  XFillRectangle(display_, mask, gc, 0, 0, static_cast<unsigned>(image.width), static_cast<unsigned>(image.height));
  XSetForeground(display_, gc, 1);
  std::vector<XRectangle> opaque;
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width;) {
      auto clear = [&](int at) { return (image.argb[static_cast<size_t>(y) * image.width + at] >> 24) < 0x80; };
      if (clear(x)) {
        ++x;
        continue;
      }
      int from = x;
      while (x < image.width && !clear(x)) ++x;
      opaque.push_back(XRectangle{static_cast<short>(from), static_cast<short>(y), static_cast<unsigned short>(x - from), 1});
    }
  if (!opaque.empty()) XFillRectangles(display_, mask, gc, opaque.data(), static_cast<int>(opaque.size()));
  XFreeGC(display_, gc);
  return mask;
}

void Backend::forget(TopLevel& top) {
  inputMethod_.windowDestroyed(top.xwin);
  XDestroyWindow(display_, top.xwin);
  if (top.iconPicture != None) XFreePixmap(display_, top.iconPicture);
  if (top.iconMask != None) XFreePixmap(display_, top.iconMask);
}

void Backend::topLevelShown(HWND window, const RECT& screenRect) {
  TopLevel& top = tops_[window.id];
  bool fresh = top.xwin == 0;
  bool moved = !fresh && std::memcmp(&top.rect, &screenRect, sizeof screenRect) != 0;
  top.rect = screenRect;
  if (fresh) create(window, top);
  // Maximising is the window manager's: it sizes the window to its work
  // area and keeps the place to restore it to; restoring, it puts it back.
  win::Window* shown = win::find(window);
  bool maximize = shown && (shown->style & WS_MAXIMIZE) && !top.overrideRedirect;
  bool maximizing = maximize && !top.maximized && top.mapped && windowManagerRuns();
  if (maximize != top.maximized) askMaximized(top, maximize);
  if (moved && !applyingServerGeometry_ && !maximizing)
    XMoveResizeWindow(display_, top.xwin, toScreen(screenRect.left), toScreen(screenRect.top),
                      sizeOnScreen(screenRect.right - screenRect.left), sizeOnScreen(screenRect.bottom - screenRect.top));
  if (!top.mapped) {
    top.mapped = true;
    top.mapPending = true;
  }
  // Minimised by the program: the window manager shows it as an icon until
  // it is restored.
  win::Window* w = win::find(window);
  bool minimized = w && (w->style & WS_MINIMIZE) && !top.overrideRedirect;
  if (minimized && !top.iconic) {
    if (top.mapPending) mapPainted(window, top);  // an icon of a window the server knows
    top.iconic = true;
    XIconifyWindow(display_, top.xwin, screen_);
  } else if (!minimized && top.iconic) {

    top.iconic = false;
    XMapRaised(display_, top.xwin);
  }
}

bool Backend::windowManagerRuns() {
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  bool runs = XGetWindowProperty(display_, RootWindow(display_, screen_), atoms_.netSupportingWmCheck, 0,
                                 1, False, XA_WINDOW, &type, &format, &count, &after, &data) == Success &&
              data && count == 1;
  if (data) XFree(data);
  return runs;
}

void Backend::askMaximized(TopLevel& top, bool maximized) {
  top.maximized = maximized;
  Atom both[] = {atoms_.netWmStateMaxVert, atoms_.netWmStateMaxHorz};
  if (!top.mapped) {
    // Not shown yet: the window manager reads the state when it takes the window.
    if (maximized)
      XChangeProperty(display_, top.xwin, atoms_.netWmState, XA_ATOM, 32, PropModeAppend,
                      reinterpret_cast<unsigned char*>(both), 2);
    return;
  }
  XEvent e{};
  e.xclient.type = ClientMessage;
  e.xclient.window = top.xwin;
  e.xclient.message_type = atoms_.netWmState;
  e.xclient.format = 32;
  e.xclient.data.l[0] = maximized ? 1 : 0;  // add or remove
  e.xclient.data.l[1] = static_cast<long>(both[0]);
  e.xclient.data.l[2] = static_cast<long>(both[1]);
  e.xclient.data.l[3] = 1;  // asked by the application
  ::Window root = RootWindow(display_, screen_);
  XSendEvent(display_, root, False, SubstructureNotifyMask | SubstructureRedirectMask, &e);
}

void Backend::stateChanged(HWND window, TopLevel& top) {
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(display_, top.xwin, atoms_.netWmState, 0, 64, False, XA_ATOM, &type, &format, &count, &after,
                         &data) != Success)
    return;
  bool vertical = false, horizontal = false;
  for (unsigned long i = 0; data && format == 32 && i < count; ++i) {
    Atom a = static_cast<Atom>(reinterpret_cast<const long*>(data)[i]);
    vertical |= a == atoms_.netWmStateMaxVert;
    horizontal |= a == atoms_.netWmStateMaxHorz;
  }
  if (data) XFree(data);
  // The window manager maximised or restored the window of its own accord
  // (a key of the desktop, a double click on a frame of its own).
  bool maximized = vertical && horizontal;
  if (!top.mapped || top.iconic || maximized == top.maximized) return;
  top.maximized = maximized;
  if (maximized != static_cast<bool>(IsZoomed(window))) ShowWindow(window, maximized ? SW_SHOWMAXIMIZED : SW_RESTORE);
}

bool Backend::keptAsIcon(const TopLevel& top) {
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  bool icon = false;
  if (windowManagerRuns()) {
    // A window manager of today says "hidden" of a window it made an icon;
    // its WM_STATE also says "iconic" of one on another desktop or rolled
    // up into its caption.
    if (XGetWindowProperty(display_, top.xwin, atoms_.netWmState, 0, 64, False, XA_ATOM, &type, &format, &count,
                           &after, &data) == Success)
      for (unsigned long i = 0; data && format == 32 && i < count; ++i)
        icon |= static_cast<Atom>(reinterpret_cast<const long*>(data)[i]) == atoms_.netWmStateHidden;
  } else if (XGetWindowProperty(display_, top.xwin, atoms_.wmState, 0, 2, False, atoms_.wmState, &type, &format,
                                &count, &after, &data) == Success &&
             data && format == 32 && count >= 1) {
    icon = reinterpret_cast<const long*>(data)[0] == IconicState;
  }
  if (data) XFree(data);
  return icon;
}

void Backend::iconStateChanged(HWND window, TopLevel& top) {
  // Only what the window manager says changes is taken up: while it has not
  // yet done what the program asked, its older word must not undo it.
  bool icon = keptAsIcon(top);
  if (icon == top.iconByManager) return;
  top.iconByManager = icon;
  if (!top.mapped || top.overrideRedirect || icon == top.iconic) return;
  top.iconic = icon;
  if (icon) ShowWindow(window, SW_SHOWMINNOACTIVE);
  else if (IsIconic(window)) ShowWindow(window, SW_RESTORE);
}

void Backend::topLevelHidden(HWND window) {
  TopLevel* top = find(window);
  if (!top || !top->mapped) return;
  top->mapped = top->viewable = false;
  if (keysTo_ == window) keysTo_ = nullptr;
  if (top->mapPending) {
    top->mapPending = false;
    return;
  }
  XUnmapWindow(display_, top->xwin);
}

void Backend::topLevelDestroyed(HWND window) {
  TopLevel* top = find(window);
  if (!top) return;
  forget(*top);
  tops_.erase(window.id);
  if (keysTo_ == window) keysTo_ = nullptr;
}

void Backend::topLevelTextChanged(HWND window) {
  if (TopLevel* top = find(window)) setTitle(window, top->xwin);
}

void Backend::surfaceChanged(HWND window, const RECT& dirty) {
  TopLevel* top = find(window);
  if (!top) return;
  top->damage.unite(dirty);
  // Pixels go out when the program next waits for input; one busy for
  // long (a progress bar in a loop) still shows its changes as it goes,
  // and a window shown goes up as soon as it is painted whole (the logo,
  // the main window before the logo's time is over).
  if (top->mapPending && !win::windowNeedingPaint(window) && !win::paintUnderway()) {
    mapPainted(window, *top);
    XFlush(display_);
  } else if (monotonicMs() - lastFlushMs_ >= kBusyFlushMs || (heldWhilePainting_ && !win::paintUnderway())) {
    // Pixels held back while a paint was under way go out as it ends.
    flushDamage();
    XFlush(display_);
  }
}

void Backend::mapPainted(HWND window, TopLevel& top) {
  top.mapPending = false;
  top.damage.clear();
  // The painted pixels become the window's background before the server
  // shows it: it appears drawn, with no moment of an empty window.
  Pixmap picture = None;
  win::Window* w = win::find(window);
  if (w && win::surfaceOf(w)->width() > 0 && w->surface->height() > 0) {
    const Surface& s = *w->surface;
    picture = XCreatePixmap(display_, top.xwin, sizeOnScreen(s.width()), sizeOnScreen(s.height()),
                            static_cast<unsigned>(DefaultDepth(display_, screen_)));
    pusher_.send(picture, gc_, s, s.bounds());
    XSetWindowBackgroundPixmap(display_, top.xwin, picture);
  }
  top.pictureCurrent = picture != None;
  top.pictureUntil = top.pushedFrom = 0;
  // The next start draws the same glyphs from what is kept, up to here.
  gdi::keepGlyphsDrawnSoFar();
  // A window kept above the others (the logo) stays above one that goes up
  // after it: that one goes up just under it. (The main window went up
  // over the logo and hid it for all of its two seconds.)
  ::Window above = w && !(w->exStyle & WS_EX_TOPMOST) ? keptAbove() : None;
  if (above != None) {
    XWindowChanges under{};
    under.sibling = above;
    under.stack_mode = Below;
    XConfigureWindow(display_, top.xwin, CWSibling | CWStackMode, &under);
    XMapWindow(display_, top.xwin);
  } else {
    XMapRaised(display_, top.xwin);
  }
  // The server keeps the picture while it is the background; the window
  // loses it once shown (a window manager may show it later).
  if (picture != None) XFreePixmap(display_, picture);
}

::Window Backend::keptAbove() const {
  for (const auto& [id, other] : tops_) {
    const win::Window* o = win::find(HWND(id));
    if (o && (o->exStyle & WS_EX_TOPMOST) && other.mapped && !other.mapPending && !other.iconic) return other.xwin;
  }
  return None;
}

bool Backend::holdsForPaint(HWND window, TopLevel& top) {
  // A paint under way goes out whole when it ends, however long it takes
  // (a preview's sheet drawing its form's copy on a loaded machine): part
  // drawn, its first pixels would stand over what it replaces. Only its own
  // code draws meanwhile, so nothing else is kept from the screen.
  if (win::paintUnderway()) {
    heldWhilePainting_ = true;
    return true;
  }
  if (!win::windowNeedingPaint(window)) {
    top.heldForPaintSince = 0;
    return false;
  }
  const long long now = monotonicMs();
  if (top.heldForPaintSince == 0) top.heldForPaintSince = now;
  if (now - top.heldForPaintSince < kMostHeldForPaintMs) return true;
  top.heldForPaintSince = 0;
  return false;
}

void Backend::flushDamage(FlushMoment moment) {
  lastFlushMs_ = monotonicMs();
  heldWhilePainting_ = false;
  const bool waiting = moment != FlushMoment::Busy;
  for (auto& [id, top] : tops_) {
    if (top.mapPending && (waiting || (!win::windowNeedingPaint(HWND(id)) && !win::paintUnderway())))
      mapPainted(HWND(id), top);
    // A window still waiting for its first picture keeps its damage: the
    // picture it goes up with holds it, and pixels sent to a window not yet
    // on the screen are lost.
    if (top.damage.empty() || top.mapPending) continue;
    // While a window of it is still to be painted (the program hands out
    // its paint next), the picture is half made: a view painted over
    // before the child that covers most of it (a preview's sheet) would
    // show, where the child stands, what was there before or black.
    if (moment != FlushMoment::Wait && holdsForPaint(HWND(id), top)) continue;
    win::Window* w = win::find(HWND(id));
    if (top.mapped && w && w->surface) {
      if (top.pushedFrom == 0) top.pushedFrom = NextRequest(display_);
      for (int i = 0; i < top.damage.count(); ++i) pusher_.push(top.xwin, gc_, *w->surface, top.damage.rect(i));
    }
    top.damage.clear();
  }
}

void Backend::sync() {
  flushDamage(FlushMoment::Wait);
  XSync(display_, False);
}

bool Backend::processEvents() {
  bool any = false;
  while (XPending(display_)) {
    XEvent event;
    XNextEvent(display_, &event);
    any = true;
    take(event);
  }
  return any;
}

void Backend::take(XEvent& event) {
  if (event.type == KeyPress && event.xkey.keycode && !event.xkey.send_event) inputMethod_.keyPressed();
  followModifierAlone(event);
  bool keysToMenu = (event.type == KeyPress || event.type == KeyRelease) && win::menuHasKeys();
  if (inputMethod_.filter(event, keysToMenu)) return;
  bool commit = (event.type == KeyPress || event.type == KeyRelease) && !event.xkey.keycode;
  // The syllable the key ends belongs where it was typed, before the key
  // acts (moves to another record, deletes this one, opens a menu); what
  // comes after the key waits with it.
  if (!heldForCommit_.empty() && !commit) {
    heldForCommit_.push_back(event);
  } else if (!keysToMenu && endsASyllable(event) && inputMethod_.commitOwed()) {
    heldForCommit_.push_back(event);
  } else {
    handle(event);
  }
  if (!heldForCommit_.empty() && !inputMethod_.commitOwed()) releaseHeld();
}

void Backend::releaseHeld() {
  std::vector<XEvent> held;
  held.swap(heldForCommit_);
  for (XEvent& event : held) handle(event);
}

void Backend::followActivationAndCapture() {
  HWND active = GetActiveWindow();
  if (active != keysTo_) {
    TopLevel* top = find(active);
    if (top && top->viewable && !top->overrideRedirect) {
      XSetInputFocus(display_, top->xwin, RevertToParent, CurrentTime);
      keysTo_ = active;
    }
  }
  HWND capture = GetCapture();
  if (capture == grabbedFor_) return;
  TopLevel* top = topLevelHolding(capture);
  if (grabbedFor_) XUngrabPointer(display_, CurrentTime);
  grabbedFor_ = nullptr;
  if (top && top->viewable &&
      XGrabPointer(display_, top->xwin, True, ButtonPressMask | ButtonReleaseMask | PointerMotionMask, GrabModeAsync,
                   GrabModeAsync, None, None, CurrentTime) == GrabSuccess)
    grabbedFor_ = capture;
}

bool Backend::waitForInput(DWORD milliseconds) { return waitForInputOr(milliseconds, nullptr, 0); }

bool Backend::waitForInputOr(DWORD milliseconds, pollfd* others, int count) {
  for (int i = 0; i < count; ++i) others[i].revents = 0;
  followActivationAndCapture();
  // A look for input between two messages is no wait: paints may be due.
  flushDamage(milliseconds == 0 ? FlushMoment::Look : FlushMoment::Wait);
  clipboard_.claimPrimary();
  if (!XPending(display_)) inputMethod_.sendPlaces();
  XFlush(display_);
  if (processEvents()) return true;
  // Keys waited for a syllable that has not come in its time.
  if (!heldForCommit_.empty() && !inputMethod_.commitOwed()) {
    releaseHeld();
    return true;
  }
  if (milliseconds == 0 && count == 0) return false;
  // The program waits for the person for the first time: its windows are
  // up, keys typed from now on go through the input method, and the
  // cursors are the desktop's.
  if (milliseconds != 0) {
    inputMethod_.open();
    themeCursors();
  }
  // Opening it waits for the server's answers, and Xlib keeps the events
  // that come meanwhile (a click, a key) in its queue, where the wait for
  // the connection below would not see them until the next event.
  if (XEventsQueued(display_, QueuedAlready) > 0) {
    processEvents();
    return true;
  }
  // One wait for the display's connection and the caller's descriptors.
  std::vector<pollfd> fds(1, pollfd{ConnectionNumber(display_), POLLIN, 0});
  fds.insert(fds.end(), others, others + count);
  int timeout = milliseconds == INFINITE ? -1 : static_cast<int>(milliseconds > 0x7FFFFFFF ? 0x7FFFFFFF : milliseconds);
  if (!heldForCommit_.empty()) {
    int due = static_cast<int>(std::max(0LL, inputMethod_.commitOwedUntil() - monotonicMs()) + 1);
    timeout = timeout < 0 ? due : std::min(timeout, due);
  }
  // A signal (a child process ending) does not end the wait: with no timer
  // a false answer would end the program's message loop.
  int ready;
  while ((ready = poll(fds.data(), fds.size(), timeout)) < 0 && errno == EINTR) {
  }
  if (ready <= 0) return false;
  for (int i = 0; i < count; ++i) others[i].revents = fds[static_cast<size_t>(i) + 1].revents;
  if (fds[0].revents) processEvents();
  // Whatever arrived may have been only for the display; the caller looks
  // again and comes back to wait if there is nothing for it.
  return true;
}

}  // namespace qoplat::x11
