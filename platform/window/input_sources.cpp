// Exercised by tests/platform/x11_input_sources_test.cpp.
#include "platform/window/input_sources.h"

#include <poll.h>

#include <cerrno>
#include <vector>

#include "platform/window/backend.h"
#include "platform/window/message_queue.h"

namespace qoplat {

namespace {

// Keeps a list of descriptors with a handler each and serves them while the window thread waits,
// alone, with the display or beside a caller's own descriptors. A wait builds a fresh poll list
// with pollList, polls it and gives it to serveReady, which calls the handlers. That list is a
// snapshot, so handlers may add or remove sources while it is being served.
struct InputSource {
  int fd;
  InputSourceHandler handler;
  void* context;
  short events;
};

std::vector<InputSource>& inputSources() {
  static std::vector<InputSource> sources;
  return sources;
}

const InputSource* sourceOf(int fd) {
  for (const InputSource& s : inputSources()) {
    if (s.fd == fd) return &s;
  }
  return nullptr;
}

// The sources to wait on now, after the caller's own descriptors (none
// while a posted message waits: it is taken first).
std::vector<pollfd> pollList(const pollfd* own, int ownCount) {
  std::vector<pollfd> fds(own, own + ownCount);
  if (win::postedMessagesWaiting()) return fds;
  for (const InputSource& s : inputSources()) {
    bool theCallers = false;
    // A source the caller polls itself is left out, so its handler does not take the input first.
    for (int i = 0; i < ownCount; ++i) theCallers |= own[i].fd == s.fd;
    if (!theCallers) fds.push_back(pollfd{s.fd, s.events, 0});
  }
  return fds;
}

// Calls the handlers of the sources polled ready (from `first` on); true
// when any was.
bool serveReady(const std::vector<pollfd>& fds, size_t first) {
  bool served = false;
  for (size_t i = first; i < fds.size(); ++i) {
    const pollfd& p = fds[i];
    if (!p.revents) continue;
    // Handlers before this one may have closed or replaced the source.
    const InputSource* source = sourceOf(p.fd);
    if (!source) continue;
    // Copied because the handler may add or remove sources, which moves or erases the entry in the
    // list.
    InputSource copy = *source;
    copy.handler(copy.fd, copy.context);
    served = true;
  }
  return served;
}

int pollRestarting(std::vector<pollfd>& fds, int timeoutMs) {
  int ready;
  // A signal is not a result; the wait starts again with the same timeout.
  while ((ready = poll(fds.data(), fds.size(), timeoutMs)) < 0 && errno == EINTR) {
  }
  return ready;
}

}  // namespace

void addInputSource(int fd, InputSourceHandler handler, void* context, short events) {
  // Keeps one entry per descriptor: adding it again replaces its handler, context and events.
  removeInputSource(fd);
  inputSources().push_back(InputSource{fd, handler, context, events});
}

void removeInputSource(int fd) {
  std::vector<InputSource>& sources = inputSources();
  for (auto it = sources.begin(); it != sources.end(); ++it) {
    if (it->fd == fd) {
      sources.erase(it);
      return;
    }
  }
}

bool hasInputSources() { return !inputSources().empty(); }

bool serveInputSources() {
  std::vector<pollfd> fds = pollList(nullptr, 0);
  // A timeout of 0 only looks and does not block; a failed poll counts as nothing ready.
  if (fds.empty() || pollRestarting(fds, 0) <= 0) return false;
  return serveReady(fds, 0);
}

bool waitForDisplayOrSources(DWORD milliseconds) {
  std::vector<pollfd> fds = pollList(nullptr, 0);
  bool display = displayBackend().waitForInputOr(milliseconds, fds.data(), static_cast<int>(fds.size()));
  // Served before the results are joined, as a short-circuited || would skip the sources whenever
  // the display had input.
  bool served = serveReady(fds, 0);
  return display || served;
}

int waitServingInputSources(pollfd* own, int ownCount, int timeoutMs) {
  std::vector<pollfd> fds = pollList(own, ownCount);
  int ready = fds.empty() ? 0 : pollRestarting(fds, timeoutMs);
  // The caller's descriptors stand first in the list, so the indexes match. After a timeout or
  // failure their revents are cleared.
  for (int i = 0; i < ownCount; ++i) own[i].revents = ready > 0 ? fds[static_cast<size_t>(i)].revents : 0;
  if (ready > 0) serveReady(fds, static_cast<size_t>(ownCount));
  int ownReady = 0;
  for (int i = 0; i < ownCount; ++i) ownReady += own[i].revents != 0;
  return ownReady;
}

}  // namespace qoplat
