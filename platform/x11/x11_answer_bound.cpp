// Exercised by tests/platform/x11_korean_input_test.cpp.
// Exercised by tests/platform/x11_input_method_opening_test.cpp.
#include "platform/x11/x11_answer_bound.h"

#include <X11/Xlib-xcb.h>
#include <pthread.h>
#include <signal.h>
#include <time.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <string>

#include "platform/x11/x11_xcb_atom.h"

namespace qoplat::x11 {
namespace {

// The protocol's message type, and the property the give-up message names:
// one nothing ever writes, so the read Xlib makes of it finds no data.
constexpr char kProtocolAtom[] = "_XIM_PROTOCOL";
constexpr char kUnansweredAtom[] = "_QO_XIM_UNANSWERED";
// The type of the transport's greeting, which an opening waits for.
constexpr char kGreetingAtom[] = "_XIM_XCONNECT";

// What a give-up goes out to: our connection's windows, one of them the
// postbox, and for an opening the root window (where the server's window
// is named in a greeting, so that what Xlib writes there reaches no one).
struct Recipient {
  std::string display;
  uint32_t postbox = 0;
  AnswerBound::Call call = AnswerBound::Call::Answer;
  uint32_t root = 0;
  uint32_t clientBase = 0;  // the X ids of our connection's resources
  uint32_t clientMask = 0;
};

// The call under way (one at a time: calls are made by the thread that
// reads the display) and the thread that watches its time. Times are of
// the monotonic clock.
struct AnswerWatch {
  pthread_mutex_t mutex = PTHREAD_MUTEX_INITIALIZER;
  pthread_cond_t changed;
  uint64_t calls = 0;
  uint64_t armed = 0;  // the call being watched, 0 for none
  timespec deadline{};
  Recipient recipient;
  uint64_t sending = 0;   // the call a give-up message is going out for
  uint64_t sent = 0;      // the call whose give-up message the server has queued
  unsigned refusals = 0;  // how many windows were told a conversion failed
};

bool reached(const timespec& deadline) {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return now.tv_sec > deadline.tv_sec || (now.tv_sec == deadline.tv_sec && now.tv_nsec >= deadline.tv_nsec);
}

// An opening first asks the server to describe itself by converting its
// selection to a window Xlib makes for the question, which we cannot
// name: every window of our connection straight under the root is told
// the conversion failed. Answers how many were told.
unsigned refuseConversions(xcb_connection_t* connection, const Recipient& to, uint32_t unanswered) {
  xcb_query_tree_reply_t* tree = xcb_query_tree_reply(connection, xcb_query_tree(connection, to.root), nullptr);
  if (!tree) return 0;
  unsigned told = 0;
  const xcb_window_t* children = xcb_query_tree_children(tree);
  for (int i = 0; i < xcb_query_tree_children_length(tree); ++i) {
    if ((children[i] & ~to.clientMask) != to.clientBase) continue;
    xcb_selection_notify_event_t refusal{};
    refusal.response_type = XCB_SELECTION_NOTIFY;
    refusal.requestor = children[i];
    refusal.selection = unanswered;
    refusal.target = unanswered;
    refusal.property = XCB_NONE;
    xcb_send_event(connection, 0, children[i], XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&refusal));
    ++told;
  }
  std::free(tree);
  return told;
}

// The give-up message, in a format-32 client message of the protocol: the
// length of the data and the property of our window that would hold it.
// For an opening, the refused conversions and a greeting of the transport
// go ahead of it. Answered by the server once all is queued for our
// connection; answers how many conversions were refused.
unsigned sendGiveUp(const Recipient& to) {
  unsigned refused = 0;
  xcb_connection_t* connection = xcb_connect(to.display.c_str(), nullptr);
  if (!xcb_connection_has_error(connection)) {
    const uint32_t unanswered = internedAtom(connection, kUnansweredAtom);
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = to.postbox;
    if (to.call == AnswerBound::Call::Opening) {
      refused = refuseConversions(connection, to, unanswered);
      message.type = internedAtom(connection, kGreetingAtom);
      message.data.data32[0] = to.root;
      xcb_send_event(connection, 0, to.postbox, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&message));
    }
    message.type = internedAtom(connection, kProtocolAtom);
    message.data.data32[0] = 4;
    message.data.data32[1] = unanswered;
    xcb_send_event(connection, 0, to.postbox, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&message));
    std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
  }
  xcb_disconnect(connection);
  return refused;
}

void* watchCalls(void* data) {
  auto* watch = static_cast<AnswerWatch*>(data);
  pthread_mutex_lock(&watch->mutex);
  for (;;) {
    if (!watch->armed || watch->sending == watch->armed) {
      pthread_cond_wait(&watch->changed, &watch->mutex);
      continue;
    }
    if (!reached(watch->deadline)) {
      pthread_cond_timedwait(&watch->changed, &watch->mutex, &watch->deadline);
      continue;
    }
    const uint64_t call = watch->armed;
    const Recipient to = watch->recipient;
    watch->sending = call;
    pthread_mutex_unlock(&watch->mutex);
    const unsigned refused = sendGiveUp(to);
    pthread_mutex_lock(&watch->mutex);
    watch->sent = call;
    watch->refusals = refused;
    pthread_cond_broadcast(&watch->changed);
  }
  return nullptr;
}

