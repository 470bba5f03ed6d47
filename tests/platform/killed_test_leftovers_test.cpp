// A test program that goes without a word (killed by a person, or with
// everything under it by the test runner at its time limit) leaves none of
// the test kit's servers running and none of their folders: the print
// server, and the database server, whose control program hands it to the
// system so that it runs on apart from its starter.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "platform/testkit/database_server.h"
#include "platform/testkit/print_server.h"
#include "tests/support/case_names.h"
#include "tests/support/left_behind.h"

namespace {

using qotest::ProcessSeen;

enum class Ending { Normally, KilledAlone, KilledWithItsTree };

struct EndingCase {
  const char* how;
  Ending ending;
};

const EndingCase kEndings[] = {
    {"its servers dropped as usual", Ending::Normally},
    {"killed alone", Ending::KilledAlone},
    {"killed with every process under it, as the test runner does at its limit", Ending::KilledWithItsTree},
};

// The processes started on one of the folders (the servers, the
// watchers), with theirs; and the processes under the test program.
std::vector<ProcessSeen> startedBy(pid_t program, const std::vector<std::string>& folders) {
  std::vector<ProcessSeen> started = qotest::descendantsOf(program);
  std::vector<pid_t> onFolders;
  for (const ProcessSeen& p : qotest::everyProcess())
    for (const std::string& argument : qotest::argumentsOf(p.pid))
      if (std::any_of(folders.begin(), folders.end(),
                      [&](const std::string& folder) { return argument.find(folder) != std::string::npos; })) {
        onFolders.push_back(p.pid);
        started.push_back(p);
        break;
      }
  for (const ProcessSeen& p : qotest::descendantsOf(onFolders)) started.push_back(p);
  std::vector<ProcessSeen> once;
  for (const ProcessSeen& p : started)
    if (std::none_of(once.begin(), once.end(), [&](const ProcessSeen& seen) { return seen.pid == p.pid; }))
      once.push_back(p);
  return once;
}

void killWithItsTree(pid_t program) {
  // Stopped first, so that it starts nothing more meanwhile.
  kill(program, SIGSTOP);
  for (const ProcessSeen& p : qotest::descendantsOf(program)) kill(p.pid, SIGKILL);
  kill(program, SIGKILL);
}

class KilledTestProgram : public testing::TestWithParam<EndingCase> {};

TEST_P(KilledTestProgram, LeavesNoServerRunningAndNoFolderOfTheKit) {
  if (!qoplat::testkit::PrintServer::installed()) GTEST_SKIP() << "cupsd is not installed";
  if (!qoplat::testkit::DatabaseServer::installed()) GTEST_SKIP() << "PostgreSQL or its ODBC drivers are not installed";
  int output[2], go[2];
  ASSERT_EQ(pipe(output), 0);
  ASSERT_EQ(pipe(go), 0);
  const pid_t program = fork();
  ASSERT_GE(program, 0);
  if (program == 0) {
    close(output[0]);
    close(go[1]);
    {
      qoplat::testkit::PrintServer printing;
      qoplat::testkit::DatabaseServer database;
      if (!printing.running() || !database.running()) _exit(2);
      const std::string ready = "ready " + database.folder() + "\n";
      if (write(output[1], ready.data(), ready.size()) < 0) _exit(2);
      char told;
      while (read(go[0], &told, 1) < 0) {
      }
    }
    _exit(0);
  }
  close(output[1]);
  close(go[0]);
  std::string said;
  // The servers may take long to start on a loaded machine.
  const bool ready = qotest::readUntil(output[0], &said, "\n", 120000);
  close(output[0]);
  std::vector<std::string> folders = qotest::foldersStartedOn(qotest::descendantsOf(program));
  if (ready) folders.push_back(said.substr(said.find(' ') + 1, said.find('\n') - said.find(' ') - 1));
  const std::vector<ProcessSeen> started = startedBy(program, folders);
  switch (GetParam().ending) {
    case Ending::Normally: close(go[1]); break;
    case Ending::KilledAlone: kill(program, SIGKILL); break;
    case Ending::KilledWithItsTree: killWithItsTree(program); break;
  }
  int status = 0;
  waitpid(program, &status, 0);
  if (GetParam().ending != Ending::Normally) close(go[1]);
  ASSERT_TRUE(ready) << said;
  ASSERT_EQ(said.rfind("ready /", 0), 0u) << said;
  if (GetParam().ending == Ending::Normally) {
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  }
  std::vector<std::string> names;
  for (const ProcessSeen& p : started) names.push_back(p.name);
  for (const char* server : {"cupsd", "postgres"})
    EXPECT_NE(std::find(names.begin(), names.end(), server), names.end()) << server << " was not seen started";
  EXPECT_EQ(folders.size(), 2u) << "the print server's and the database server's folders";

  EXPECT_EQ(qotest::stillRunningAfter(started, 20000), "");
  EXPECT_EQ(qotest::stillThereAfter(folders, 20000), "");
  // What is left after a failure goes here: asked first, the database
  // server takes its shared memory with it.
  for (const ProcessSeen& p : started)
    if (qotest::stillRunning(p)) kill(p.pid, SIGTERM);
  qotest::stillRunningAfter(started, 10000);
  for (const ProcessSeen& p : started)
    if (qotest::stillRunning(p)) kill(p.pid, SIGKILL);
  std::error_code ignored;
  for (const std::string& folder : folders) std::filesystem::remove_all(folder, ignored);
}

INSTANTIATE_TEST_SUITE_P(Endings, KilledTestProgram, testing::ValuesIn(kEndings),
                         [](const testing::TestParamInfo<EndingCase>& info) { return caseName(info.param.how); });

}  // namespace
