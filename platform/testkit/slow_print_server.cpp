// Exercised by tests/platform/printing_test.cpp.
#include "platform/testkit/slow_print_server.h"

#include <arpa/inet.h>
#include <cups/cups.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <time.h>
#include <unistd.h>

#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

namespace qoplat::testkit {
namespace {

sockaddr_in loopback(int port) {
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  a.sin_port = htons(static_cast<uint16_t>(port));
  return a;
}

// A socket may accept only part of the bytes, so this goes on from where the last write stopped.
bool writeAll(int to, const char* bytes, size_t size) {
  for (size_t sent = 0; sent < size;) {
    const ssize_t n = write(to, bytes + sent, size - sent);
    if (n <= 0) return false;
    sent += static_cast<size_t>(n);
  }
  return true;
}

// Passes what one side has sent to the other, and what follows the end of
// a header `pause` milliseconds later; false once either side is closed.
bool pass(int from, int to, int pause) {
  char buffer[8192];
  const ssize_t got = read(from, buffer, sizeof buffer);
  if (got <= 0) return false;
  const std::string_view sent(buffer, static_cast<size_t>(got));
  // Without a pause the search is skipped and the bytes go on in one piece.
  const size_t headerEnd = pause > 0 ? sent.find("\r\n\r\n") : std::string_view::npos;
  if (headerEnd == std::string_view::npos) return writeAll(to, buffer, sent.size());
  // The four bytes of the blank line belong to the header and leave before the pause.
  if (!writeAll(to, buffer, headerEnd + 4)) return false;
  // 1500 ms splits into 1 second and 500000000 nanoseconds.
  timespec wait{pause / 1000, (pause % 1000) * 1000000L};
  nanosleep(&wait, nullptr);
  return writeAll(to, buffer + headerEnd + 4, sent.size() - headerEnd - 4);
}

}  // namespace

SlowPrintServer::SlowPrintServer(const std::string& server, int pauseMilliseconds)
    : serverPort_(std::stoi(server.substr(server.rfind(':') + 1))), pauseMilliseconds_(pauseMilliseconds) {
  listening_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  // Port 0 lets the system choose a free one; getsockname then writes the chosen port back into
  // `a`.
  sockaddr_in a = loopback(0);
  socklen_t length = sizeof a;
  if (listening_ < 0 || bind(listening_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
      listen(listening_, 16) != 0 || getsockname(listening_, reinterpret_cast<sockaddr*>(&a), &length) != 0 ||
      pipe2(stop_, O_CLOEXEC) != 0) {
    if (listening_ >= 0) close(listening_);
    // Marks the relay as never started, so the destructor has nothing to undo. The pipe is made
    // last, hence no failure here leaves one open.
    listening_ = -1;
    return;
  }
  // Read before the next line changes what CUPS reports, so that the destructor can restore it.
  before_ = std::string(cupsServer()) + ":" + std::to_string(ippPort());
  cupsSetServer(("127.0.0.1:" + std::to_string(ntohs(a.sin_port))).c_str());
  // Started last, since the thread reads the socket, the pipe and the port set up above.
  thread_ = std::thread([this] { relay(); });
}

SlowPrintServer::~SlowPrintServer() {
  if (listening_ < 0) return;
  cupsSetServer(before_.c_str());
  const char stop = 1;
  // The byte wakes the thread from its endless poll. It is joined before the descriptors it uses
  // are closed.
  if (write(stop_[1], &stop, 1) == 1) thread_.join();
  else thread_.detach();
  close(listening_);
  close(stop_[0]);
  close(stop_[1]);
}

void SlowPrintServer::relay() {
  // Pairs of a client's connection and the server's.
  std::vector<std::pair<int, int>> pairs;
  for (;;) {
    // Rebuilt every round: entry 0 is the stop pipe, 1 the listening socket, and pair i takes
    // entries 2 + 2i and 3 + 2i.
    std::vector<pollfd> watched{{stop_[0], POLLIN, 0}, {listening_, POLLIN, 0}};
    for (const auto& [client, server] : pairs) {
      watched.push_back({client, POLLIN, 0});
      watched.push_back({server, POLLIN, 0});
    }
    if (poll(watched.data(), watched.size(), -1) < 0) continue;
    if (watched[0].revents) break;
    for (size_t i = 0; i < pairs.size(); ++i) {
      auto& [client, server] = pairs[i];
      const bool fromClient = watched[2 + 2 * i].revents != 0, fromServer = watched[3 + 2 * i].revents != 0;
      // Only the server's answers are delayed. The pause runs on this one thread, so every other
      // connection waits as well.
      if ((fromClient && !pass(client, server, 0)) || (fromServer && !pass(server, client, pauseMilliseconds_))) {
        close(client);
        close(server);
        // Only marked here: erasing at once would shift the later pairs away from their poll
        // entries.
        client = server = -1;
      }
    }
    std::erase_if(pairs, [](const std::pair<int, int>& p) { return p.first < 0; });
    // New pairs are added after the loop above, because they have no entry in this round's list.
    if (!watched[1].revents) continue;
    const int client = accept4(listening_, nullptr, nullptr, SOCK_CLOEXEC);
    if (client < 0) continue;
    const int server = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in at = loopback(serverPort_);
    // With the real server unreachable, the client sees its connection closed and the relay
    // carries on.
    if (server < 0 || connect(server, reinterpret_cast<sockaddr*>(&at), sizeof at) != 0) {
      close(client);
      if (server >= 0) close(server);
      continue;
    }
    pairs.emplace_back(client, server);
  }
  // Connections still open at the stop belong to this thread, which closes both ends.
  for (const auto& [client, server] : pairs) {
    close(client);
    close(server);
  }
}

}  // namespace qoplat::testkit
