// Operations on whole form documents: deleting and renaming with the side
// file, the project stamp, and the copy in the present format.
#include <string>

#include "core/messages.h"
#include "storage/tables/any_file.h"
#include "tests/forms/form_file_fixture.h"
#include "tests/forms/old_form_writer.h"

namespace formfiletest {
namespace {

class FormFileOps : public FormFiles {
 protected:
  // A saved form, with a side file beside it when asked.
  void makeForm(const std::string& name, const char* stamp = "", bool side = false) {
    cFormHeader form;
    buildEveryKindForm(form);
    form.projectStamp = stamp;
    ASSERT_EQ(save(form, name), 1);
    if (side) folder.write(name + "D", "SIDE");
  }
};

TEST_F(FormFileOps, KillDeletesTheFormWithItsSideFile) {
  makeForm("F.FD", "", true);
  cFormFile file(path("F.FD").c_str());
  EXPECT_EQ(file.kill(), 1);
  EXPECT_FALSE(folder.exists("F.FD"));
  EXPECT_FALSE(folder.exists("F.FDD"));
  EXPECT_EQ(file.kill(), 1) << "a form that is gone";
}

TEST_F(FormFileOps, KillKeepsAFormOfAnotherProjectOrOneThatIsNoForm) {
  makeForm("F.FD", "OTHER", true);
  folder.write("X.FD", "not a form at all");
  for (const char* name : {"F.FD", "X.FD"}) {
    qoErrorClear();
    cFormFile file(path(name).c_str());
    EXPECT_EQ(file.kill(), 0) << name;
    EXPECT_TRUE(folder.exists(name)) << name;
    EXPECT_NE(message(), "") << name;
  }
  EXPECT_EQ(folder.read("F.FDD"), "SIDE");
}

TEST_F(FormFileOps, RenameMovesBothOrNeither) {
  makeForm("F.FD", "", true);
  std::string form = folder.read("F.FD");
  cFormFile file(path("F.FD").c_str());
  ASSERT_EQ(file.rename(path("G.FD").c_str()), 1);
  EXPECT_EQ(folder.read("G.FD"), form);
  EXPECT_EQ(folder.read("G.FDD"), "SIDE");
  EXPECT_FALSE(folder.exists("F.FD"));
  EXPECT_FALSE(folder.exists("F.FDD"));

  // The side file's new place is taken: the form stays too.
  folder.write("H.FDD", "TAKEN");
  cFormFile moved(path("G.FD").c_str());
  EXPECT_EQ(moved.rename(path("H.FD").c_str()), 0);
  EXPECT_EQ(folder.read("G.FD"), form);
  EXPECT_EQ(folder.read("G.FDD"), "SIDE");
  EXPECT_FALSE(folder.exists("H.FD"));
  EXPECT_EQ(folder.read("H.FDD"), "TAKEN");

  cFormFile missing(path("NONE.FD").c_str());
  EXPECT_EQ(missing.rename(path("NEW.FD").c_str()), 0);
}

TEST_F(FormFileOps, SettingAndClearingTheProjectStamp) {
  makeForm("F.FD");
  cFormFile file(path("F.FD").c_str());
  ASSERT_EQ(file.setProjectStamp("P1"), 1);
  EXPECT_EQ(folder.read("F.FD").substr(166, 3), std::string("P1") + '\0');
  qoApp()->setProjectStamp("P1");
  EXPECT_EQ(file.setProjectStamp("P1"), 1);
  EXPECT_EQ(file.setProjectStamp("P2"), 0);
  EXPECT_EQ(message(), kMsgTableOfOtherProject);
  EXPECT_EQ(file.clearProjectStamp("P2"), 0);
  EXPECT_EQ(message(), kMsgTableOfOtherProject);
  EXPECT_EQ(folder.read("F.FD").substr(166, 3), std::string("P1") + '\0');
  ASSERT_EQ(file.clearProjectStamp("P1"), 1);
  EXPECT_EQ(folder.read("F.FD").substr(166, 2), std::string(2, '\0'));
  EXPECT_EQ(file.clearProjectStamp("P1"), 1) << "nothing to clear";

  // The running program of another project cannot touch it at all.
  ASSERT_EQ(file.setProjectStamp("P1"), 1);
  qoApp()->setProjectStamp("P2");
  EXPECT_EQ(file.clearProjectStamp("P1"), 0);
  EXPECT_NE(message().find(kMsgTableOfOtherProject), std::string::npos);
}

TEST_F(FormFileOps, TheCopyIsOfThePresentVersionWithTheNewBaseTable) {
  folder.write("NEW.YB", "table");
  qotest::OldForm old;
  old.version = 300;
  old.base = "OLD.YB";
  old.root.kind = ITEM_BACKGROUND;
  folder.write("OLD.FD", qotest::writeOldForm(old));
  std::string before = folder.read("OLD.FD");
  ASSERT_EQ(formCopyDocument(path("OLD.FD").c_str(), path("COPY.FD").c_str(), path("NEW.YB").c_str()), 1);
  std::string copy = folder.read("COPY.FD");
  EXPECT_EQ(qotest::u16At(copy, 2), 339);
  EXPECT_EQ(copy.substr(24, 7), std::string("NEW.YB") + '\0');
  EXPECT_EQ(folder.read("OLD.FD"), before);

  // Without a new base table the form keeps its own (when it is there).
  folder.write("OLD.YB", "table");
  ASSERT_EQ(formCopyDocument(path("OLD.FD").c_str(), path("COPY2.FD").c_str(), nullptr), 1);
  EXPECT_EQ(folder.read("COPY2.FD").substr(24, 7), std::string("OLD.YB") + '\0');

  EXPECT_EQ(formCopyDocument(path("NONE.FD").c_str(), path("COPY3.FD").c_str(), nullptr), 0);
  EXPECT_FALSE(folder.exists("COPY3.FD"));
}

// A document named by its file alone (as the language's document
// built-ins name it) is deleted, renamed and stamped by the forms' rules,
// which the library's start put in place.
TEST_F(FormFileOps, DocumentsByNameFollowTheFormRules) {
  makeForm("F.FD", "", true);
  qoApp()->setProjectStamp("P1");
  cAnyFile byName(path("F.FD").c_str());
  ASSERT_EQ(byName.setProjectStamp("P1"), 1) << message();
  EXPECT_EQ(folder.read("F.FD").substr(166, 3), std::string("P1") + '\0');
  EXPECT_EQ(byName.setProjectStamp("P2"), 0);
  EXPECT_EQ(message(), kMsgTableOfOtherProject);

  // Seen from another application: neither deleted nor moved.
  qoApp()->setProjectStamp("P2");
  EXPECT_EQ(cAnyFile(path("F.FD").c_str()).kill(), 0);
  EXPECT_EQ(cAnyFile(path("F.FD").c_str()).rename(path("G.FD").c_str()), 0);
  EXPECT_TRUE(folder.exists("F.FD"));
  EXPECT_EQ(folder.read("F.FDD"), "SIDE");

  // The side file's new place is taken: the form stays where it is too.
  qoApp()->setProjectStamp("P1");
  folder.write("H.FDD", "TAKEN");
  EXPECT_EQ(cAnyFile(path("F.FD").c_str()).rename(path("H.FD").c_str()), 0);
  EXPECT_TRUE(folder.exists("F.FD"));
  EXPECT_FALSE(folder.exists("H.FD"));
  ASSERT_EQ(cAnyFile(path("F.FD").c_str()).clearProjectStamp("P1"), 1);
  ASSERT_EQ(cAnyFile(path("F.FD").c_str()).kill(), 1);
  EXPECT_FALSE(folder.exists("F.FD"));
  EXPECT_FALSE(folder.exists("F.FDD"));

  // A file that only starts like a form is no form to delete.
  folder.write("X.FD", "FD but nothing more");
  EXPECT_EQ(cAnyFile(path("X.FD").c_str()).kill(), 0);
  EXPECT_TRUE(folder.exists("X.FD"));
}

}  // namespace
}  // namespace formfiletest
