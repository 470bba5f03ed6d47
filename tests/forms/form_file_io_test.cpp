// The file work of form documents that needs no form: writing a new file
// in place of the old, the base table read and rewritten in the header,
// and moving a form with its side file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/error_state.h"
#include "core/messages.h"
#include "forms/form_file.h"
#include "forms/form_file_io.h"
#include "platform/files/write_faults.h"
#include "platform/testkit/message_boxes.h"
#include "platform/testkit/temp_folder.h"
#include "tests/forms/form_bytes_builder.h"
#include "tests/support/error_text.h"

namespace {

using qotest::FormBytes;

class FormFileIo : public testing::Test {
 protected:
  void SetUp() override { qoErrorClear(); }
  void TearDown() override {
    qoplat::armWriteFault(0, qoplat::WriteFault::DiskFull);
    qoErrorClear();
  }
  std::string path(const std::string& name) const { return folder / name; }
  // A name completed in the folder the way the run time writes it.
  std::string completed(const std::string& name) const { return folder.path() + "/" + name; }
  // A header of the present version naming base.
  std::string header(const std::string& base) const {
    return FormBytes(512).putStr(0, "FD").putU16(2, 339).putStr(24, base).bytes();
  }
  std::vector<std::string> names() const {
    std::vector<std::string> out;
    for (const char* n : {"F.FD", "F.FDD", "G.FD", "G.FDD", "F.FD.$0", "F.FD.$1"})
      if (folder.exists(n)) out.push_back(n);
    return out;
  }

  qoplat::testkit::TempFolder folder;
};

TEST_F(FormFileIo, ANewFileTakesThePlaceOfTheOldOnlyWhenComplete) {
  folder.write("F.FD", "OLD");
  std::vector<unsigned char> bytes(5000, 'n');
  ASSERT_TRUE(writeFormFileBytes(path("F.FD").c_str(), bytes));
  EXPECT_EQ(folder.read("F.FD"), std::string(5000, 'n'));
  EXPECT_EQ(names(), std::vector<std::string>{"F.FD"});

  qoplat::testkit::MessageBoxRecorder boxes;
  qoplat::armWriteFault(1, qoplat::WriteFault::DiskFull);
  EXPECT_FALSE(writeFormFileBytes(path("F.FD").c_str(), std::vector<unsigned char>(100, 'x')));
  qoplat::armWriteFault(0, qoplat::WriteFault::DiskFull);
  EXPECT_EQ(folder.read("F.FD"), std::string(5000, 'n'));
  EXPECT_EQ(names(), std::vector<std::string>{"F.FD"}) << "no half-written file is left";
}

// The new file's bytes are on the disk before it takes the form's name:
// a save whose flush fails keeps the old form and leaves no new file.
TEST_F(FormFileIo, ANewFileWhoseBytesCannotReachTheDiskNeverTakesThePlace) {
  folder.write("F.FD", "OLD");
  qoplat::testkit::MessageBoxRecorder boxes;
  qoplat::armFlushFault(1);
  bool saved = writeFormFileBytes(path("F.FD").c_str(), std::vector<unsigned char>(100, 'x'));
  qoplat::armFlushFault(0);
  EXPECT_FALSE(saved);
  EXPECT_EQ(folder.read("F.FD"), "OLD");
  EXPECT_EQ(names(), std::vector<std::string>{"F.FD"});
}

TEST_F(FormFileIo, ANewFileBesideTheDocumentNeverTakesOverAnotherOne) {
  folder.write("F.FD", "OLD");
  folder.write("F.FD.$0", "someone else's");
  ASSERT_TRUE(writeFormFileBytes(path("F.FD").c_str(), std::vector<unsigned char>{'N'}));
  EXPECT_EQ(folder.read("F.FD"), "N");
  EXPECT_EQ(folder.read("F.FD.$0"), "someone else's");
}

TEST_F(FormFileIo, BasefileReadsTheHeaderOnly) {
  folder.write("F.FD", header("주소.YB"));
  folder.write("NOBASE.FD", header(""));
  folder.write("SHORT.FD", FormBytes(40).putStr(0, "FD").putStr(24, "T").bytes());
  folder.write("R.RD", "RD" + std::string(510, '\0'));
  struct Case {
    const char* file;
    int result;
    std::string base;
    const char* message;
  };
  const Case cases[] = {
      {"F.FD", 1, completed("주소.YB"), ""},
      {"NOBASE.FD", 1, "", ""},
      {"SHORT.FD", 1, completed("T.YB"), ""},
      {"R.RD", 0, "", kMsgNotFormDocument},
  };
  for (const Case& c : cases) {
    qoErrorClear();
    cFormFile form(path(c.file).c_str());
    cString base = "old";
    EXPECT_EQ(form.basefile(base), c.result) << c.file;
    EXPECT_EQ(str(base), c.base) << c.file;
    EXPECT_EQ(message(), c.message) << c.file;
  }
  cFormFile missing(path("NONE.FD").c_str());
  cString base;
  EXPECT_EQ(missing.basefile(base), 0);
  EXPECT_NE(message(), "");
}

TEST_F(FormFileIo, RenameBasefileRewritesOnlyTheNameField) {
  std::string before = header("A_LONGER_NAME.YB") + "objects";
  folder.write("F.FD", before);
  cFormFile form(path("F.FD").c_str());
  EXPECT_EQ(form.renameBasefile("/somewhere/else/새.YB"), 1);
  std::string after = folder.read("F.FD");
  ASSERT_EQ(after.size(), before.size());
  EXPECT_EQ(after.substr(24, 80), std::string("새.YB") + std::string(80 - std::string("새.YB").size(), '\0'));
  EXPECT_EQ(after.substr(0, 24), before.substr(0, 24));
  EXPECT_EQ(after.substr(104), before.substr(104));

  // Not a form, or no such file: 0 and no message.
  folder.write("R.RD", "RD" + std::string(510, '\0'));
  for (const char* name : {"R.RD", "NONE.FD"}) {
    qoErrorClear();
    cFormFile other(path(name).c_str());
    EXPECT_EQ(other.renameBasefile("X.YB"), 0) << name;
    EXPECT_EQ(message(), "") << name;
  }
  EXPECT_EQ(folder.read("R.RD"), "RD" + std::string(510, '\0'));
}

TEST_F(FormFileIo, AFormMovesWithItsSideFileOrNotAtAll) {
  folder.write("F.FD", "form");
  folder.write("F.FDD", "side");
  ASSERT_TRUE(moveFormWithSideFile(path("F.FD").c_str(), path("G.FD").c_str()));
  EXPECT_EQ(names(), (std::vector<std::string>{"G.FD", "G.FDD"}));

  // The side file's new name is taken: the form stays where it was.
  folder.write("F.FDD", "taken");
  EXPECT_FALSE(moveFormWithSideFile(path("G.FD").c_str(), path("F.FD").c_str()));
  EXPECT_EQ(folder.read("G.FD"), "form");
  EXPECT_EQ(folder.read("G.FDD"), "side");
  EXPECT_FALSE(folder.exists("F.FD"));
  EXPECT_NE(message(), "");
}

}  // namespace
