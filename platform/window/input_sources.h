// Sockets and pipes whose input the message loop serves besides the
// display's: while the window thread waits for messages, a source that
// becomes readable has its handler called there, on the window thread.
#pragma once

#include <poll.h>

namespace qoplat {

using InputSourceHandler = void (*)(int fd, void* context);

void addInputSource(int fd, InputSourceHandler handler, void* context);
void removeInputSource(int fd);
bool hasInputSources();

// Waits at most `timeoutMs` (-1: without end, 0: only looks) for a source
// to become readable and calls the handlers of those that are; true when
// any was. A handler may add and remove sources.
bool serveInputSources(int timeoutMs);

// Waits at most `timeoutMs` for one of the caller's own descriptors while
// the sources go on being served (a source named among them is left to the
// caller); fills their revents and answers how many are ready.
int waitServingInputSources(pollfd* own, int ownCount, int timeoutMs);

}  // namespace qoplat
