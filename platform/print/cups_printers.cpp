// Exercised by tests/platform/printing_test.cpp.
#include "platform/print/cups_printers.h"

#include <time.h>

#include <cstdio>
#include <string>

#include "platform/print/cups_library.h"

namespace qoplat::print {
namespace {

// How long a connection to the server may take, and how long the server
// may keep answers back over one connection before the call gives up: a
// question about its printers, and a job being handed over (which a busy
// server may take a while to spool).
constexpr int kConnectMilliseconds = 3000;
int answerMilliseconds = 5000;
constexpr int kJobAnswerFactor = 12;
// A server that let a time bound run out is not asked again for a while:
// a person whose print server keeps silent waits once per command, not
// once for each of the questions a command asks. One that refused the
// connection or closed it cost no wait and is asked again at once, so a
// server the system restarts is found at the next question.
constexpr int kQuietSeconds = 30;

struct Silence {
  std::string server;
  time_t since = 0;
};
Silence& silence() {
  static Silence s;
  return s;
}

long long monotonicMs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<long long>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

// The time a connection's answers may take, and whether it ran out.
struct AnswerTime {
  long long deadline = 0;
  bool ranOut = false;
};

// Asked when a wait for an answer ended without one: the connection's
// time is up then, and the question gives up. libcups sends a request
// again after a wait that gave up, so the bound is on the connection as a
// whole.
int stillWaiting(http_t*, void* time) {
  auto* answer = static_cast<AnswerTime*>(time);
  answer->ranOut = monotonicMs() >= answer->deadline;
  return !answer->ranOut;
}

// A connection of our own to the server the environment names, with the
// time bounds above; null (at once while it keeps silent) when the server
// cannot be reached or did not answer lately, or without the client
// library.
class ServerConnection {
 public:
  explicit ServerConnection(int factor = 1) : cups_(cupsLibrary()) {
    if (!cups_) return;
    server_ = std::string(cups_->server()) + ":" + std::to_string(cups_->ippPort());
    Silence& quiet = silence();
    if (quiet.server == server_ && time(nullptr) - quiet.since < kQuietSeconds) return;
    const long long started = monotonicMs();
    http_ = cups_->httpConnect2(cups_->server(), cups_->ippPort(), nullptr, AF_UNSPEC, cups_->encryption(), 1,
                                kConnectMilliseconds, nullptr);
    if (!http_) {
      if (monotonicMs() - started >= kConnectMilliseconds) heardNothing("no connection");
      return;
    }
    const long long answerTime = static_cast<long long>(answerMilliseconds) * factor;
    answer_.deadline = monotonicMs() + answerTime;
    // Each wait lasts the whole answer time: libcups waits for the rest of
    // an answer's IPP message only as long as one wait, without asking
    // whether to go on, so a server that paused in the middle of an answer
    // longer than a short wait (a tenth of a second on a loaded machine)
    // failed the question, which then found no printer or no default.
    cups_->httpSetTimeout(http_, static_cast<double>(answerTime) / 1000.0, stillWaiting, &answer_);
  }
  ~ServerConnection() {
    if (http_) cups_->httpClose(http_);
  }
  ServerConnection(const ServerConnection&) = delete;
  ServerConnection& operator=(const ServerConnection&) = delete;
  const CupsLibrary* cups() const { return cups_; }
  http_t* http() const { return http_; }
  // The last call on the connection found the server silent: its time
  // ran out.
  void checkAnswered() {
    ipp_status_t status = cups_->lastError();
    if (answer_.ranOut && (status == IPP_STATUS_ERROR_SERVICE_UNAVAILABLE || status == IPP_STATUS_ERROR_INTERNAL)) {
      const char* why = cups_->lastErrorString();
      heardNothing(why ? why : "");
    }
  }

