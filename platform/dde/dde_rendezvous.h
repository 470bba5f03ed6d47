// Where the programs of one user meet: a folder only that user can enter
// ($XDG_RUNTIME_DIR/qo-dde, or /tmp/qo-dde-<uid> without a runtime
// folder), holding one listening socket per serving instance. A folder
// that is not the user's own, or that others may enter, is never used; a
// partner whose socket credentials name another user is never talked to.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace qoplat::dde {

// The meeting folder, made (mode 0700) when missing; empty when it is
// missing and cannot be made, or is not safe to use.
std::string meetingFolder();

// A listening socket for this process's instance, non-blocking and
// close-on-exec, named "<process>-<instance>"; -1 on failure. `path`
// receives the socket's file name. The sockets that processes which ended
// left behind are taken away first.
int listenInMeetingFolder(unsigned instance, std::string* path);

// The listening sockets of the folder, other than `except`.
std::vector<std::string> meetingSockets(const std::string& except);

// A non-blocking connection to the socket at `path`; -1 on failure.
int connectTo(const std::string& path);

// Whether the process at the other end of a connected socket runs as the
// user this process trusts (its own effective user).
bool peerTrusted(int fd);

// The user a partner must be. Tests name another user to see a partner of
// a different user refused.
uid_t trustedUser();
void setTrustedUser(uid_t user);
void resetTrustedUser();

// Writes all of `bytes`, waiting for room at most until the deadline
// (steady clock, milliseconds); false when the partner is gone or full.
bool sendAll(int fd, const std::string& bytes, long long deadlineMs);

long long steadyMs();

}  // namespace qoplat::dde
