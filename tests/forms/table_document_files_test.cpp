// The forms and report layouts of a table's folder that are based on it,
// as deleting and renaming the table find them, and what renaming the
// table does to a saved form.
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "core/value_type.h"
#include "forms/table_document_files.h"
#include "storage/tables/any_file.h"
#include "storage/tables/field.h"
#include "storage/tables/table_name.h"
#include "tests/forms/form_file_fixture.h"

namespace formfiletest {
namespace {

// A report layout's header names its base table at offset 32.
std::string reportNaming(const std::string& base, char magic1 = 'R', char magic2 = 'D') {
  std::string b(512, '\0');
  b[0] = magic1;
  b[1] = magic2;
  b.replace(32, base.size(), base);
  return b;
}

class TableDocumentFiles : public FormFiles {
 protected:
  // A saved form whose header names base: a form is saved with a base
  // table that exists, so the name is put in its place afterwards.
  void makeForm(const std::string& name, const std::string& base) {
    cFormHeader form;
    buildEveryKindForm(form);
    ASSERT_EQ(save(form, name), 1);
    std::string bytes = folder.read(name);
    std::string field(80, '\0');
    field.replace(0, base.size(), base);
    bytes.replace(24, 80, field);
    folder.write(name, bytes);
  }
  void makeTable(const std::string& name) {
    cFldList list;
    cFld* f = list.append();
    f->setName("A");
    f->type = TYPE_INT;
    ASSERT_TRUE(cTableName(path(name).c_str()).createTable(list, nullptr));
  }
  static std::vector<std::string> namesOf(const cVFiles& files) {
    std::vector<std::string> names;
    for (int i = 0; i < files.count(); ++i) names.push_back(files.file(i));
    std::sort(names.begin(), names.end());
    return names;
  }
};

TEST_F(TableDocumentFiles, ListsTheDocumentsNamingTheTableWhateverTheCase) {
  makeForm("a.FD", "T.YB");
  makeForm("b.fd", "t.yb");
  makeForm(".hidden.FD", "T.YB");
  makeForm("other.FD", "U.YB");
  makeForm("nobase.FD", "");
  std::string notForm = folder.read("a.FD");
  notForm[0] = 'X';
  folder.write("x.FD", notForm);
  std::filesystem::create_directory(folder / "dir.FD");
  folder.write("a.FDD", "SIDE");
  folder.write("r.RD", reportNaming("T.YB"));
  folder.write("R2.rd", reportNaming("t.YB"));
  // A layout's base table is read where it stands, whatever the file holds.
  folder.write("odd.RD", reportNaming("T.YB", 'Z', 'Z'));
  folder.write("u.RD", reportNaming("U.YB"));
  folder.write("short.RD", "RD");
  const std::string table = path("T.YB");
  EXPECT_EQ(namesOf(cVFiles(table.c_str(), ANYFILE_FORM)), (std::vector<std::string>{".hidden.FD", "a.FD", "b.fd"}));
  EXPECT_EQ(namesOf(cVFiles(table.c_str(), ANYFILE_REPORT)), (std::vector<std::string>{"R2.rd", "odd.RD", "r.RD"}));
  for (int kind : {1, 2, 0, 16}) EXPECT_EQ(cVFiles(table.c_str(), static_cast<uint16_t>(kind)).count(), 0) << kind;
  // Only the table's name counts: a table of that name elsewhere finds the
  // forms of its own folder.
  EXPECT_EQ(cVFiles((folder / "dir.FD/T.YB").c_str(), ANYFILE_FORM).count(), 0);
  EXPECT_EQ(message(), "");
}

TEST_F(TableDocumentFiles, DeletingADocumentTakesTheFileAlone) {
  makeForm("a.FD", "T.YB");
  folder.write("a.FDD", "SIDE");
  cVFiles* files = new_cVFiles(path("T.YB").c_str(), ANYFILE_FORM);
  ASSERT_NE(files, nullptr);
  ASSERT_EQ(files->count(), 1);
  EXPECT_EQ(files->file(1), nullptr);
  EXPECT_EQ(files->file(-1), nullptr);
  EXPECT_EQ(files->deleteFile(1), 0);
  EXPECT_TRUE(folder.exists("a.FD"));
  EXPECT_EQ(files->deleteFile(0), 1);
  EXPECT_FALSE(folder.exists("a.FD"));
  EXPECT_EQ(folder.read("a.FDD"), "SIDE");
  delete_cVFiles(files);
  delete_cVFiles(nullptr);
}

// A saved form follows its table to the new name and reads back whole,
// with its base table changed and nothing else.
TEST_F(TableDocumentFiles, ARenamedTablesFormOpensTheRenamedTable) {
  makeTable("T.YB");
  makeForm("a.FD", "T.YB");
  cFormHeader before;
  ASSERT_EQ(load(before, "a.FD"), 1);
  std::string bytesBefore = folder.read("a.FD");
  ASSERT_TRUE(cTableName(path("T.YB").c_str()).rename(path("Sales 2.YB").c_str())) << message();
  std::string bytesAfter = folder.read("a.FD");
  ASSERT_EQ(bytesAfter.size(), bytesBefore.size());
  std::string field(80, '\0');
  field.replace(0, 10, "Sales 2.YB");
  EXPECT_EQ(bytesAfter.substr(24, 80), field);
  EXPECT_EQ(bytesAfter.substr(0, 24) + bytesAfter.substr(104), bytesBefore.substr(0, 24) + bytesBefore.substr(104));
  cFormHeader after;
  ASSERT_EQ(load(after, "a.FD"), 1);
  EXPECT_EQ(std::string(after.baseTable), completed("Sales 2.YB"));
  cString base;
  EXPECT_TRUE(cAnyFile(path("a.FD").c_str()).basefile(base));
  EXPECT_TRUE(cTableName(base.data()).fldCount() == 1) << base.data();
  EXPECT_TRUE(cTableName(path("Sales 2.YB").c_str()).kill());
  EXPECT_FALSE(folder.exists("a.FD"));
}

}  // namespace
}  // namespace formfiletest
