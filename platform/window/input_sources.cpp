#include "platform/window/input_sources.h"

#include <poll.h>

#include <cerrno>
#include <vector>

namespace qoplat {

namespace {

struct InputSource {
  int fd;
  InputSourceHandler handler;
  void* context;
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

}  // namespace

void addInputSource(int fd, InputSourceHandler handler, void* context) {
  removeInputSource(fd);
  inputSources().push_back(InputSource{fd, handler, context});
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

namespace {

// Polls the caller's descriptors (first) and the sources together, then
// serves the sources that are readable; true when any source was.
bool pollAndServe(pollfd* own, int ownCount, int timeoutMs) {
  std::vector<pollfd> fds(own, own + ownCount);
  for (const InputSource& s : inputSources()) {
    bool theCallers = false;
    for (int i = 0; i < ownCount; ++i) theCallers |= own[i].fd == s.fd;
    if (!theCallers) fds.push_back(pollfd{s.fd, POLLIN, 0});
  }
  if (fds.empty()) return false;
  int ready;
  while ((ready = poll(fds.data(), fds.size(), timeoutMs)) < 0 && errno == EINTR) {
  }
  for (int i = 0; i < ownCount; ++i) own[i].revents = ready > 0 ? fds[static_cast<size_t>(i)].revents : 0;
  if (ready <= 0) return false;
  bool served = false;
  for (size_t i = static_cast<size_t>(ownCount); i < fds.size(); ++i) {
    const pollfd& p = fds[i];
    if (!p.revents) continue;
    // Handlers before this one may have closed or replaced the source.
    const InputSource* source = sourceOf(p.fd);
    if (!source) continue;
    InputSource copy = *source;
    copy.handler(copy.fd, copy.context);
    served = true;
  }
  return served;
}

}  // namespace

bool serveInputSources(int timeoutMs) {
  if (inputSources().empty()) return false;
  return pollAndServe(nullptr, 0, timeoutMs);
}

int waitServingInputSources(pollfd* own, int ownCount, int timeoutMs) {
  pollAndServe(own, ownCount, timeoutMs);
  int ready = 0;
  for (int i = 0; i < ownCount; ++i) ready += own[i].revents != 0;
  return ready;
}

}  // namespace qoplat
