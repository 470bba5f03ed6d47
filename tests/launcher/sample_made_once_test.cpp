// The sample made once for a test run: the first test file of the run
// makes it with qosample and shares it under TMPDIR; the others copy that
// one instead of making their own.
#include "tests/support/sample_made_once.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/testkit/temp_folder.h"
#include "tools/sample_app/sample_application.h"

namespace {

TEST(SampleMadeOnce, TheRunsFirstTestFileSharesItsSampleAndTheNextCopiesIt) {
  qoplat::testkit::TempFolder run;
  const char* before = std::getenv("TMPDIR");
  const std::string saved = before ? before : "";
  setenv("TMPDIR", run.path().c_str(), 1);
  qotest::SampleMadeOnce::make();
  ASSERT_TRUE(qotest::SampleMadeOnce::made()) << "qosample failed";
  std::vector<std::filesystem::path> shared;
  for (const auto& entry : std::filesystem::directory_iterator(run.path()))
    if (entry.path().filename().string().rfind("qo-sample-", 0) == 0) shared.push_back(entry.path());
  ASSERT_EQ(shared.size(), 1u) << "no sample or more than one shared in " << run.path();
  EXPECT_TRUE(std::filesystem::exists(shared[0] / kSampleStartForm));
  // A mark in the shared sample reaches the next test file's copy.
  std::ofstream(shared[0] / "shared-mark.txt") << "shared\n";
  qotest::SampleMadeOnce::forget();
  qotest::SampleMadeOnce::make();
  ASSERT_TRUE(qotest::SampleMadeOnce::made());
  qoplat::testkit::TempFolder into;
  qotest::SampleMadeOnce::copyTo(into / "app");
  EXPECT_TRUE(into.exists("app/shared-mark.txt")) << "the sample was made anew";
  EXPECT_TRUE(into.exists(std::string("app/") + kSampleStartForm));
  qotest::SampleMadeOnce::forget();
  if (before)
    setenv("TMPDIR", saved.c_str(), 1);
  else
    unsetenv("TMPDIR");
}

}  // namespace
