// Exercised by tests/platform/x11_korean_input_test.cpp.
#include "platform/x11/x11_answer_bound.h"

#include <pthread.h>
#include <signal.h>
#include <time.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace qoplat::x11 {
namespace {

// The protocol's message type, and the property the give-up message names:
// one nothing ever writes, so the read Xlib makes of it finds no data.
constexpr char kProtocolAtom[] = "_XIM_PROTOCOL";
constexpr char kUnansweredAtom[] = "_QO_XIM_UNANSWERED";

// The call under way (one at a time: calls are made by the thread that
// reads the display) and the thread that watches its time. Times are of
// the monotonic clock.
struct AnswerWatch {
  pthread_mutex_t mutex = PTHREAD_MUTEX_INITIALIZER;
  pthread_cond_t changed;
  uint64_t calls = 0;
  uint64_t armed = 0;  // the call being watched, 0 for none
  timespec deadline{};
  std::string display;
  uint32_t postbox = 0;
  uint64_t sending = 0;  // the call a give-up message is going out for
  uint64_t sent = 0;     // the call whose give-up message the server has queued
};

bool reached(const timespec& deadline) {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return now.tv_sec > deadline.tv_sec || (now.tv_sec == deadline.tv_sec && now.tv_nsec >= deadline.tv_nsec);
}

uint32_t internedAtom(xcb_connection_t* connection, const char* name) {
  xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
      connection, xcb_intern_atom(connection, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr);
  uint32_t atom = reply ? reply->atom : 0;
  std::free(reply);
  return atom;
}

// The give-up message, in a format-32 client message of the protocol: the
// length of the data and the property of our window that would hold it.
// Answered by the server once the message is queued for our connection.
void sendGiveUp(const std::string& display, uint32_t postbox) {
  xcb_connection_t* connection = xcb_connect(display.c_str(), nullptr);
  if (!xcb_connection_has_error(connection)) {
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = postbox;
    message.type = internedAtom(connection, kProtocolAtom);
    message.data.data32[0] = 4;
    message.data.data32[1] = internedAtom(connection, kUnansweredAtom);
    xcb_send_event(connection, 0, postbox, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&message));
    std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
  }
  xcb_disconnect(connection);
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
    const std::string display = watch->display;
    const uint32_t postbox = watch->postbox;
    watch->sending = call;
    pthread_mutex_unlock(&watch->mutex);
    sendGiveUp(display, postbox);
    pthread_mutex_lock(&watch->mutex);
    watch->sent = call;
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

AnswerBound::AnswerBound(Display* display, ::Window postbox, int milliseconds)
    : display_(display), postbox_(postbox) {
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
  w.display = DisplayString(display_);
  w.postbox = static_cast<uint32_t>(postbox_);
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
  pthread_mutex_unlock(&w.mutex);
  if (!sending) return;
  // The message went out: the call either took it (and gave up) or ended
  // with its answer first, and then the message is still to come.
  XSync(display_, False);
  XEvent message;
  struct Match {
    ::Window postbox;
    Atom unanswered;
  } match{postbox_, XInternAtom(display_, kUnansweredAtom, False)};
  const bool left = XCheckIfEvent(
      display_, &message,
      [](Display*, XEvent* event, XPointer data) -> Bool {
        auto* m = reinterpret_cast<Match*>(data);
        return event->type == ClientMessage && event->xclient.window == m->postbox &&
               static_cast<Atom>(event->xclient.data.l[1]) == m->unanswered;
      },
      reinterpret_cast<XPointer>(&match));
  gaveUp_ = !left;
}

}  // namespace qoplat::x11
