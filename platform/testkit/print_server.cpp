// Exercised by tests/platform/printing_test.cpp.
// Exercised by tests/shell/print_functions_test.cpp.
#include "platform/testkit/print_server.h"

#include <arpa/inet.h>
#include <cups/cups.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/print/cups_printers.h"
#include "platform/testkit/ends_with_test.h"

namespace qoplat::testkit {
namespace {

constexpr char kCupsd[] = "/usr/sbin/cupsd";
constexpr char kCupsExec[] = "/usr/lib/cups/daemon/cups-exec";
// The environment's choices of a default printer, which would hide the server's.
const char* const kDestinationVariables[2] = {"LPDEST", "PRINTER"};

// The backend of the file queues: the address after "qofile:" names the file.
constexpr char kFileBackend[] =
    "#!/bin/sh\n"
    "[ $# -eq 0 ] && exit 0\n"
    "out=\"${DEVICE_URI#qofile:}\"\n"
    "if [ -n \"$6\" ]; then cat \"$6\" > \"$out\"; else cat > \"$out\"; fi\n";

void sleepMs(int ms) {
  timespec t{ms / 1000, (ms % 1000) * 1000000L};
  nanosleep(&t, nullptr);
}

// How long the scheduler may take to listen, as long as it runs.
constexpr int kSchedulerStartMilliseconds = 30000;

// A loopback port kept by a socket bound to it (a port of 0 asks for any
// free one): the system hands it to no other socket, neither another
// program's nor a connection's own end. `shared` lets a program that binds
// with SO_REUSEADDR, as the scheduler does, listen on it beside this
// socket: a port kept for the scheduler while it starts (a connection of
// another test's process made meanwhile took it, and the scheduler then
// ran without listening), closed by whoever started it once it listens.
// The socket, or -1.
int keepLoopbackPort(int* port, bool shared) {
  int s = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (s < 0) return -1;
  const int on = 1;
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  a.sin_port = htons(static_cast<uint16_t>(*port));
  socklen_t length = sizeof a;
  if ((shared && setsockopt(s, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on) != 0) ||
      bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
      getsockname(s, reinterpret_cast<sockaddr*>(&a), &length) != 0) {
    close(s);
    return -1;
  }
  *port = ntohs(a.sin_port);
  return s;
}

bool accepting(int port) {
  int s = socket(AF_INET, SOCK_STREAM, 0);
  if (s < 0) return false;
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  a.sin_port = htons(static_cast<uint16_t>(port));
  bool ok = connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
  close(s);
  return ok;
}

void writeFile(const std::string& path, const std::string& text, mode_t mode) {
  std::ofstream(path) << text;
  chmod(path.c_str(), mode);
}

}  // namespace

bool PrintServer::installed() { return access(kCupsd, X_OK) == 0 && access(kCupsExec, X_OK) == 0; }

PrintServer::PrintServer() {
  if (!installed()) return;
  char pattern[] = "/tmp/qo-cups-XXXXXX";
  if (!mkdtemp(pattern)) return;
  folder_ = pattern;
  leftovers_.watch(folder_);
  chmod(folder_.c_str(), 0755);
  int port = 0;
  const int held = keepLoopbackPort(&port, true);
  if (held < 0) return;
  for (const char* sub : {"/spool", "/cache", "/state", "/log", "/bin", "/bin/backend", "/bin/daemon"})
    mkdir((folder_ + sub).c_str(), 0755);
  // The scheduler runs its backends through cups-exec from its own binary folder.
  symlink(kCupsExec, (folder_ + "/bin/daemon/cups-exec").c_str());
  writeFile(folder_ + "/bin/backend/qofile", kFileBackend, 0700);
  writeFile(folder_ + "/cupsd.conf",
            "Listen 127.0.0.1:" + std::to_string(port) +
                "\nLogLevel warn\nWebInterface No\nBrowsing No\nDefaultAuthType None\n"
                "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                "<Policy default>\n  <Limit All>\n    Order deny,allow\n  </Limit>\n</Policy>\n",
            0644);
  writeFile(folder_ + "/cups-files.conf",
            "ServerRoot " + folder_ + "\nServerBin " + folder_ + "/bin\nRequestRoot " + folder_ + "/spool\nTempDir " +
                folder_ + "/spool\nCacheDir " + folder_ + "/cache\nStateDir " + folder_ + "/state\nErrorLog " +
                folder_ + "/log/error_log\nAccessLog " + folder_ + "/log/access_log\nPageLog " + folder_ +
                "/log/page_log\n",
            0644);
  if (!startScheduler(port, held)) return;
  address_ = "127.0.0.1:" + std::to_string(port);
  for (int i = 0; i < 2; ++i) {
    const char* value = std::getenv(kDestinationVariables[i]);
    hadDestination_[i] = value != nullptr;
    if (value) savedDestination_[i] = value;
    unsetenv(kDestinationVariables[i]);
  }
  cupsSetServer(address_.c_str());
}

bool PrintServer::startScheduler(int port, int held) {
  const pid_t test = getpid();
  pid_ = fork();
  if (pid_ == 0) {
    // Asked to end as the test does, the scheduler stops its jobs' programs.
    if (!endsWithTest(test, SIGTERM)) _exit(127);
    std::string conf = folder_ + "/cupsd.conf", files = folder_ + "/cups-files.conf";
    execl(kCupsd, kCupsd, "-f", "-c", conf.c_str(), "-s", files.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  for (int waited = 0; pid_ > 0 && waited < kSchedulerStartMilliseconds && !accepting(port); waited += 20) {
    if (waitpid(pid_, nullptr, WNOHANG) == pid_) pid_ = -1;
    else sleepMs(20);
  }
  close(held);
  return pid_ > 0 && accepting(port);
}

void PrintServer::stop() {
  if (pid_ <= 0) return;
  kill(pid_, SIGTERM);
  waitpid(pid_, nullptr, 0);
  pid_ = -1;
}

bool PrintServer::start() {
  if (pid_ > 0 || address_.empty()) return pid_ > 0;
  int port = std::stoi(address_.substr(address_.rfind(':') + 1));
  const int held = keepLoopbackPort(&port, true);
  return held >= 0 && startScheduler(port, held);
}

PrintServer::~PrintServer() {
  if (!address_.empty()) {
    cupsSetServer(nullptr);
    for (int i = 0; i < 2; ++i)
      if (hadDestination_[i]) setenv(kDestinationVariables[i], savedDestination_[i].c_str(), 1);
  }
  stop();
  if (!folder_.empty()) {
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }
}

bool PrintServer::addFileQueue(const std::string& name, const std::string& outputFile, bool makeDefault) {
  if (address_.empty()) return false;
  char uri[1024];
  httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", 0, "/printers/%s", name.c_str());
  ipp_t* request = ippNewRequest(IPP_OP_CUPS_ADD_MODIFY_PRINTER);
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
  ippAddString(request, IPP_TAG_PRINTER, IPP_TAG_URI, "device-uri", nullptr, ("qofile:" + outputFile).c_str());
  ippAddBoolean(request, IPP_TAG_PRINTER, "printer-is-accepting-jobs", 1);
  ippAddInteger(request, IPP_TAG_PRINTER, IPP_TAG_ENUM, "printer-state", IPP_PSTATE_IDLE);
  ippDelete(cupsDoRequest(CUPS_HTTP_DEFAULT, request, "/admin/"));
  if (cupsLastError() > IPP_STATUS_OK_CONFLICTING) return false;
  if (!makeDefault) return true;
  request = ippNewRequest(IPP_OP_CUPS_SET_DEFAULT);
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
  ippDelete(cupsDoRequest(CUPS_HTTP_DEFAULT, request, "/admin/"));
  return cupsLastError() <= IPP_STATUS_OK_CONFLICTING;
}

bool PrintServer::removeQueue(const std::string& name) {
  if (address_.empty()) return false;
  char uri[1024];
  httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", 0, "/printers/%s", name.c_str());
  ipp_t* request = ippNewRequest(IPP_OP_CUPS_DELETE_PRINTER);
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
  ippDelete(cupsDoRequest(CUPS_HTTP_DEFAULT, request, "/admin/"));
  return cupsLastError() <= IPP_STATUS_OK_CONFLICTING;
}

bool PrintServer::waitForJobs(int milliseconds) {
  for (int waited = 0;; waited += 20) {
    cups_job_t* jobs = nullptr;
    int count = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, nullptr, 0, CUPS_WHICHJOBS_ACTIVE);
    cupsFreeJobs(count, jobs);
    if (count == 0) return true;
    if (waited >= milliseconds) return false;
    sleepMs(20);
  }
}

DeadPrintServer::DeadPrintServer(bool silent) {
  // The port stays this server's while it lasts. Let go (as it was), it was
  // taken by another test's print server, which answered, or given to the
  // connection as its own end, which then reached itself.
  int port = 0;
  socket_ = keepLoopbackPort(&port, false);
  // Not listening, the socket refuses every connection; listening, it lets
  // connections complete in its queue and never takes them.
  if (silent && socket_ >= 0) listen(socket_, 64);
  cupsSetServer(("127.0.0.1:" + std::to_string(port)).c_str());
  // Much less than a person waits for a silent server.
  qoplat::print::setServerAnswerTime(100);
}

DeadPrintServer::~DeadPrintServer() {
  qoplat::print::setServerAnswerTime(5000);
  cupsSetServer(nullptr);
  if (socket_ >= 0) close(socket_);
}

}  // namespace qoplat::testkit
