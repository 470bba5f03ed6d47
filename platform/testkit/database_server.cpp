#include "platform/testkit/database_server.h"

#include <errno.h>
#include <fcntl.h>
#include <glob.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

#include "platform/testkit/ends_with_test.h"
#include "platform/testkit/temp_folder.h"

namespace qoplat::testkit {
namespace {

constexpr char kOdbcDriverFolder[] = "/usr/lib/x86_64-linux-gnu/odbc/";
// The ANSI drivers: the run time's texts are CP949 bytes, which PostgreSQL
// takes as its "UHC" client encoding and SQLite stores as they are.
constexpr char kPostgresDriver[] = "psqlodbca.so";
constexpr char kSqliteDriver[] = "libsqlite3odbc.so";

// The newest PostgreSQL server's program folder ("" when none).
std::string serverPrograms() {
  glob_t found{};
  std::string folder;
  if (glob("/usr/lib/postgresql/*/bin/initdb", 0, nullptr, &found) == 0 && found.gl_pathc > 0) {
    std::string last = found.gl_pathv[found.gl_pathc - 1];
    folder = last.substr(0, last.size() - std::string("initdb").size());
  }
  globfree(&found);
  return folder;
}

// The server runs on apart from its starter (its control program hands it
// to the system): a test program that goes without stopping it has it
// stopped at once, as stop() does, before its folder goes (ended, it may
// stay a zombie a while before the system takes it).
constexpr char kStopServer[] =
    "pid=\n"
    "{ read -r pid < \"$1/data/postmaster.pid\"; } 2>/dev/null\n"
    "if [ -n \"$pid\" ] && [ \"$(cat /proc/$pid/comm 2>/dev/null)\" = postgres ]; then\n"
    "  kill -QUIT \"$pid\"\n"
    "  waited=0\n"
    "  while { read -r _ _ state _ < /proc/$pid/stat; } 2>/dev/null && [ \"$state\" != Z ] && [ $waited -lt 100 ]; do\n"
    "    sleep 0.1\n"
    "    waited=$((waited + 1))\n"
    "  done\n"
    "fi\n";

void writeText(const std::string& path, const std::string& text) { std::ofstream(path) << text; }

// Where a cluster made by initdb is kept for the other test processes of
// the run (a copy of it takes a tenth of initdb's time): one for each
// server version and owner.
std::string keptClusterFolder(const std::string& programs, uid_t owner) {
  // "/usr/lib/postgresql/<version>/bin/": the version's folder names it.
  std::string version = std::filesystem::path(programs).parent_path().parent_path().filename().string();
  return runKeptPath("qo-db-cluster-" + version + "-" + std::to_string(owner));
}

void keepVariable(const char* name, std::string& saved, bool& had) {
  const char* value = getenv(name);
  had = value != nullptr;
  if (value) saved = value;
}

void restoreVariable(const char* name, const std::string& saved, bool had) {
  if (had)
    setenv(name, saved.c_str(), 1);
  else
    unsetenv(name);
}

}  // namespace

bool DatabaseServer::installed() {
  std::string programs = serverPrograms();
  return !programs.empty() && access((programs + "pg_ctl").c_str(), X_OK) == 0 &&
         access((programs + "psql").c_str(), X_OK) == 0 &&
         access((std::string(kOdbcDriverFolder) + kPostgresDriver).c_str(), R_OK) == 0 &&
         access((std::string(kOdbcDriverFolder) + kSqliteDriver).c_str(), R_OK) == 0;
}

DatabaseServer& DatabaseServer::shared() {
  static DatabaseServer server;
  return server;
}

DatabaseServer::DatabaseServer() : creator_(getpid()) {
  if (!installed()) return;
  char pattern[] = "/tmp/qo-db-XXXXXX";
  if (!mkdtemp(pattern)) return;
  folder_ = pattern;
  leftovers_.watch(folder_, kStopServer);
  // The server refuses to run as root: it then runs as the system's
  // database user, which owns the folder.
  ownerUid_ = geteuid();
  ownerGid_ = getegid();
  if (ownerUid_ == 0) {
    const passwd* owner = getpwnam("postgres");
    if (!owner) owner = getpwnam("nobody");
    if (owner) {
      ownerUid_ = owner->pw_uid;
      ownerGid_ = owner->pw_gid;
    }
  }
  writeText(folder_ + "/password", std::string(kPassword) + "\n");
  if (chown(folder_.c_str(), ownerUid_, ownerGid_) != 0 ||
      chown((folder_ + "/password").c_str(), ownerUid_, ownerGid_) != 0)
    return;

  std::string programs = serverPrograms();
  std::string data = folder_ + "/data", kept = keptClusterFolder(programs, ownerUid_);
  if (!copyCluster(kept, data)) {
    std::error_code ignored;
    std::filesystem::remove_all(data, ignored);
    std::string initdb = programs + "initdb", pwfile = "--pwfile=" + folder_ + "/password";
    const char* const init[] = {initdb.c_str(), "-D",   data.c_str(), "-U", kUser, "-A", "scram-sha-256",
                                pwfile.c_str(), "-E",   "UTF8",       "--no-locale", "--no-sync", nullptr};
    if (!runAsOwner(init, nullptr)) return;
    keepForRun(kept, [&](const std::string& to) { return copyCluster(data, to); });
  }
  std::filesystem::remove(folder_ + "/password");

  std::string odbcinst = std::string("[QoPostgreSQL]\nDriver=") + kOdbcDriverFolder + kPostgresDriver +
                         "\n\n[QoSQLite]\nDriver=" + kOdbcDriverFolder + kSqliteDriver + "\n";
  std::string odbc = std::string("[") + kPostgresSource + "]\nDriver=QoPostgreSQL\nServername=" + folder_ +
                     "\nPort=5432\nDatabase=postgres\nConnSettings=SET client_encoding TO 'UHC'\n\n[" +
                     kSqliteSource + "]\nDriver=QoSQLite\nDatabase=" + folder_ + "/lite.db\n";
  writeText(folder_ + "/odbcinst.ini", odbcinst);
  writeText(folder_ + "/odbc.ini", odbc);
  keepVariable("ODBCSYSINI", savedSysIni_, hadSysIni_);
  keepVariable("ODBCINI", savedIni_, hadIni_);
  setenv("ODBCSYSINI", folder_.c_str(), 1);
  setenv("ODBCINI", (folder_ + "/odbc.ini").c_str(), 1);
  start();
}

DatabaseServer::~DatabaseServer() {
  // A forked test child leaving leaves its parent's server alone.
  if (folder_.empty() || getpid() != creator_) return;
  stop();
  restoreVariable("ODBCSYSINI", savedSysIni_, hadSysIni_);
  restoreVariable("ODBCINI", savedIni_, hadIni_);
  std::error_code ignored;
  std::filesystem::remove_all(folder_, ignored);
}

bool DatabaseServer::start() {
  if (running_ || folder_.empty()) return running_;
  std::string pgctl = serverPrograms() + "pg_ctl", data = folder_ + "/data", log = folder_ + "/server.log";
  // Only the socket in the private folder; no fsync: a test's data need not
  // outlive the machine.
  std::string options = "-k " + folder_ + " -c listen_addresses='' -F";
  const char* const argv[] = {pgctl.c_str(), "-D", data.c_str(), "-l", log.c_str(), "-w", "-t", "60",
                              "-o",          options.c_str(),   "start", nullptr};
  running_ = runAsOwner(argv, nullptr);
  return running_;
}

void DatabaseServer::stop() {
  if (!running_) return;
  std::string pgctl = serverPrograms() + "pg_ctl", data = folder_ + "/data";
  const char* const argv[] = {pgctl.c_str(), "-D", data.c_str(), "-m", "immediate", "-w", "stop", nullptr};
  runAsOwner(argv, nullptr);
  running_ = false;
}

bool DatabaseServer::run(const std::string& sql, std::string* output) const {
  if (!running_) return false;
  std::string psql = serverPrograms() + "psql";
  const char* const argv[] = {psql.c_str(), "-h", folder_.c_str(), "-U", kUser, "-d", "postgres", "-X", "-q", "-A",
                              "-t",         "-F", "|",             "-v", "ON_ERROR_STOP=1", "-c", sql.c_str(), nullptr};
  return runAsOwner(argv, output);
}

bool DatabaseServer::copyCluster(const std::string& from, const std::string& to) const {
  std::error_code missing;
  if (from.empty() || !std::filesystem::is_directory(from, missing)) return false;
  // As this process's user, which may read the kept copy, with the files'
  // owner, modes and times.
  const char* const argv[] = {"/bin/cp", "-a", from.c_str(), to.c_str(), nullptr};
  return runProgram(argv, nullptr, false);
}

bool DatabaseServer::runAsOwner(const char* const* argv, std::string* output) const {
  return runProgram(argv, output, true);
}

bool DatabaseServer::runProgram(const char* const* argv, std::string* output, bool asOwner) const {
  int out[2];
  if (pipe(out) != 0) return false;
  pid_t pid = fork();
  if (pid < 0) {
    close(out[0]);
    close(out[1]);
    return false;
  }
  if (pid == 0) {
    if (asOwner && geteuid() == 0 && ownerUid_ != 0 && (setgid(ownerGid_) != 0 || setuid(ownerUid_) != 0))
      _exit(127);
    setenv("PGPASSWORD", kPassword, 1);
    setenv("PGCLIENTENCODING", "UHC", 1);
    int nothing = open("/dev/null", O_RDWR);
    dup2(nothing, 0);
    dup2(output ? out[1] : nothing, 1);
    // The log is the owner's: a file this process's user made there would
    // be closed to the owner's programs.
    std::string errors = folder_ + "/commands.log";
    int log = asOwner ? open(errors.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600) : -1;
    dup2(log >= 0 ? log : nothing, 2);
    // The server started here must not keep the test's pipes open.
    for (int fd = 3; fd < 1024; ++fd) close(fd);
    if (chdir(folder_.c_str()) != 0) _exit(127);
    execv(argv[0], const_cast<char* const*>(argv));
    _exit(127);
  }
  close(out[1]);
  std::string text;
  char buffer[4096];
  ssize_t got;
  while ((got = read(out[0], buffer, sizeof buffer)) > 0) text.append(buffer, static_cast<size_t>(got));
  close(out[0]);
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  if (output) *output = text;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace qoplat::testkit
