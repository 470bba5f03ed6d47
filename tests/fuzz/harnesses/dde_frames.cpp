// The bytes a partner of a conversation sends: cut into pieces as a socket
// might deliver them through the frame reader, then sent whole to a
// serving instance of this process, which answers what it understands and
// hangs up on what it does not.
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

#include "platform/dde/dde_frames.h"
#include "platform/dde/dde_rendezvous.h"
#include "platform/dde/ddeml.h"
#include "platform/window/input_sources.h"
#include "tests/fuzz/harnesses/harnesses.h"
#include "tests/fuzz/support/fuzz_support.h"

namespace {

DWORD gFuzzDdeServer = 0;

HDDEDATA fuzzDdeServe(UINT type, UINT, HCONV, HSZ, HSZ item, HDDEDATA, ULONG_PTR, ULONG_PTR) {
  switch (type) {
    case XTYP_CONNECT: return HDDEDATA(1);
    case XTYP_EXECUTE:
    case XTYP_POKE: return HDDEDATA(DDE_FACK);
    case XTYP_REQUEST: {
      static const char kReply[] = "1200";
      return DdeCreateDataHandle(gFuzzDdeServer, reinterpret_cast<const BYTE*>(kReply), sizeof kReply, 0, item,
                                 CF_TEXT, 0);
    }
  }
  return HDDEDATA();
}

// The serving instance, registered once in a meeting folder of this
// process's own.
std::string fuzzDdeSocket() {
  static std::string socketPath;
  if (!socketPath.empty()) return socketPath;
  std::string runtime = fuzz::folder() + "-runtime";
  mkdir(runtime.c_str(), 0700);
  setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
  DdeInitializeA(&gFuzzDdeServer, fuzzDdeServe, 0, 0);
  HSZ service = DdeCreateStringHandleA(gFuzzDdeServer, "FUZZ", CP_WINANSI);
  DdeNameService(gFuzzDdeServer, service, HSZ(), DNS_REGISTER);
  auto sockets = qoplat::dde::meetingSockets({});
  if (!sockets.empty()) socketPath = sockets[0];
  return socketPath;
}

void readAnswers(int fd) {
  char buffer[4096];
  while (recv(fd, buffer, sizeof buffer, MSG_DONTWAIT) > 0) {
  }
}

}  // namespace

int fuzzDdeFrames(const uint8_t* data, size_t size) {
  const char* bytes = reinterpret_cast<const char*>(data);
  qoplat::dde::FrameReader reader;
  size_t piece = size ? 1 + data[0] % 16 : 1;
  qoplat::dde::Frame frame;
  for (size_t at = 0; at < size; at += piece) {
    reader.feed(bytes + at, std::min(piece, size - at));
    while (reader.next(&frame) == qoplat::dde::FrameReader::Result::Ready) {
      qoplat::dde::encodeFrame(frame);
    }
  }

  std::string path = fuzzDdeSocket();
  int fd = path.empty() ? -1 : qoplat::dde::connectTo(path);
  if (fd < 0) return 0;
  size_t sent = 0;
  // The server reads while the input goes out; it may hang up on the way.
  for (int rounds = 0; sent < size && rounds < 10000; ++rounds) {
    ssize_t n = send(fd, bytes + sent, size - sent, MSG_NOSIGNAL | MSG_DONTWAIT);
    if (n > 0) sent += static_cast<size_t>(n);
    else if (n < 0 && errno != EAGAIN) break;
    qoplat::serveInputSources();
    readAnswers(fd);
  }
  shutdown(fd, SHUT_WR);
  for (int rounds = 0; rounds < 50 && qoplat::serveInputSources(); ++rounds) readAnswers(fd);
  close(fd);
  qoplat::serveInputSources();
  return 0;
}
