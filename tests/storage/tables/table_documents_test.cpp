// A table's forms and reports go with it: deleting the table deletes the
// forms (".FD") and report layouts (".RD") of its folder that name it as
// their base table, renaming it writes the new name into their headers.
// Both are all or nothing.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "core/value_type.h"
#include "platform/files/write_faults.h"
#include "services/app_info.h"
#include "storage/rewrites/table_copies.h"
#include "storage/rewrites/table_rewrites.h"
#include "storage/tables/field.h"
#include "storage/tables/table.h"
#include "storage/tables/table_name.h"
#include "tests/storage/folder_flushes.h"
#include "tests/storage/temp_folder.h"

namespace {

using storage_test::TempFolder;

// Where each kind keeps its base table's file name in its 512-byte header.
constexpr size_t kFormBaseAt = 24, kFormBaseSize = 80;
constexpr size_t kReportBaseAt = 32, kReportBaseSize = 128;

std::vector<unsigned char> basedDocument(const char* magic, size_t at, const std::string& base) {
  std::vector<unsigned char> b(512 + 64, 0);
  b[0] = static_cast<unsigned char>(magic[0]);
  b[1] = static_cast<unsigned char>(magic[1]);
  b[2] = 0x53;  // a version, neither here nor there
  // Bytes that a rewrite must leave alone, in the header and after it.
  for (size_t i = 200; i < b.size(); ++i) b[i] = static_cast<unsigned char>(i * 13 + 1);
  std::memcpy(b.data() + at, base.data(), base.size());
  return b;
}
std::vector<unsigned char> basedForm(const std::string& base) { return basedDocument("FD", kFormBaseAt, base); }
std::vector<unsigned char> basedReport(const std::string& base) { return basedDocument("RD", kReportBaseAt, base); }

// The document as it is expected after its base table became name.
std::vector<unsigned char> rebasedBytes(std::vector<unsigned char> b, size_t at, size_t size, const std::string& name) {
  std::memset(b.data() + at, 0, size);
  std::memcpy(b.data() + at, name.data(), name.size());
  return b;
}

using FolderBytes = std::map<std::string, std::vector<unsigned char>>;

class TableDocuments : public TempFolder {
 protected:
  void SetUp() override {
    TempFolder::SetUp();
    qoApp()->setProjectStamp("");
    makeFolder();
  }
  void TearDown() override {
    for (const std::string& name : files()) std::filesystem::permissions(path(name), std::filesystem::perms::owner_all,
                                                                         std::filesystem::perm_options::add);
    TempFolder::TearDown();
  }
  bool makeTable(const std::string& name) const {
    cFldList list;
    cFld* f = list.append();
    f->setName("A");
    f->type = TYPE_INT;
    return cTableName(path(name).c_str()).createTable(list, nullptr);
  }
  // The table T with its blob store, two forms and a report based on it
  // (its base names in other letter cases), a form's side file, a hidden
  // form; another table's form; a file named like a form that is none; a
  // folder named like one; and a same-named table in a sub-folder with a
  // form of its own.
  void makeFolder() {
    ASSERT_TRUE(makeTable("T.YB"));
    writeBytes("T.ED", {1, 2, 3});
    writeBytes("a.fd", basedForm("T.YB"));
    writeBytes("a.FDD", {'B', 'D', 1});
    writeBytes("b.FD", basedForm("t.yb"));
    writeBytes(".hidden.fd", basedForm("T.YB"));
    writeBytes("r.rd", basedReport("T.yb"));
    writeBytes("other.fd", basedForm("U.YB"));
    writeBytes("otherr.rd", basedReport("U.YB"));
    std::vector<unsigned char> none = basedForm("T.YB");
    none[0] = 'X';
    writeBytes("none.fd", none);
    std::filesystem::create_directory(path("dir.fd"));
    std::filesystem::create_directory(path("sub"));
    ASSERT_TRUE(makeTable("sub/T.YB"));
    writeBytes("sub/s.fd", basedForm("T.YB"));
  }
  FolderBytes snapshot() const {
    FolderBytes all;
    for (auto& e : std::filesystem::recursive_directory_iterator(folder))
      if (e.is_regular_file()) all[e.path().lexically_relative(folder).string()] = bytes(e.path().lexically_relative(folder).string());
      else all[e.path().lexically_relative(folder).string() + "/"] = {};
    return all;
  }
  // What is left of the folder's first level.
  std::vector<std::string> tableFolder() const { return files(); }
};

TEST_F(TableDocuments, DeletingATableDeletesItsFormsAndReportsOnly) {
  FolderBytes before = snapshot();
  ASSERT_TRUE(cTableName(path("T.YB").c_str()).kill()) << message();
  EXPECT_EQ(tableFolder(), (std::vector<std::string>{"a.FDD", "dir.fd", "none.fd", "other.fd", "otherr.rd", "sub"}));
  // The same-named table elsewhere keeps its form.
  EXPECT_EQ(bytes("sub/s.fd"), before["sub/s.fd"]);
  EXPECT_EQ(bytes("other.fd"), before["other.fd"]);
}

// A table replaced by a copy of another loses its forms and reports for
// good: the folder is flushed once they are gone.
TEST_F(TableDocuments, ACopyThatReplacesTheTableDeletesItsDocumentsForGood) {
  ASSERT_TRUE(makeTable("U.YB"));
  cTable source;
  ASSERT_EQ(source.open(path("U.YB").c_str()), 1) << message();
  std::string target = path("T.YB");
  cCopyToFile request;
  request.mode = COPY_CREATE;
  request.target = target.c_str();
  request.successWhenEmpty = 1;
  storage_test::FolderFlushes flushes(folder);
  ASSERT_EQ(source.rewrites().copyToFile(request), 1) << message();
  ASSERT_FALSE(flushes.names().empty());
  for (const char* gone : {"a.fd", "b.FD", ".hidden.fd", "r.rd"}) {
    EXPECT_FALSE(exists(gone)) << gone;
    EXPECT_FALSE(flushes.names().back().count(gone)) << gone << " deleted after the last flush";
  }
  EXPECT_TRUE(exists("other.fd"));
}

TEST_F(TableDocuments, RenamingATableChangesOnlyTheBaseNameOfItsDocuments) {
  FolderBytes before = snapshot();
  ASSERT_TRUE(cTableName(path("T.YB").c_str()).rename(path("New Name.yb").c_str())) << message();
  FolderBytes after = snapshot();
  FolderBytes expected = before;
  expected.erase("T.YB");
  expected.erase("T.ED");
  expected.erase("T.DIC");
  expected["New Name.yb"] = before["T.YB"];
  expected["New Name.ED"] = before["T.ED"];
  if (before.count("T.DIC")) expected["New Name.DIC"] = before["T.DIC"];
  for (const char* form : {"a.fd", "b.FD", ".hidden.fd"})
    expected[form] = rebasedBytes(before[form], kFormBaseAt, kFormBaseSize, "New Name.yb");
  expected["r.rd"] = rebasedBytes(before["r.rd"], kReportBaseAt, kReportBaseSize, "New Name.yb");
  EXPECT_EQ(after, expected);
}

// A document that may not be written stops the table where it is, with
// every other document as it was.
TEST_F(TableDocuments, AReadOnlyDocumentKeepsTheTableAsItWas) {
  for (const char* document : {"b.FD", "r.rd"}) {
    SCOPED_TRACE(document);
    std::filesystem::permissions(path(document), std::filesystem::perms::owner_write, std::filesystem::perm_options::remove);
    FolderBytes before = snapshot();
    qoErrorClear();
    EXPECT_FALSE(cTableName(path("T.YB").c_str()).rename(path("U2.YB").c_str()));
    EXPECT_EQ(message().rfind("지정한 파일은 읽기 전용입니다.", 0), 0u) << message();
    EXPECT_NE(message().find(path(document)), std::string::npos) << message();
    EXPECT_EQ(snapshot(), before);
    qoErrorClear();
    EXPECT_FALSE(cTableName(path("T.YB").c_str()).kill());
    EXPECT_NE(message().find(path(document)), std::string::npos) << message();
    EXPECT_EQ(snapshot(), before);
    std::filesystem::permissions(path(document), std::filesystem::perms::owner_write, std::filesystem::perm_options::add);
  }
}

// A layout too short to hold its header is listed (its name is read where
// it stands) but cannot take the new name: the forms already rewritten get
// their bytes back and the table its old name, which reaches the disk as
// the new one had: a power cut does not bring back the undone rename.
TEST_F(TableDocuments, ADocumentThatCannotBeRewrittenUndoesTheOthers) {
  std::vector<unsigned char> cut = basedReport("T.YB");
  cut.resize(200);
  writeBytes("z.rd", cut);
  FolderBytes before = snapshot();
  storage_test::FolderFlushes flushes(folder);
  EXPECT_FALSE(cTableName(path("T.YB").c_str()).rename(path("U2.YB").c_str()));
  EXPECT_EQ(message().rfind("머리 정보를 읽을 수 없습니다.", 0), 0u) << message();
  EXPECT_EQ(snapshot(), before);
  ASSERT_EQ(flushes.names().size(), 2u);
  EXPECT_TRUE(flushes.names()[0].count("U2.YB"));
  EXPECT_TRUE(flushes.names()[1].count("T.YB"));
  EXPECT_FALSE(flushes.names()[1].count("U2.YB"));
}

// Renaming needs no room on the disk: the names are rewritten in place.
TEST_F(TableDocuments, RenamingWorksOnAFullDisk) {
  qoplat::armWriteFault(1, qoplat::WriteFault::DiskFull);
  int renamed = cTableName(path("T.YB").c_str()).rename(path("U2.YB").c_str());
  qoplat::armWriteFault(0, qoplat::WriteFault::DiskFull);
  EXPECT_TRUE(renamed) << message();
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes("a.fd").data() + kFormBaseAt)), "U2.YB");
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes("r.rd").data() + kReportBaseAt)), "U2.YB");
}

