// A private print server for tests: a CUPS scheduler of its own, with its
// configuration, spool and logs in a temporary folder, listening on a free
// loopback port, and the printing of this process pointed at it. Queues it
// adds write each job into a file. Stopped (and the process's printing
// pointed back at the usual server) when it goes.
#pragma once

#include <sys/types.h>

#include <string>

#include "platform/testkit/ends_with_test.h"

namespace qoplat::testkit {

class PrintServer {
 public:
  PrintServer();
  ~PrintServer();
  PrintServer(const PrintServer&) = delete;
  PrintServer& operator=(const PrintServer&) = delete;

  // False when the scheduler is not installed (a test then skips).
  static bool installed();
  bool running() const { return pid_ > 0; }
  // "127.0.0.1:<port>".
  const std::string& address() const { return address_; }

  // A queue that writes every job into the file (host path, UTF-8);
  // `makeDefault` makes it the server's default printer. False when the
  // server refused it.
  bool addFileQueue(const std::string& name, const std::string& outputFile, bool makeDefault);
  // Deletes a queue, as an administrator taking a printer away does.
  bool removeQueue(const std::string& name);
  // Stops the scheduler, as a print server goes down; `start` brings it
  // back at the same address with the queues it had, as the system
  // restarts it, and is false when it does not listen again.
  void stop();
  bool start();
  // Waits (up to the time given) until the server has no job left to
  // finish; false when one is still pending then.
  bool waitForJobs(int milliseconds = 10000);

 private:
  // Runs the scheduler on its configuration and waits until it listens on
  // the port, which `held` keeps for it until then (and is closed).
  bool startScheduler(int port, int held);
  pid_t pid_ = -1;
  std::string folder_;
  FolderEndsWithTest leftovers_;
  std::string address_;
  std::string savedDestination_[2];
  bool hadDestination_[2] = {false, false};
};

// Printing pointed at a print server that cannot serve: nothing listens at
// its address (`Silent` false), or it takes connections and never answers.
// Pointed back at the usual server when it goes.
class DeadPrintServer {
 public:
  explicit DeadPrintServer(bool silent);
  ~DeadPrintServer();
  DeadPrintServer(const DeadPrintServer&) = delete;
  DeadPrintServer& operator=(const DeadPrintServer&) = delete;

 private:
  int socket_ = -1;
};

}  // namespace qoplat::testkit
