// Another program's window on the display, found by what our windows tell
// the server about themselves, and brought forward as a task bar would.
// Exercised by tests/launcher/second_start_on_display_test.cpp.
#include "platform/x11/x11_backend.h"

#include <X11/Xlib-xcb.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/text/charcase.h"
#include "platform/text/cp949.h"

namespace qoplat::x11 {
namespace {

// More windows than any desktop shows, in 32-bit words.
constexpr uint32_t kMostListed = 1 << 16;
constexpr uint32_t kLongestText = 4096;
// How long another copy waits for the window of a program still starting,
// and how often it looks.
constexpr long long kWindowComingMs = 15000;
constexpr unsigned kComingLookMs = 50;

// xcb hands its replies over in malloc'ed memory.
struct ReplyFree {
  void operator()(void* reply) const { std::free(reply); }
};
template <class T>
using Reply = std::unique_ptr<T, ReplyFree>;

Reply<xcb_get_property_reply_t> propertyOf(xcb_connection_t* connection, xcb_get_property_cookie_t cookie) {
  xcb_generic_error_t* error = nullptr;
  Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(connection, cookie, &error));
  std::free(error);  // the window went meanwhile
  return reply;
}

std::string_view textOf(const xcb_get_property_reply_t* reply) {
  if (!reply || reply->format != 8) return {};
  return {static_cast<const char*>(xcb_get_property_value(reply)),
          static_cast<size_t>(xcb_get_property_value_length(reply))};
}

std::vector<xcb_window_t> windowsOf(const xcb_get_property_reply_t* reply) {
  if (!reply || reply->format != 32 || reply->type != XCB_ATOM_WINDOW) return {};
  const auto* ids = static_cast<const xcb_window_t*>(xcb_get_property_value(reply));
  return {ids, ids + xcb_get_property_value_length(reply) / 4};
}

// Window classes are named without regard to the case of ASCII letters.
bool sameClassName(std::string_view a, std::string_view b) {
  return a.size() == b.size() && compareText(a.data(), b.data(), static_cast<long>(a.size()), true) == 0;
}

struct Candidate {
  xcb_window_t window;
  xcb_get_property_cookie_t windowClass, title;
  xcb_get_window_attributes_cookie_t attributes;
};

}  // namespace

::Window Backend::shownElsewhere(std::string_view className, std::string_view title, bool* managedOut) {
  // Two round trips however many windows the desktop shows (one when it
  // shows none of other programs): the lists of windows, then every
  // window's class and title at once. Asked through xcb, which waits for
  // all the answers together where Xlib waits for each.
  xcb_connection_t* connection = XGetXCBConnection(display_);
  XFlush(display_);
  const auto root = static_cast<xcb_window_t>(RootWindow(display_, screen_));
  // The window manager lists the programs' windows it manages, from the
  // bottom of the stack up (or in the order they came); without one the
  // root's children are the windows, from the bottom up too.
  xcb_get_property_cookie_t stacking = xcb_get_property(
      connection, 0, root, static_cast<xcb_atom_t>(atoms_.netClientListStacking), XCB_ATOM_WINDOW, 0, kMostListed);
  xcb_get_property_cookie_t clients = xcb_get_property(
      connection, 0, root, static_cast<xcb_atom_t>(atoms_.netClientList), XCB_ATOM_WINDOW, 0, kMostListed);
  xcb_query_tree_cookie_t tree = xcb_query_tree(connection, root);
  std::vector<xcb_window_t> listed = windowsOf(propertyOf(connection, stacking).get());
  if (listed.empty()) listed = windowsOf(propertyOf(connection, clients).get());
  const bool managed = !listed.empty();
  {
    Reply<xcb_query_tree_reply_t> children(xcb_query_tree_reply(connection, tree, nullptr));
    if (!managed && children) {
      const xcb_window_t* ids = xcb_query_tree_children(children.get());
      listed.assign(ids, ids + xcb_query_tree_children_length(children.get()));
    }
  }

  const std::string wantedClass = cp949ToUtf8(className), wantedTitle = cp949ToUtf8(title);
  const auto classAtom = static_cast<xcb_atom_t>(atoms_.qoWindowClass);
  const auto nameAtom = static_cast<xcb_atom_t>(atoms_.netWmName);
  const auto utf8 = static_cast<xcb_atom_t>(atoms_.utf8String);
  // Windows made on this connection carry ids from its own range: ours,
  // which the window system has looked at already (the clipboard's hidden
  // window among them), need no question.
  const xcb_setup_t* setup = xcb_get_setup(connection);
  const auto ours = [setup](xcb_window_t window) {
    return (window & ~setup->resource_id_mask) == setup->resource_id_base;
  };
  std::vector<Candidate> asked;
  for (xcb_window_t window : listed) {
    if (windowOf(window) || ours(window)) continue;
    Candidate c{window, xcb_get_property(connection, 0, window, classAtom, utf8, 0, kLongestText / 4),
                xcb_get_property(connection, 0, window, nameAtom, utf8, 0, kLongestText / 4), {}};
    // A window manager lists what it shows or keeps as an icon; without one
    // a window the program took off the screen is no window to bring back.
    if (!managed) c.attributes = xcb_get_window_attributes(connection, window);
    asked.push_back(c);
  }
  xcb_window_t found = 0;
  for (const Candidate& c : asked) {
    Reply<xcb_get_property_reply_t> windowClass = propertyOf(connection, c.windowClass);
    Reply<xcb_get_property_reply_t> name = propertyOf(connection, c.title);
    bool shown = managed;
    if (!managed) {
      xcb_generic_error_t* error = nullptr;
      Reply<xcb_get_window_attributes_reply_t> attributes(
          xcb_get_window_attributes_reply(connection, c.attributes, &error));
      std::free(error);
      shown = attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
    }
    // The uppermost of several.
    if (shown && sameClassName(textOf(windowClass.get()), wantedClass) && textOf(name.get()) == wantedTitle)
      found = c.window;
  }
  *managedOut = managed;
  return found;
}