// Every rename and deletion on the way is made to fail in turn: the folder
// is then exactly as it was.
TEST_F(TableDocuments, FailingAtEachStepLeavesTableAndDocumentsWhole) {
  for (bool kill : {false, true}) {
    for (int nth = 1;; ++nth) {
      SCOPED_TRACE(std::string(kill ? "kill " : "rename ") + std::to_string(nth));
      FolderBytes before = snapshot();
      qoErrorClear();
      qoplat::armNameChangeFault(nth);
      int done = kill ? cTableName(path("T.YB").c_str()).kill() : cTableName(path("T.YB").c_str()).rename(path("U2.YB").c_str());
      bool hit = qoplat::nameChangesSinceArmed() >= nth;
      qoplat::armNameChangeFault(0);
      if (!hit) {
        EXPECT_TRUE(done);
        EXPECT_GT(nth, 1);
        break;
      }
      if (done) {
        // Past the deciding step the change stands; start again whole.
        for (const std::string& name : files())
          if (name != "sub" && name != "dir.fd") std::filesystem::remove(path(name));
        std::filesystem::remove_all(path("sub"));
        makeFolder();
        continue;
      }
      EXPECT_EQ(snapshot(), before);
    }
    for (const std::string& name : files())
      if (name != "dir.fd") std::filesystem::remove_all(path(name));
    makeFolder();
  }
}

}  // namespace
