// A private database server for tests: a PostgreSQL cluster of its own in a
// temporary folder, listening only on a Unix socket in that folder (no TCP),
// with a user that logs in by password; and this process's ODBC driver
// manager pointed at a private driver list and data source list
// (ODBCSYSINI, ODBCINI) naming that server and an SQLite file beside it.
// Stopped, and the environment put back, when it goes.
#pragma once

#include <sys/types.h>

#include <string>

#include "platform/testkit/ends_with_test.h"

namespace qoplat::testkit {

class DatabaseServer {
 public:
  // The data sources of the private list.
  static constexpr char kPostgresSource[] = "qo_pg";
  static constexpr char kSqliteSource[] = "qo_lite";
  // The login of the PostgreSQL source.
  static constexpr char kUser[] = "qo";
  static constexpr char kPassword[] = "qo-secret-7";

  DatabaseServer();
  ~DatabaseServer();
  // The server of this test process, started on first use and stopped at
  // its exit. The driver manager keeps what it read of the data source
  // list, so one process uses one server.
  static DatabaseServer& shared();
  DatabaseServer(const DatabaseServer&) = delete;
  DatabaseServer& operator=(const DatabaseServer&) = delete;

  // False when the server or the drivers are not installed (a test then
  // skips).
  static bool installed();
  bool running() const { return running_; }
  const std::string& folder() const { return folder_; }

  // Stops the server at once, as a crash or a pulled cable does (open
  // connections break); starts it again on the same data.
  void stop();
  bool start();

  // Runs SQL on the server as its owner through the command-line client;
  // true when every statement succeeded. The output goes to `output` when
  // given (rows unaligned, fields separated by '|').
  bool run(const std::string& sql, std::string* output = nullptr) const;

 private:
  bool runAsOwner(const char* const* argv, std::string* output) const;
  // Runs the program as the server's owner or as this process's user.
  bool runProgram(const char* const* argv, std::string* output, bool asOwner) const;
  // Copies a cluster folder whole; false when `from` is not there or the
  // copy fails.
  bool copyCluster(const std::string& from, const std::string& to) const;

  std::string folder_;
  FolderEndsWithTest leftovers_;
  pid_t creator_ = 0;
  bool running_ = false;
  uid_t ownerUid_ = 0;
  gid_t ownerGid_ = 0;
  std::string savedSysIni_, savedIni_;
  bool hadSysIni_ = false, hadIni_ = false;
};

}  // namespace qoplat::testkit
