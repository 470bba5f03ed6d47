// The start script puts the launcher in place while a copy of the
// application still runs from it: a program file in use cannot be written,
// so the script must not stop there.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/testkit/temp_folder.h"

namespace {

using qoplat::testkit::TempFolder;

TEST(LauncherPlacement, ANewLauncherReplacesOneThatIsRunning) {
  TempFolder dir;
  // A running program under the application's name: its file is busy.
  std::filesystem::copy_file("/bin/sleep", dir / "addrbook");
  const pid_t running = fork();
  ASSERT_GE(running, 0);
  if (running == 0) {
    const std::string program = dir / "addrbook";
    execl(program.c_str(), "addrbook", "30", static_cast<char*>(nullptr));
    _exit(127);
  }
  // Until the child runs the file, writing it would still succeed.
  for (int i = 0; i < 2000 && std::filesystem::read_symlink("/proc/" + std::to_string(running) + "/exe").filename() !=
                                   "addrbook";
       ++i)
    usleep(1000);
  dir.write("qolaunch", "#!/bin/sh\necho new launcher\n");
  const std::string command = "'" + std::string(QO_TEST_SOURCE_DIR) + "/../../scripts/place_launcher.sh' '" +
                              (dir / "qolaunch") + "' '" + (dir / "addrbook") + "' > '" + (dir / "out.txt") +
                              "' 2>&1";
  const int status = std::system(command.c_str());
  kill(running, SIGKILL);
  waitpid(running, nullptr, 0);
  ASSERT_EQ(status, 0) << dir.read("out.txt");
  EXPECT_EQ(dir.read("addrbook"), "#!/bin/sh\necho new launcher\n");
  struct stat placed {};
  ASSERT_EQ(stat((dir / "addrbook").c_str(), &placed), 0);
  EXPECT_EQ(placed.st_mode & 0777, 0755u);
  // Nothing of the placement is left beside it.
  int entries = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.path())) ++entries;
  EXPECT_EQ(entries, 3);  // addrbook, qolaunch, out.txt
}

}  // namespace
