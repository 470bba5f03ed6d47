/*
 * Checks the class that handles a file of any kind by its path: it finds the kind from the header
 * and the extension, then names the base table, stamps, renames or deletes as that kind requires.
 * Small files written byte by byte stand for the kinds, while real tables and queries are made
 * where their own classes must take part. The tests that rename or delete forms first take out the
 * installed form rules and put them back at the end, because those rules are shared by the whole
 * process. Armed folder flush faults show what is left after a rename or delete that cannot reach
 * the disk.
 */
#include "storage/tables/any_file.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "core/value_type.h"
#include "platform/files/write_faults.h"
#include "storage/files/form_documents.h"
#include "storage/files/query_file.h"
#include "storage/tables/field.h"
#include "storage/tables/query_document.h"
#include "storage/tables/table_name.h"
#include "tests/storage/folder_flushes.h"
#include "tests/storage/temp_folder.h"

namespace {

using storage_test::TempFolder;

class AnyFile : public TempFolder {
 protected:
  bool createTable(const char* name) {
    cFldList list;
    cFld* f = list.append();
    f->setName("A");
    f->type = TYPE_INT;
    return cTableName(path(name).c_str()).createTable(list, nullptr);
  }
  // A set, so that a folder listing can be compared directly with the names recorded at a flush.
  std::set<std::string> fileSet() const {
    std::vector<std::string> names = files();
    return {names.begin(), names.end()};
  }
};

// Neither header nor extension is enough alone: "YB" bytes give 1 in t.yb, 17 in x.~yb and 7 in
// x.txt. A missing file gives 0 as a .yb but 7 as an .RTF, where the extension settles it without
// a header.
TEST_F(AnyFile, KindsFromHeadersAndExtensions) {
  writeBytes("x.txt", {'Y', 'B', 0, 0});
  writeBytes("x.~yb", {'Y', 'B', 0, 0});
  writeBytes("q.yq", {'Q', 'O', 'Q', 'U', 'E', 'R', 'Y', 1});
  writeBytes("p.qop", {'Q', 'O', 'P', 0});
  writeBytes("f.fd", {'F', 'D'});
  writeBytes("r.rd", {'R', 'D', 1});
  writeBytes("o.dat", {'Z'});
  writeBytes("t.yb", {'Y', 'B', 0x2E, 1});
  struct {
    const char* name;
    uint16_t kind;
  } cases[] = {{"x.txt", 7}, {"x.~yb", 17}, {"q.yq", 2}, {"p.qop", 6}, {"f.fd", 3},
               {"r.rd", 4},  {"o.dat", 16}, {"t.yb", 1},  {"missing.yb", 0}, {"missing.RTF", 7}};
  for (auto& c : cases) {
    cAnyFile file(path(c.name).c_str());
    EXPECT_EQ(file.fileType(), c.kind) << c.name;
  }
}

TEST_F(AnyFile, MissingFileIsAskedAgainAndAssignmentForgetsTheKind) {
  cAnyFile file(path("t.yb").c_str());
  // A kind of 0 must not be remembered: the same object finds 1 once the file is there. A kind
  // that was found has to be dropped on assignment, or f.fd would still answer 1.
  EXPECT_EQ(file.fileType(), 0);
  writeBytes("t.yb", {'Y', 'B'});
  EXPECT_EQ(file.fileType(), 1);
  writeBytes("f.fd", {'F', 'D'});
  file = path("f.fd").c_str();
  EXPECT_EQ(file.fileType(), 3);
  // Deleting a file that is not there counts as success.
  EXPECT_TRUE(cAnyFile(path("missing").c_str()).kill());
}

TEST_F(AnyFile, BaseTableAndStampsByKind) {
  writeBytes("q.yq", {'Q', 'O', 'Q', 'U', 'E', 'R', 'Y'});
  writeBytes("n.txt", {'a'});
  cString base;
  // This query is a bare header, and asking for its base table is an error; a text file has no
  // base table either, but there the call succeeds with a blank name.
  EXPECT_FALSE(cAnyFile(path("q.yq").c_str()).basefile(base));
  EXPECT_EQ(message(), "Invalid file type.\n하던 일 : basefile()");
  EXPECT_TRUE(cAnyFile(path("n.txt").c_str()).basefile(base));
  EXPECT_TRUE(base.isBlank());
  EXPECT_FALSE(cAnyFile(path("n.txt").c_str()).setProjectStamp("S"));
  EXPECT_EQ(message(), "서류의 형식이 맞지 않습니다.");
}

// Forms and reports name their base table in their 512-byte header: a form
// at offset 24 (80 bytes), a report at offset 32 (128 bytes), without a
// folder; the name lies in the document's own folder, ".YB" when it has no
// extension.
TEST_F(AnyFile, FormsAndReportsNameTheirBaseTableInTheirHeader) {
  // Builds a header of zeros with the two magic bytes and the name at its offset. No NUL is
  // written after the name, so a long one runs on past its field.
  auto document = [](const char* magic, int at, const std::string& base, size_t size = 512) {
    std::vector<unsigned char> bytes(size, 0);
    bytes[0] = static_cast<unsigned char>(magic[0]);
    bytes[1] = static_cast<unsigned char>(magic[1]);
    for (size_t i = 0; i < base.size() && at + i < size; ++i) bytes[at + i] = static_cast<unsigned char>(base[i]);
    return bytes;
  };
  // The folder is put before the name as the host writes paths.
  auto beside = [this](const std::string& name) { return folder + "/" + name; };
  std::vector<unsigned char> unterminated = document("FD", 24, std::string(100, 'k'));
  // Marks one place in the run of k's: byte 30 is the name's seventh (30 - 24 = 6). The expected
  // name is thus 6 k's, the x and 72 k's, 79 in all, and then ".YB"; the k's past the field must
  // not show.
  unterminated[30] = 'x';  // a name that fills its whole field keeps 79 bytes
  struct {
    const char* file;
    std::vector<unsigned char> bytes;
    std::string expected;
  } cases[] = {
      {"address.fd", document("FD", 24, "ADDRESS.YB"), beside("ADDRESS.YB")},
      {"plain.fd", document("FD", 24, "addr"), beside("addr.YB")},
      {"none.fd", document("FD", 24, ""), ""},
      {"short.fd", {'F', 'D', 1, 0}, ""},
      {"long.fd", unterminated, beside(std::string(6, 'k') + "x" + std::string(72, 'k') + ".YB")},
      {"list.rd", document("RD", 32, "SALES.YB"), beside("SALES.YB")},
      {"form name at 24 is no report's.rd", document("RD", 24, "WRONG.YB"), ""},
  };
  for (auto& c : cases) {
    writeBytes(c.file, c.bytes);
    cString base;
    // Succeeds for each case, also for a header without a name and for a form of only 4 bytes;
    // those two give a blank name, not an error.
    EXPECT_TRUE(cAnyFile(path(c.file).c_str()).basefile(base)) << c.file;
    EXPECT_EQ(std::string(base.isBlank() ? "" : base.data()), c.expected) << c.file;
  }
}

TEST_F(AnyFile, TablesGoThroughTheirOwnClass) {
  ASSERT_TRUE(createTable("t.yb"));
  // A side file of the table: the rename below must carry it along as u.ED, and the delete must
  // take it too.
  writeBytes("t.ED", {1});
  cAnyFile table(path("t.yb").c_str());
  cString base;
  EXPECT_TRUE(table.basefile(base));
  EXPECT_EQ(std::string(base.data()), path("t.yb"));
  EXPECT_TRUE(table.setProjectStamp("S"));
  EXPECT_EQ(bytes("t.yb")[36], 'S');
  EXPECT_TRUE(table.clearProjectStamp("S"));
  EXPECT_TRUE(table.rename(path("u.yb").c_str()));
  EXPECT_EQ(files(), (std::vector<std::string>{"u.ED", "u.yb"}));
  EXPECT_TRUE(cAnyFile(path("u.yb").c_str()).kill());
  EXPECT_TRUE(files().empty());
}

TEST_F(AnyFile, ATableWithASupervisorIsNotDeletedByEveryone) {
  ASSERT_TRUE(createTable("t.yb"));
  // Writes a supervisor's name straight into the table's header; with it there, the delete is
  // refused and the file stays.
  patch("t.yb", 512, {'b', 'o', 's', 's'});
  EXPECT_FALSE(cAnyFile(path("t.yb").c_str()).kill());
  EXPECT_EQ(message(), "관리자가 아닙니다.");
  EXPECT_TRUE(exists("t.yb"));
}

TEST_F(AnyFile, TemporaryTableIsDeletedAlone) {
  writeBytes("x.~yb", {'Y', 'B'});
  writeBytes("x.ED", {1});
  EXPECT_TRUE(cAnyFile(path("x.~yb").c_str()).kill());
  // Unlike a .yb table, which takes its .ED file with it, a .~yb leaves the .ED of the same name
  // alone.
  EXPECT_EQ(files(), (std::vector<std::string>{"x.ED"}));
}

// Before the forms put their own rules in place, a form is its files.
TEST_F(AnyFile, FormsTakeTheirSideFileAlong) {
  // The call returns the rules that were in place; they are kept to be put back at the end, since
  // later tests in the same process may rely on them.
  cFormDocuments* installed = setFormDocuments(nullptr);
  writeBytes("f.fd", {'F', 'D'});
  writeBytes("f.FDD", {'B', 'D'});
  EXPECT_TRUE(cAnyFile(path("f.fd").c_str()).rename(path("g.fd").c_str()));
  EXPECT_EQ(files(), (std::vector<std::string>{"g.FDD", "g.fd"}));
  EXPECT_TRUE(cAnyFile(path("g.fd").c_str()).kill());
  EXPECT_TRUE(files().empty());
  writeBytes("f.fd", {'F', 'D'});
  // With no form rules installed a form can still be renamed and deleted as files, but it cannot
  // be stamped.
  EXPECT_FALSE(cAnyFile(path("f.fd").c_str()).setProjectStamp("S"));
  EXPECT_EQ(message(), "Invalid file type.\n하던 일 : setProjectStamp()");
  setFormDocuments(installed);
}

// A document other than a table, renamed or deleted on its own, is so on
// the disk once the call returns: the folder is flushed once, after its
// files (a form with its side file) took their new names or went. A
// rename whose names cannot reach the disk puts the document back; a
// delete that cannot says so, its files gone all the same.
TEST_F(AnyFile, ADocumentRenamedOrDeletedAloneIsSoOnTheDisk) {
  cFormDocuments* installed = setFormDocuments(nullptr);
  // A document as a recipe: make runs twice for each one, because the first round ends with the
  // document deleted.
  struct Lone {
    const char* name;
    const char* renamed;
    std::function<void()> make;
  };
  const Lone documents[] = {
      {"f.fd", "g.fd",
       [this] {
         writeBytes("f.fd", {'F', 'D'});
         writeBytes("f.FDD", {'B', 'D'});
       }},
      {"q.yq", "r.yq", [this] { ASSERT_TRUE(cQueryFile(path("q.yq").c_str()).save(cQryList())); }},
      {"n.txt", "m.txt", [this] { writeBytes("n.txt", {'a'}); }},
      {"x.~yb", "y.~yb", [this] { writeBytes("x.~yb", {'Y', 'B'}); }},
      {"o.dat", "p.dat", [this] { writeBytes("o.dat", {'Z'}); }},
  };
  for (const Lone& document : documents) {
    SCOPED_TRACE(document.name);
    std::string name = path(document.name), renamed = path(document.renamed);
    document.make();
    {
      storage_test::FolderFlushes flushes(folder);
      EXPECT_TRUE(cAnyFile(name.c_str()).rename(renamed.c_str())) << message();
      ASSERT_EQ(flushes.names().size(), 1u);
      // The names recorded at the flush equal those in the folder now, so the flush came after the
      // last rename; one made between f.fd and f.FDD would show a mixed set.
      EXPECT_EQ(flushes.names()[0], fileSet());
      EXPECT_TRUE(exists(document.renamed));
    }
    {
      storage_test::FolderFlushes flushes(folder);
      EXPECT_TRUE(cAnyFile(renamed.c_str()).kill()) << message();
      ASSERT_EQ(flushes.names().size(), 1u);
      // Nothing was left in the folder at the flush, so a form's side file had gone before it as
      // well.
      EXPECT_TRUE(flushes.names()[0].empty());
    }
    document.make();
    std::vector<std::string> before = files();
    qoErrorClear();
    // Armed for the rename alone and disarmed before the checks; the delete below arms it afresh.
    qoplat::armFolderSyncFault(1);
    int moved = cAnyFile(name.c_str()).rename(renamed.c_str());
    qoplat::armFolderSyncFault(0);
    EXPECT_FALSE(moved);
    // The message names the path from before the rename, which is where the document is again.
    EXPECT_EQ(message(), "디스크 공간이 부족합니다.\r\n\n서류명 : " + name);
    EXPECT_EQ(files(), before);
    qoErrorClear();
    qoplat::armFolderSyncFault(1);
    int killed = cAnyFile(name.c_str()).kill();
    qoplat::armFolderSyncFault(0);
    EXPECT_FALSE(killed);
    EXPECT_EQ(message(), "디스크 공간이 부족합니다.\r\n\n서류명 : " + name);
    // The delete returned failure, yet the files are gone: unlike the rename it is not undone, so
    // a caller must not take the failure to mean that the document is still there.
    EXPECT_TRUE(files().empty());
  }
  setFormDocuments(installed);
}

}  // namespace