// Started with the first bounded call and kept for the program's life; it
// takes no signal meant for the program.
AnswerWatch& answerWatch() {
  static AnswerWatch* w = [] {
    auto* made = new AnswerWatch;
    pthread_condattr_t monotonic;
    pthread_condattr_init(&monotonic);
    pthread_condattr_setclock(&monotonic, CLOCK_MONOTONIC);
    pthread_cond_init(&made->changed, &monotonic);
    pthread_condattr_destroy(&monotonic);
    sigset_t all, before;
    sigfillset(&all);
    pthread_sigmask(SIG_BLOCK, &all, &before);
    pthread_t thread;
    if (pthread_create(&thread, nullptr, watchCalls, made) == 0) pthread_detach(thread);
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
    return made;
  }();
  return *w;
}

}  // namespace

AnswerBound::AnswerBound(Display* display, ::Window postbox, int milliseconds, Call call)
    : display_(display), postbox_(postbox), kind_(call) {
  if (!postbox_) return;
  AnswerWatch& w = answerWatch();
  timespec deadline{};
  clock_gettime(CLOCK_MONOTONIC, &deadline);
  deadline.tv_sec += milliseconds / 1000;
  deadline.tv_nsec += static_cast<long>(milliseconds % 1000) * 1000000;
  if (deadline.tv_nsec >= 1000000000) {
    deadline.tv_sec += 1;
    deadline.tv_nsec -= 1000000000;
  }
  pthread_mutex_lock(&w.mutex);
  call_ = ++w.calls;
  w.armed = call_;
  w.deadline = deadline;
  const xcb_setup_t* setup = xcb_get_setup(XGetXCBConnection(display_));
  w.recipient = Recipient{DisplayString(display_), static_cast<uint32_t>(postbox_), kind_,
                          static_cast<uint32_t>(DefaultRootWindow(display_)), setup->resource_id_base,
                          setup->resource_id_mask};
  pthread_cond_broadcast(&w.changed);
  pthread_mutex_unlock(&w.mutex);
}

AnswerBound::~AnswerBound() { disarm(); }

bool AnswerBound::gaveUp() {
  disarm();
  return gaveUp_;
}

void AnswerBound::disarm() {
  if (!call_ || settled_) return;
  settled_ = true;
  AnswerWatch& w = answerWatch();
  pthread_mutex_lock(&w.mutex);
  w.armed = 0;
  const bool sending = w.sending == call_;
  while (sending && w.sent != call_) pthread_cond_wait(&w.changed, &w.mutex);
  const unsigned refused = w.refusals;
  pthread_mutex_unlock(&w.mutex);
  if (!sending) return;
  // The give-up went out: the call either took it (and gave up) or ended
  // with its answer first, and then it is still to come.
  XSync(display_, False);
  gaveUp_ = !allLeft(refused);
}

namespace {

// A part of a give-up, as it reaches our queue.
struct GiveUpPart {
  enum { Message, Greeting, Refusal } part;
  ::Window postbox;
  Atom unanswered;
  Atom greeting;
};

Bool isGiveUpPart(Display*, XEvent* event, XPointer data) {
  const auto* p = reinterpret_cast<const GiveUpPart*>(data);
  switch (p->part) {
    case GiveUpPart::Message:
      return event->type == ClientMessage && event->xclient.window == p->postbox &&
             static_cast<Atom>(event->xclient.data.l[1]) == p->unanswered;
    case GiveUpPart::Greeting:
      return event->type == ClientMessage && event->xclient.window == p->postbox &&
             event->xclient.message_type == p->greeting;
    case GiveUpPart::Refusal:
      return event->type == SelectionNotify && event->xselection.selection == p->unanswered;
  }
  return False;
}

}  // namespace

bool AnswerBound::allLeft(unsigned refused) {
  GiveUpPart part{GiveUpPart::Message, postbox_, XInternAtom(display_, kUnansweredAtom, False),
                  XInternAtom(display_, kGreetingAtom, False)};
  auto takenOut = [&] {
    XEvent event;
    return XCheckIfEvent(display_, &event, isGiveUpPart, reinterpret_cast<XPointer>(&part)) == True;
  };
  const bool messageLeft = takenOut();
  if (kind_ == Call::Answer) return messageLeft;
  part.part = GiveUpPart::Greeting;
  const bool greetingLeft = takenOut();
  part.part = GiveUpPart::Refusal;
  unsigned refusalsLeft = 0;
  while (takenOut()) ++refusalsLeft;
  return messageLeft && greetingLeft && refusalsLeft == refused;
}

}  // namespace qoplat::x11