Atom Backend::programMark(std::string_view className, std::string_view title) {
  // Window classes are named without regard to the case of ASCII letters.
  std::string windowClass = cp949ToUtf8(className);
  for (char& c : windowClass)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  std::string name("_QO_PROGRAM_WINDOW ");
  name.append(windowClass).append(" ").append(cp949ToUtf8(title));
  return XInternAtom(display_, name.c_str(), False);
}

bool Backend::markedElsewhere(Atom mark) {
  ::Window owner = XGetSelectionOwner(display_, mark);
  return owner != None && owner != markOwner_;
}

bool Backend::markProgramWindow(std::string_view className, std::string_view title) {
  const Atom mark = programMark(className, title);
  if (!markOwner_) {
    XSetWindowAttributes a{};
    a.override_redirect = True;
    markOwner_ = XCreateWindow(display_, RootWindow(display_, screen_), -1, -1, 1, 1, 0, 0, InputOnly, CopyFromParent,
                               CWOverrideRedirect, &a);
  }
  // Looked at and taken with the server held, so that of two copies
  // started at once exactly one has it. Taken at the server's current time
  // with no other client served in between, the taking cannot fail: one
  // wait for an answer (the owner) is all the start spends on it.
  XGrabServer(display_);
  const bool free = XGetSelectionOwner(display_, mark) == None;
  if (free) XSetSelectionOwner(display_, mark, markOwner_, CurrentTime);
  XUngrabServer(display_);
  XFlush(display_);
  return free;
}

void Backend::unmarkProgramWindow() {
  if (!markOwner_) return;
  // The marks it held go with the window.
  XDestroyWindow(display_, markOwner_);
  XFlush(display_);
  markOwner_ = 0;
}

bool Backend::bringForwardElsewhere(std::string_view className, std::string_view title) {
  bool managed = false;
  ::Window found = shownElsewhere(className, title, &managed);
  if (!found) {
    // The program of the mark is starting: its window comes once its
    // start document is open (after its logo's time at the least).
    const Atom mark = programMark(className, title);
    const long long until = monotonicMs() + kWindowComingMs;
    bool marked = markedElsewhere(mark);
    while (!found && marked && monotonicMs() < until) {
      usleep(kComingLookMs * 1000);
      found = shownElsewhere(className, title, &managed);
      if (!found) marked = markedElsewhere(mark);
    }
    if (!found) return marked;
  }

  if (managed) {
    // Asked of the window manager as a task bar asks it (the source 2): the
    // person started the program again to have it, so no rule against
    // programs taking the focus applies; it restores an icon.
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = found;
    e.xclient.message_type = atoms_.netActiveWindow;
    e.xclient.format = 32;
    e.xclient.data.l[0] = 2;
    e.xclient.data.l[1] = CurrentTime;
    XSendEvent(display_, RootWindow(display_, screen_), False, SubstructureNotifyMask | SubstructureRedirectMask, &e);
  } else {
    XRaiseWindow(display_, found);
    XSetInputFocus(display_, found, RevertToParent, CurrentTime);
  }
  XFlush(display_);
  return true;
}

}  // namespace qoplat::x11