 private:
  // Said on the error output, as the only trace of why printing finds no
  // printer while the server is not asked.
  void heardNothing(const char* why) {
    std::fprintf(stderr, "print server %s did not answer in time (%s); not asked again for %d seconds\n",
                 server_.c_str(), why, kQuietSeconds);
    silence() = Silence{server_, time(nullptr)};
  }
  const CupsLibrary* cups_;
  std::string server_;
  http_t* http_ = nullptr;
  AnswerTime answer_;
};

// The destinations of the server, freed when the list goes. Without the
// client library or a server that answers there is none.
class Destinations {
 public:
  Destinations() {
    if (!connection_.http()) return;
    count_ = connection_.cups()->getDests2(connection_.http(), &dests_);
    if (count_ == 0) connection_.checkAnswered();
  }
  ~Destinations() {
    if (dests_) connection_.cups()->freeDests(count_, dests_);
  }
  Destinations(const Destinations&) = delete;
  Destinations& operator=(const Destinations&) = delete;
  int count() const { return count_; }
  cups_dest_t* at(int i) const { return &dests_[i]; }
  cups_dest_t* find(const std::string& name) const {
    return dests_ ? connection_.cups()->getDest(name.c_str(), nullptr, count_, dests_) : nullptr;
  }
  const CupsLibrary* cups() const { return connection_.cups(); }
  http_t* http() const { return connection_.http(); }

 private:
  ServerConnection connection_;
  cups_dest_t* dests_ = nullptr;
  int count_ = 0;
};

}  // namespace

void setServerAnswerTime(int milliseconds) {
  answerMilliseconds = milliseconds;
  silence() = Silence{};
}

std::vector<std::string> cupsPrinters() {
  Destinations d;
  std::vector<std::string> names;
  for (int i = 0; i < d.count(); ++i)
    if (!d.at(i)->instance) names.push_back(d.at(i)->name);
  return names;
}

std::string cupsDefaultPrinter() {
  Destinations d;
  for (int i = 0; i < d.count(); ++i)
    if (d.at(i)->is_default && !d.at(i)->instance) return d.at(i)->name;
  return "";
}

bool cupsHasPrinter(const std::string& name) {
  if (name.empty()) return false;
  Destinations d;
  return d.find(name) != nullptr;
}

bool cupsMediaMargins(const std::string& printer, const std::string& media, MediaMargins* out) {
  Destinations d;
  cups_dest_t* dest = d.find(printer);
  if (!dest) return false;
  const CupsLibrary* cups = d.cups();
  cups_dinfo_t* info = cups->copyDestInfo(d.http(), dest);
  if (!info) return false;
  cups_size_t size;
  bool found = cups->getDestMediaByName(d.http(), dest, info, media.c_str(), CUPS_MEDIA_FLAGS_DEFAULT, &size);
  cups->freeDestInfo(info);
  if (!found) return false;
  *out = MediaMargins{size.left, size.top, size.right, size.bottom};
  return true;
}

int cupsSubmitPdf(const std::string& printer, const std::string& pdfPath, const std::string& title,
                  const JobOptions& options, std::string* error) {
  ServerConnection connection(kJobAnswerFactor);
  const CupsLibrary* cups = connection.cups();
  if (!connection.http()) {
    if (error) *error = "no print server";
    return 0;
  }
  auto addOption = cups->addOption;
  cups_option_t* list = nullptr;
  int count = 0;
  if (!options.media.empty()) count = addOption("media", options.media.c_str(), count, &list);
  if (options.copies > 1) {
    count = addOption("copies", std::to_string(options.copies).c_str(), count, &list);
    if (options.collate) count = addOption("multiple-document-handling", "separate-documents-collated-copies", count, &list);
  }
  count = addOption("document-format", "application/pdf", count, &list);
  int job = cups->printFile2(connection.http(), printer.c_str(), pdfPath.c_str(), title.c_str(), count, list);
  cups->freeOptions(count, list);
  if (job <= 0 && error) *error = cups->lastErrorString() ? cups->lastErrorString() : "";
  return job > 0 ? job : 0;
}

}  // namespace qoplat::print
