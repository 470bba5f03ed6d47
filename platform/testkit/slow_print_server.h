// A print server slow to answer, as one on a loaded machine: a relay in
// front of a print server that passes questions through and holds back the
// rest of every answer for a while after its header. Printing is pointed
// at the relay while it lasts.
#pragma once

#include <string>
#include <thread>

namespace qoplat::testkit {

class SlowPrintServer {
 public:
  // `server` is "127.0.0.1:<port>" (PrintServer::address()).
  SlowPrintServer(const std::string& server, int pauseMilliseconds);
  ~SlowPrintServer();
  SlowPrintServer(const SlowPrintServer&) = delete;
  SlowPrintServer& operator=(const SlowPrintServer&) = delete;
  bool running() const { return listening_ >= 0; }

 private:
  void relay();
  int serverPort_;
  int pauseMilliseconds_;
  int listening_ = -1;
  int stop_[2] = {-1, -1};
  std::string before_;
  std::thread thread_;
};

}  // namespace qoplat::testkit
