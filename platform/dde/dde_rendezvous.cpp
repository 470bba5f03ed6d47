// Exercised by tests/platform/dde_conversation_test.cpp.
#include "platform/dde/dde_rendezvous.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>
#include <cstdlib>
#include <cstring>

namespace qoplat::dde {

namespace {

// A flag of its own is needed because 0 is a real user id and cannot mean "not set".
bool gTrustOverridden = false;
uid_t gTrusted = 0;

// A folder we may meet in: a real folder (no link), ours, closed to others.
bool folderSafe(const std::string& path) {
  struct stat st{};
  // lstat looks at the link itself, so a link fails the folder test even when it leads to a good
  // folder.
  if (lstat(path.c_str(), &st) != 0) return false;
  return S_ISDIR(st.st_mode) && st.st_uid == geteuid() && (st.st_mode & 077) == 0;
}

// Strictly smaller, to leave room for the closing zero that addressOf copies too.
bool fitsSocketPath(const std::string& path) { return path.size() < sizeof(sockaddr_un{}.sun_path); }

// The path must have passed fitsSocketPath: the copy has no bound of its own.
sockaddr_un addressOf(const std::string& path) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  return address;
}

// The process that made a socket named "<process>-<instance>"; 0 for a
// name of another form.
pid_t makerOf(const char* name) {
  char* end = nullptr;
  long pid = std::strtol(name, &end, 10);
  // "1234-2" gives 1234, while "1234", "1234-", "1234-2x" and "-5-1" all give 0.
  if (end == name || *end != '-' || pid <= 0) return 0;
  const char* instance = end + 1;
  std::strtoul(instance, &end, 10);
  return end != instance && *end == 0 ? static_cast<pid_t>(pid) : 0;
}

// Takes away the sockets of processes that ended without doing so (killed
// or crashed): partners would only be refused at them.
void sweepEndedSockets(const std::string& folder) {
  DIR* dir = opendir(folder.c_str());
  if (!dir) return;
  while (dirent* entry = readdir(dir)) {
    pid_t maker = makerOf(entry->d_name);
    // Signal 0 delivers nothing and only asks whether the process exists. Only ESRCH proves it
    // gone; EPERM, for one, means it runs under another user.
    if (maker == 0 || kill(maker, 0) == 0 || errno != ESRCH) continue;
    std::string path = folder + "/" + entry->d_name;
    struct stat st{};
    // The name alone is not enough to delete by: it must also be a socket, and one of this user.
    if (lstat(path.c_str(), &st) == 0 && S_ISSOCK(st.st_mode) && st.st_uid == geteuid()) unlink(path.c_str());
  }
  closedir(dir);
}

}  // namespace

std::string meetingFolder() {
  std::string folder;
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime && runtime[0] == '/') {
    folder = std::string(runtime) + "/qo-dde";
  } else {
    folder = "/tmp/qo-dde-" + std::to_string(geteuid());
  }
  // EEXIST is the usual case after the first run; what is there then has to pass folderSafe like a
  // new folder.
  if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return {};
  return folderSafe(folder) ? folder : std::string();
}

int listenInMeetingFolder(unsigned instance, std::string* path) {
  std::string folder = meetingFolder();
  if (folder.empty()) return -1;
  sweepEndedSockets(folder);
  std::string name = folder + "/" + std::to_string(getpid()) + "-" + std::to_string(instance);
  if (!fitsSocketPath(name)) return -1;
  int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  // The sweep leaves such a socket, since this process makes the number look alive, and bind would
  // fail on an existing name.
  unlink(name.c_str());  // a socket left by an earlier process of this number
  sockaddr_un address = addressOf(name);
  if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || listen(fd, 16) != 0) {
    close(fd);
    return -1;
  }
  *path = name;
  return fd;
}

// Sockets of other instances in this same process are included. A listed socket may be gone or no
// longer served by the time it is used, so connectTo can still fail on it.
std::vector<std::string> meetingSockets(const std::string& except) {
  std::vector<std::string> found;
  std::string folder = meetingFolder();
  if (folder.empty()) return found;
  DIR* dir = opendir(folder.c_str());
  if (!dir) return found;
  while (dirent* entry = readdir(dir)) {
    if (entry->d_name[0] == '.') continue;
    std::string path = folder + "/" + entry->d_name;
    struct stat st{};
    if (path == except || lstat(path.c_str(), &st) != 0 || !S_ISSOCK(st.st_mode) || st.st_uid != geteuid()) continue;
    found.push_back(path);
  }
  closedir(dir);
  return found;
}

int connectTo(const std::string& path) {
  if (!fitsSocketPath(path)) return -1;
  // Non-blocking, so that a full backlog makes connect fail instead of wait.
  int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  sockaddr_un address = addressOf(path);
  // A Unix socket connects at once or not at all (a full backlog is a
  // partner that does not serve: it is passed over).
  if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

// The kernel supplies these credentials, not the partner's own messages. When they cannot be read,
// the partner counts as untrusted.
bool peerTrusted(int fd) {
  ucred credentials{};
  socklen_t length = sizeof credentials;
  if (getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0 || length != sizeof credentials) return false;
  return credentials.uid == trustedUser();
}

uid_t trustedUser() { return gTrustOverridden ? gTrusted : geteuid(); }
void setTrustedUser(uid_t user) {
  gTrustOverridden = true;
  gTrusted = user;
}
void resetTrustedUser() { gTrustOverridden = false; }

// Expects a non-blocking descriptor, as send would otherwise wait past the deadline. Sending is
// tried before the clock is looked at, so bytes that fit still go out after the deadline. After
// false, part of a frame may have been written, and the stream cannot carry another frame.
bool sendAll(int fd, const std::string& bytes, long long deadlineMs) {
  size_t sent = 0;
  while (sent < bytes.size()) {
    ssize_t n = send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
    if (n > 0) {
      sent += static_cast<size_t>(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) return false;
    long long left = deadlineMs - steadyMs();
    if (left <= 0) return false;
    pollfd p{fd, POLLOUT, 0};
    // Room, a hang-up and a time-out all lead back to send, which tells them apart: it writes,
    // fails, or finds the socket full again with no time left.
    if (poll(&p, 1, static_cast<int>(left)) < 0 && errno != EINTR) return false;
  }
  return true;
}

// Setting the system's clock does not move this one, so deadlines hold. The values only mean
// something against each other: 2 s and 500000000 ns give 2500.
long long steadyMs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<long long>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

}  // namespace qoplat::dde
