// A time bound on a call that waits for the input method server's answer.
// Xlib waits for that answer with none: a server that is stopped, too busy
// or gone would hold the program (and every window of it) for good. While
// a bounded call is under way a thread waits beside it; when the time is
// up it hands our window a message of the input method's protocol that
// names no data, over a connection of its own. Xlib's wait takes it as
// the answer, finds nothing to read, and the call returns as failed.
// Opening the input method waits in more ways than for a message of the
// protocol (for the server's description, for its transport's greeting):
// a bound on an opening ends each of those waits too.
#pragma once

#include <X11/Xlib.h>

#include <cstdint>

namespace qoplat::x11 {

class AnswerBound {
 public:
  enum class Call { Answer, Opening };
  // Armed for one call on the display's connection; `postbox` is a window
  // of ours the give-up message may go to.
  AnswerBound(Display* display, ::Window postbox, int milliseconds, Call call = Call::Answer);
  // Disarms; a give-up message that went out while the call ended with
  // its answer is taken out of the queue.
  ~AnswerBound();
  AnswerBound(const AnswerBound&) = delete;
  AnswerBound& operator=(const AnswerBound&) = delete;
  // Whether the call ended because its time was up (asked after the call).
  bool gaveUp();

 private:
  void disarm();
  // Takes out of the queue what the give-up left there; answers whether
  // all of it was left (the call took none: it ended with its answer).
  bool allLeft(unsigned repliesSent);
  Display* display_;
  ::Window postbox_;
  Call kind_;
  uint64_t call_ = 0;
  bool settled_ = false;
  bool gaveUp_ = false;
};

}  // namespace qoplat::x11
