// Confinement of a child process that reads untrusted bytes with a library
// we cannot vouch for (one that overflows its buffers on damaged files):
// once its file is open, the child may only read the descriptors it holds,
// take and give back memory that is never executable, write to its answer
// descriptor and end. Any other system call ends it at once, so that a
// file crafted to take over the reader can neither open, write nor start
// anything.
#pragma once

namespace qoplat {

// Closes every descriptor of the calling process but the answer's and the
// standard three (pointed at /dev/null), moving the answer's to 3; the
// answer's new number.
int keepOnlyAnswerDescriptor(int answerFd);

// Installs the filter in the calling (single-threaded) process; false when
// the system offers no such filter (the process then goes on as it was).
bool confineToReadingAndAnswering(int answerFd);

}  // namespace qoplat
