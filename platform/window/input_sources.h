// Sockets and pipes whose input the message loop serves besides the
// display's: while the window thread waits for messages, a source that
// becomes readable (or writable, when it waits for room) has its handler
// called there, on the window thread.
//
// What arrives on a source comes after every message this thread posted
// before it: while a posted message waits in the queue no source is
// served, as if the sources' input were posted messages of one queue. A
// command another program hands over and that this program posts to
// itself is therefore taken before that program's next transaction.
#pragma once

#include <poll.h>

#include "platform/wintypes.h"

namespace qoplat {

using InputSourceHandler = void (*)(int fd, void* context);

// `events` are poll's: POLLIN for input, POLLOUT for room to write (a
// hang-up or an error calls the handler either way).
void addInputSource(int fd, InputSourceHandler handler, void* context, short events = POLLIN);
void removeInputSource(int fd);
bool hasInputSources();

// Serves the sources that are readable now; true when any was.
bool serveInputSources();

// The message loop's one wait: for the display's input and the sources
// together, at most `milliseconds` (INFINITE: without end). Serves the
// sources that became readable; true when the display had input or any
// source was served.
bool waitForDisplayOrSources(DWORD milliseconds);

// Waits at most `timeoutMs` for one of the caller's own descriptors while
// the sources go on being served (a source named among them is left to the
// caller); fills their revents and answers how many are ready.
int waitServingInputSources(pollfd* own, int ownCount, int timeoutMs);

}  // namespace qoplat
