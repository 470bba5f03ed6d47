// A grid alone in its frame, printing on the queue "office" of a private
// print server started once for the test file; the queue writes each job
// into office.pdf of a folder of its own, which the tests read back.
#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "platform/testkit/print_server.h"
#include "platform/testkit/temp_folder.h"
#include "tests/tableview/grid_alone_fixture.h"

namespace gridtest {

// People P1, P2 ... aged 21, 22 ...
inline std::vector<formtest::Person> numberedPeople(int n) {
  std::vector<formtest::Person> rows;
  for (int i = 1; i <= n; ++i) rows.push_back({"P" + std::to_string(i), 20 + i});
  return rows;
}

class GridOnPrinter : public GridAlone {
 protected:
  static void SetUpTestSuite() {
    if (!qoplat::testkit::PrintServer::installed()) return;
    server = new qoplat::testkit::PrintServer;
    output = new qoplat::testkit::TempFolder;
    chmod(output->path().c_str(), 0777);
    if (!server->running() || !server->addFileQueue("office", *output / "office.pdf", true)) {
      delete server;
      server = nullptr;
    }
  }
  static void TearDownTestSuite() {
    delete server;
    server = nullptr;
    delete output;
    output = nullptr;
  }
  void SetUp() override {
    GridAlone::SetUp();
    if (!server) GTEST_SKIP() << "no private print server (cupsd)";
  }
  // The job's file once the server has written it; "" when none came.
  static std::string printedFile() {
    std::string path = *output / "office.pdf";
    if (!server->waitForJobs()) return "";
    struct stat info {};
    return stat(path.c_str(), &info) == 0 ? path : "";
  }
  static void forgetPrinted() { std::remove((*output / "office.pdf").c_str()); }

  static inline qoplat::testkit::PrintServer* server = nullptr;
  static inline qoplat::testkit::TempFolder* output = nullptr;
};

}  // namespace gridtest
