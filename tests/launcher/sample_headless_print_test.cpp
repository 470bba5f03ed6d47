// The sample application started headless as scripts/run.sh starts it with
// a print asked for: the start form prints its people, one a sheet, through
// the print dialog (confirmed with its defaults) to the default printer of
// the print server the environment names, the private one of run.sh whose
// queue writes a PDF; then the application closes with exit code 0.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "app/program.h"
#include "language/variables/variables.h"
#include "platform/testkit/print_server.h"
#include "platform/testkit/temp_folder.h"
#include "platform/text/cp949.h"
#include "storage/tables/table.h"
#include "tests/support/sample_made_once.h"
#include "tests/support/pdf_text.h"
#include "tools/sample_app/sample_application.h"
#include "tools/sample_app/sample_people.h"

namespace {

namespace fs = std::filesystem;

class SampleHeadlessPrint : public testing::Test {
 protected:
  static void SetUpTestSuite() { qotest::SampleMadeOnce::make(); }
  static void TearDownTestSuite() { qotest::SampleMadeOnce::forget(); }

  void SetUp() override {
    if (!qoplat::testkit::PrintServer::installed()) GTEST_SKIP() << "cupsd is not installed";
    if (!qotest::popplerInstalled()) GTEST_SKIP() << "poppler-utils is not installed";
    ASSERT_TRUE(qotest::SampleMadeOnce::made()) << "qosample failed";
    app = folder / "app";
    qotest::SampleMadeOnce::copyTo(app);
    fs::copy_file(std::string(QO_BIN_DIR) + "/qolaunch", app + "/" + kSampleLauncherName);
    fs::create_symlink(std::string(QO_BIN_DIR) + "/libqoplatform.so", app + "/libqoplatform.so");
    // The cases look at what is printed, not at the logo: the program runs
    // without it, as an application made without a logo starts.
    ASSERT_TRUE(qotest::rewriteSamplePackage(app, [](cProgram&, cVarList&) {}, false));
    // The print server's backend writes the PDF as another user may.
    chmod(folder.path().c_str(), 0777);
  }

  // Runs the command in the application's folder headless; its exit status.
  int run(const std::string& command) {
    std::string line = "cd '" + app + "' && env -u DISPLAY QO_HEADLESS=1 QO_MSGBOX_LOG='" + (folder / "boxes.log") +
                       "' " + command + " 2>'" + (folder / "stderr.txt") + "'";
    int status = std::system(line.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1000;
  }

  qoplat::testkit::TempFolder folder;
  std::string app;
};

TEST_F(SampleHeadlessPrint, TheStartFormPrintsEveryPersonToThePdfOfTheRunsOwnPrintServer) {
  // The print server scripts/run.sh starts for a headless run, around the
  // launcher as run.sh starts it.
  const std::string pdf = folder / "addrbook-form.pdf";
  const std::string picture = folder / "main.png";
  const std::string script = std::string(QO_TEST_SOURCE_DIR) + "/../../scripts/print_server.sh";
  ASSERT_EQ(run("bash -c 'source \"" + script + "\" && start_print_server \"" + pdf +
                "\" && QO_HEADLESS_PRINT=1 QO_HEADLESS_PICTURE=\"" + picture + "\" ./" + kSampleLauncherName +
                "; status=$?; stop_print_server; exit $status'"),
            0)
      << folder.read("stderr.txt");
  EXPECT_TRUE(fs::exists(picture)) << "the picture is still written";
  ASSERT_TRUE(fs::exists(pdf)) << folder.read("stderr.txt");
  EXPECT_EQ(qotest::pdfInfo(pdf, "Pages"), std::to_string(kSamplePeople));
  const std::string text = qotest::pdfText(pdf);
  for (int person : {0, 1, kSamplePeople - 1}) {
    const std::string name = qoplat::cp949ToUtf8(samplePerson(person).name);
    EXPECT_NE(text.find(name), std::string::npos) << person << " " << name;
  }
  EXPECT_EQ(folder.read("boxes.log"), "");
}

// As run.sh prints the report: the report opened over the start form and
// printed, every first letter of the names a group on its pages.
TEST_F(SampleHeadlessPrint, TheReportOpenedOverTheFormPrintsItsGroupsToThePdf) {
  const std::string pdf = folder / "addrbook-report.pdf";
  const std::string script = std::string(QO_TEST_SOURCE_DIR) + "/../../scripts/print_server.sh";
  ASSERT_EQ(run("bash -c 'source \"" + script + "\" && start_print_server \"" + pdf + "\" && QO_HEADLESS_OPEN=" +
                kSampleReport + " QO_HEADLESS_PRINT=1 ./" + kSampleLauncherName +
                "; status=$?; stop_print_server; exit $status'"),
            0)
      << folder.read("stderr.txt");
  ASSERT_TRUE(fs::exists(pdf)) << folder.read("stderr.txt");
  EXPECT_GT(std::stoi(qotest::pdfInfo(pdf, "Pages")), 5);
  const std::string text = qotest::pdfText(pdf);
  EXPECT_NE(text.find(qoplat::cp949ToUtf8(kSampleReportTitle)), std::string::npos);
  EXPECT_NE(text.find(reinterpret_cast<const char*>(u8"총계")), std::string::npos) << "the report's end";
  for (int person : {1, 2, kSamplePeople}) {
    const std::string name = qoplat::cp949ToUtf8(samplePerson(person).name);
    EXPECT_NE(text.find(name), std::string::npos) << person << " " << name;
  }
  // A group a first letter: its header line and its count under it.
  std::set<std::string> letters;
  for (int person = 1; person <= kSamplePeople; ++person) letters.insert(nameInitial(samplePerson(person).name));
  size_t counts = 0;
  for (size_t at = text.find(reinterpret_cast<const char*>(u8"소계")); at != std::string::npos;
       at = text.find(reinterpret_cast<const char*>(u8"소계"), at + 1))
    ++counts;
  EXPECT_EQ(counts, letters.size());
  for (const std::string& letter : letters)
    EXPECT_NE(text.find("\n" + qoplat::cp949ToUtf8(letter) + "\n"), std::string::npos) << qoplat::cp949ToUtf8(letter);
  EXPECT_EQ(folder.read("boxes.log"), "");
}

TEST_F(SampleHeadlessPrint, WithoutAPrinterTheRunSaysSoAndStillEnds) {
  // A print server that is there but has no queue.
  qoplat::testkit::PrintServer printers;
  ASSERT_TRUE(printers.running());
  EXPECT_EQ(run("CUPS_SERVER=" + printers.address() + " QO_HEADLESS_PRINT=1 ./" + kSampleLauncherName), 0) << folder.read("stderr.txt");
  // The person is told there is no printer and how to choose one; the
  // print dialog that follows is cancelled headless (the log is UTF-8, a
  // line break written as a backslash and an n).
  EXPECT_EQ(folder.read("boxes.log"),
            reinterpret_cast<const char*>(
                u8"주소록\t설정된 프린터가 없습니다.\\n다음 인쇄 대화상자의 프린터 목록에서 프린터를 고르거나, "
                u8"\"파일로 인쇄\"를 골라 PDF 파일로 인쇄하십시오.\t48\t1\n"));
}

}  // namespace
