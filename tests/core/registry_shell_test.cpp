/*
 * Checks the registry functions and the opening of documents and addresses by verb, without
 * starting a program. The fixture works in a temporary folder with a small table of file types and
 * replaces the process launcher by one that only records. A test then reads from started which
 * command lines would have been run. The launcher and the alias list of the application object
 * outlast a test, so TearDown resets both.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "core/error_state.h"
#include "core/registry.h"
#include "core/shell_open.h"
#include "platform/shell_open/shell_execute.h"
#include "platform/testkit/temp_folder.h"
#include "services/app_info.h"

namespace {

using qoplat::testkit::TempFolder;

class RegistryAndShell : public testing::Test {
 protected:
  void SetUp() override {
    dir.holdUserFolders();
    // Each line gives a weight, a MIME type and a name pattern, the form used by the shared MIME
    // database.
    dir.write("mime/globs2", "50:application/pdf:*.pdf\n50:text/x-made-up:*.mup\n50:text/plain:*.txt\n");
    // Notes the argument list and answers 0, upon which qoShellExec reports 1 to its caller.
    qoplat::setProcessLauncher([this](const std::vector<std::string>& argv, bool) {
      started.push_back(argv);
      return 0;
    });
  }
  void TearDown() override {
    // The recording launcher holds a pointer to this fixture, so it must be gone before the
    // fixture is destroyed.
    qoplat::setProcessLauncher(nullptr);
    qoApp()->setAliasPath(cAliasList());
  }

  TempFolder dir;
  std::vector<std::vector<std::string>> started;
};

TEST_F(RegistryAndShell, FlatReadAndWriteUnderTheCurrentUser) {
  EXPECT_STREQ(registryRead("Software\\qo", "Calendar", "Color", "기본"), "기본");
  // The flat function returns 0 when it has written, unlike createPath and deleteName of
  // cRegistry, where 1 means done.
  EXPECT_EQ(registryWrite("Software\\qo", "Calendar", "Color", "파랑"), 0);
  // Paths and value names are found whatever their letter case.
  EXPECT_STREQ(registryRead("software\\QO", "calendar", "COLOR", "기본"), "파랑");
  EXPECT_EQ(registryWrite("Software\\qo", "Calendar", "Color", nullptr), 0);
  EXPECT_STREQ(registryRead("Software\\qo", "Calendar", "Color", "기본"), "기본");  // empty reads as missing
}

TEST_F(RegistryAndShell, TheAccessorWritesOnlyInModeOne) {
  cRegistry reader;
  reader.open(HKEY_CURRENT_USER, 0);
  EXPECT_EQ(reader.createPath("Software\\x"), 0);
  reader.writeString("Software\\x", "v", "text");
  cRegistry writer;
  writer.open(HKEY_CURRENT_USER, 1);
  writer.writeString("Software\\x", "v", "text");  // the subkey must exist first
  // Neither write left a value: the first came from an accessor opened in mode 0, the second named
  // a subkey that did not exist yet.
  EXPECT_STREQ(reader.readString("Software\\x", "v"), nullptr);
  EXPECT_EQ(writer.createPath("Software\\x"), 1);
  writer.writeString("Software\\x", "v", std::string(1200, 'a').c_str());
  // A text of 1200 bytes comes back cut to the limit, with no error reported on the way.
  EXPECT_EQ(reader.readString("Software\\x", "v").length(), QO_REGISTRY_TEXT_LIMIT);
  EXPECT_EQ(writer.deleteName("Software\\x", "v"), 1);
  EXPECT_EQ(writer.deleteName("Software\\x", "v"), 0);
  EXPECT_EQ(writer.deletePath("Software\\x"), 1);
  writer.close();
  // A closed accessor refuses to create a path, just as one in mode 0 does.
  EXPECT_EQ(writer.createPath("Software\\y"), 0);
}

TEST_F(RegistryAndShell, VerbSetsOfTargets) {
  // The capital extension still finds the *.pdf pattern. Web and mail addresses need no scheme to
  // be recognised, but they can only be opened, not printed.
  EXPECT_EQ(qoShellGetFlag("report.PDF"), QO_SHELL_OPEN | QO_SHELL_PRINT);
  EXPECT_EQ(qoShellGetFlag("www.example.com"), QO_SHELL_OPEN);
  EXPECT_EQ(qoShellGetFlag("kim@example.com"), QO_SHELL_OPEN);
  EXPECT_EQ(qoShellGetFlag("x.unknownext"), 0);
  EXPECT_EQ(qoShellGetFlag("noextension"), 0);
  EXPECT_EQ(qoShellGetFlag(""), 0);
}

TEST_F(RegistryAndShell, ExecutionFallsBackToOpenAndRefusesUnknownVerbs) {
  dir.write("doc.pdf", "%PDF");
  dir.write("a.mup", "");
  cAliasList list;
  // The text before the colon in DOCS:doc.pdf is looked up in this list and replaced by the
  // folder, as the recorded path of the print command shows.
  list.append("DOCS", dir.path().c_str());
  qoApp()->setAliasPath(list);
  EXPECT_EQ(qoShellExec("DOCS:doc.pdf", nullptr, QO_SHELL_PRINT), 1);
  EXPECT_EQ(qoShellExec("DOCS:doc.pdf", nullptr, QO_SHELL_PLAY), 1);  // no play command: open
  EXPECT_EQ(qoShellExec("www.example.com", "", QO_SHELL_OPEN), 1);
  // Asserted first, because the lines below index the recorded commands.
  ASSERT_EQ(started.size(), 3u);
  EXPECT_EQ(started[0], (std::vector<std::string>{"lp", dir / "doc.pdf"}));
  EXPECT_EQ(started[1][0], "xdg-open");
  EXPECT_EQ(started[2], (std::vector<std::string>{"xdg-open", "http://www.example.com"}));
  EXPECT_EQ(qoShellExec("DOCS:doc.pdf", nullptr, 3), 0);
  EXPECT_STREQ(qoErrorGetMsg(), "Command is invalid in qoShellExec()");
  EXPECT_EQ(qoShellExec("DOCS:missing.pdf", nullptr, QO_SHELL_OPEN), 0);
  EXPECT_TRUE(qoErrorPending());
  EXPECT_EQ(download(1, 2), 1);
}

// A name in a record that points at an executable script is opened with
// the handler of its type, never run.
TEST_F(RegistryAndShell, AnExecutableDocumentIsOpenedNotRun) {
  dir.write("run_me.txt", "#!/bin/sh\ntouch ran\n");
  chmod((dir / "run_me.txt").c_str(), 0755);
  for (int verb : {QO_SHELL_OPEN, QO_SHELL_PLAY}) {
    // Emptied for each verb, so that the count of one below speaks for this verb alone.
    started.clear();
    EXPECT_EQ(qoShellExec((dir / "run_me.txt").c_str(), "x", verb), 1);
    ASSERT_EQ(started.size(), 1u);
    // The script is only an argument of xdg-open, and the parameter "x" given to qoShellExec is
    // not passed on.
    EXPECT_EQ(started[0], (std::vector<std::string>{"xdg-open", dir / "run_me.txt"}));
  }
}

}  // namespace
