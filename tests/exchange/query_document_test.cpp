// Query documents: the bytes a save writes, documents of every version read
// back (field lists of older versions converted), kind names in either
// language, damaged and foreign documents refused, and the project stamp.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/error_state.h"
#include "core/messages.h"
#include "platform/files/write_faults.h"
#include "platform/testkit/message_boxes.h"
#include "query_files.h"
#include "services/app_info.h"
#include "storage/tables/any_file.h"
#include "storage/tables/query_document.h"
#include "tests/storage/temp_folder.h"
#include "tests/support/error_text.h"

namespace exchange_test {
namespace {

// The program's stamp sits in the application object and outlives a test, so the fixture empties
// it before and after each one. A stamp set by one test then cannot decide which documents the
// next may load.
class QueryDocument : public storage_test::TempFolder {
 protected:
  void SetUp() override {
    TempFolder::SetUp();
    qoApp()->setProjectStamp("");
  }
  void TearDown() override {
    qoApp()->setProjectStamp("");
    TempFolder::TearDown();
  }
  std::string doc(const char* name = "Q.YQ") const { return path(name); }
};

// The expected bytes come from queryBytes, which does not use the saving code, so an error made
// alike in save and load cannot hide. The second step sets parameters 0 and 5; the four between
// are expected as texts of length 0, because a stored step has six parameters whatever was set.
TEST_F(QueryDocument, SaveWritesTheLayoutByteForByteAndLoadsItBack) {
  cQryList list;
  cQry* file = list.append();
  file->setAct(QRY_FILE);
  file->comment = "사람";
  file->setParam(0, "ADDRESS.YB");
  cQry* sum = list.append();
  sum->setAct(QRY_SUMMARY);
  sum->flags = 1;
  sum->setParam(0, "번호");
  sum->setParam(5, "값");
  ASSERT_EQ(cQueryFile(doc().c_str()).save(list), 1) << message();
  std::vector<unsigned char> want =
      queryBytes({{"FILE", "사람", 0, {"ADDRESS.YB"}}, {"SUMMARY", "", 1, {"번호", "", "", "", "", "값"}}});
  EXPECT_EQ(bytes("Q.YQ"), want);

  cQryList back;
  ASSERT_EQ(cQueryFile(doc().c_str()).load(back), 1) << message();
  ASSERT_EQ(back.count(), 2);
  EXPECT_EQ(back.item(0)->act(), QRY_FILE);
  EXPECT_STREQ(back.item(0)->comment, "사람");
  EXPECT_STREQ(back.item(0)->param(0), "ADDRESS.YB");
  EXPECT_EQ(back.item(1)->flags, 1);
  EXPECT_STREQ(back.item(1)->param(5), "값");
  ASSERT_EQ(cQueryFile(path("R.YQ").c_str()).save(back), 1);
  EXPECT_EQ(bytes("R.YQ"), want) << "a loaded document saves to the same bytes";
}

TEST_F(QueryDocument, AnEmptyListIsAHeaderOfThirtyTwoBytes) {
  cQryList list;
  ASSERT_EQ(cQueryFile(doc().c_str()).save(list), 1);
  EXPECT_EQ(bytes("Q.YQ"), queryBytes({}));
  EXPECT_EQ(bytes("Q.YQ").size(), 32u);
  cQryList back;
  // A step is put in beforehand: the count of 0 below then shows that load replaces what the list
  // held and does not add to it.
  back.append();
  EXPECT_EQ(cQueryFile(doc().c_str()).load(back), 1);
  EXPECT_EQ(back.count(), 0);
}

TEST_F(QueryDocument, KindNamesReadInEitherLanguageAndAreWrittenInEnglish) {
  struct Case {
    const char* stored;
    int kind;
    const char* written;
  } cases[] = {
      {"모으기", QRY_SELECT, "SELECT"},       {"SELECT", QRY_SELECT, "SELECT"},
      {"합침", QRY_JOIN, "JOIN"},             {"결합(서류선택)", QRY_UNION_FILE, "UNION(File)"},
      {"UNION(Result)", QRY_UNION_RESULT, "UNION(Result)"},
      {"select", QRY_COMMENT, "(COMMENT)"},   {"NOSUCH", QRY_COMMENT, "(COMMENT)"},
  };
  // The parameter x has to survive even where the name is unknown and the step turns into a
  // comment. Names are matched with regard to case: "select" ends as (COMMENT).
  for (const Case& c : cases) {
    writeBytes("Q.YQ", queryBytes({{c.stored, "", 0, {"x"}}}));
    cQryList list;
    ASSERT_EQ(cQueryFile(doc().c_str()).load(list), 1) << c.stored;
    EXPECT_EQ(list.item(0)->act(), c.kind) << c.stored;
    ASSERT_EQ(cQueryFile(doc().c_str()).save(list), 1);
    EXPECT_EQ(bytes("Q.YQ"), queryBytes({{c.written, "", 0, {"x"}}})) << c.stored;
  }
  cQry step;
  step.setAct(12);
  EXPECT_EQ(step.act(), QRY_COMMENT) << "a stored code of 10 or more reads as a comment";
  EXPECT_STREQ(step.actName(), "(설명)");
}

// In versions 0 and 9 the list is pairs parted by commas, and each whole pair becomes a group of
// five with 16;10;0 added: A,B,C gives A;B;16;10;0 and the single C is dropped. Version 10 has
// groups of four; the fifth value added is 2 where the third is 3, and 0 where it is 2. Lists of
// versions 11 and 12 are taken as they stand.
TEST_F(QueryDocument, FieldListsOfOlderVersionsAreConverted) {
  struct Case {
    int32_t version;
    const char* stored;
    const char* loaded;
  } cases[] = {
      {9, "A,B,C,D", "A;B;16;10;0;C;D;16;10;0"},
      {9, "A,B,C", "A;B;16;10;0"},
      {0, "A,,C,D", "A;;16;10;0;C;D;16;10;0"},
      {10, "A;B;3;12;C;D;2;10", "A;B;3;12;2;C;D;2;10;0"},
      {10, "A;B;3;12;C;D;2", "A;B;3;12;2"},
      {11, "A;B;3;12;2", "A;B;3;12;2"},
      {12, "A;B;3;12;2", "A;B;3;12;2"},
  };
  for (const Case& c : cases) {
    // The SORT step carries A,B, which would pass for an old pair, so it shows that conversion
    // goes by the step's kind and not by the look of its text.
    writeBytes("Q.YQ", queryBytes({{"FIELD", "", 0, {c.stored}}, {"SORT", "", 0, {"A,B"}}}, c.version));
    cQryList list;
    ASSERT_EQ(cQueryFile(doc().c_str()).load(list), 1) << c.stored;
    EXPECT_STREQ(list.item(0)->param(0), c.loaded) << "version " << c.version << ": " << c.stored;
    EXPECT_STREQ(list.item(1)->param(0), "A,B") << "only FIELD steps are converted";
    ASSERT_EQ(cQueryFile(doc().c_str()).save(list), 1);
    // No version is passed here, so 11 is expected whatever was loaded; a converted list is thus
    // not converted again at the next load.
    EXPECT_EQ(bytes("Q.YQ"), queryBytes({{"FIELD", "", 0, {c.loaded}}, {"SORT", "", 0, {"A,B"}}}));
  }
}

TEST_F(QueryDocument, DamagedAndForeignDocumentsAreRefusedWithTheirMessages) {
  std::vector<unsigned char> good = queryBytes({{"FILE", "a", 0, {"T.YB"}}});
  std::vector<unsigned char> badTag = good;
  badTag[0] = 'X';
  // The last parameter is empty, so its four length bytes end the document; taking three off
  // leaves one byte of that length.
  std::vector<unsigned char> cut(good.begin(), good.end() - 3);
  // The length grows from 4 to 127, while 41 bytes follow it.
  std::vector<unsigned char> longText = good;
  longText[32] = 0x7F;  // the kind name's length reaches past the end
  std::vector<unsigned char> hugeCount = good;
  // Byte 15 is the highest of the step count, which turns from 1 into 1,073,741,825. The load has
  // to fail at the end of the data, whatever the count announces.
  hugeCount[15] = 0x40;
  struct Case {
    const char* what;
    std::vector<unsigned char> data;
    const char* message;
    bool headerRefused;  // deleting it is refused too
  } cases[] = {
      {"wrong tag", badTag, kMsgNotQueryFile, true},
      {"short header", std::vector<unsigned char>(good.begin(), good.begin() + 20), kMsgNotQueryFile, true},
      {"cut step", cut, kMsgBadFileStructure, false},
      {"length past the end", longText, kMsgBadFileStructure, false},
      {"count past the end", hugeCount, kMsgBadFileStructure, false},
      {"other program", queryBytes({{"FILE", "", 0, {}}}, 11, "OTHER"), kMsgTableOfOtherProject, true},
  };
  for (const Case& c : cases) {
    writeBytes("Q.YQ", c.data);
    // Emptied for each case, so that message() tells of this load and not of a refusal from the
    // round before.
    qoErrorClear();
    cQryList list;
    EXPECT_EQ(cQueryFile(doc().c_str()).load(list), 0) << c.what;
    EXPECT_EQ(message(), std::string(c.message) + "\n" + kMsgLabelFileName + " : " + doc()) << c.what;
    if (!c.headerRefused) continue;
    EXPECT_EQ(cQueryFile(doc().c_str()).kill(), 0) << c.what;
    EXPECT_EQ(bytes("Q.YQ"), c.data) << c.what << ": a refused delete leaves the file";
  }
}

TEST_F(QueryDocument, StampingBindsTheDocumentToOneProgram) {
  writeBytes("Q.YQ", queryBytes({{"FILE", "", 0, {"T.YB"}}}));
  cQueryFile q(doc().c_str());
  ASSERT_EQ(q.setProjectStamp("PROJ1"), 1) << message();
  ASSERT_EQ(q.setProjectStamp("PROJ1"), 1) << "the same stamp again";
  EXPECT_EQ(bytes("Q.YQ"), queryBytes({{"FILE", "", 0, {"T.YB"}}}, 11, "PROJ1"));
  // With PROJ1 in the header another stamp is refused. The message has no line with the file name
  // here, unlike that of a refused load.
  EXPECT_EQ(q.setProjectStamp("PROJ2"), 0);
  EXPECT_EQ(message(), kMsgTableOfOtherProject);

  cQryList list;
  // The program's stamp is still empty at this point, and an empty one does not open a stamped
  // document.
  EXPECT_EQ(q.load(list), 0) << "a program without the stamp";
  qoApp()->setProjectStamp("PROJ1");
  ASSERT_EQ(q.load(list), 1) << message();
  EXPECT_EQ(q.clearProjectStamp("PROJ2"), 0);
  EXPECT_EQ(message(), kMsgTableOfOtherProject);
  // The list came from a stamped document and the program carries PROJ1 too, yet the new
  // document's header stays without a stamp.
  ASSERT_EQ(cQueryFile(path("S.YQ").c_str()).save(list), 1);
  EXPECT_EQ(bytes("S.YQ"), queryBytes({{"FILE", "", 0, {"T.YB"}}})) << "a save writes no stamp";
  ASSERT_EQ(q.clearProjectStamp("PROJ1"), 1);
  EXPECT_EQ(bytes("Q.YQ"), queryBytes({{"FILE", "", 0, {"T.YB"}}}));
  EXPECT_EQ(q.clearProjectStamp("PROJ1"), 1) << "an unstamped document";
  // Through the document class of the work folder.
  ASSERT_EQ(cAnyFile(doc().c_str()).setProjectStamp("PROJ1"), 1) << message();
  EXPECT_EQ(bytes("Q.YQ"), queryBytes({{"FILE", "", 0, {"T.YB"}}}, 11, "PROJ1"));
}

TEST_F(QueryDocument, AStampLongerThanTheHeaderKeepsStillAdmitsItsOwnProgram) {
  const char* stamp = "PROJECT-STAMP-0123456789";
  writeBytes("Q.YQ", queryBytes({{"FILE", "", 0, {"T.YB"}}}));
  ASSERT_EQ(cQueryFile(doc().c_str()).setProjectStamp(stamp), 1) << message();
  // The header keeps 15 bytes, here PROJECT-STAMP-0, so load has to compare no further than that;
  // a comparison of the whole texts would shut the program out of its own document.
  EXPECT_EQ(bytes("Q.YQ"), queryBytes({{"FILE", "", 0, {"T.YB"}}}, 11, std::string(stamp, 15)));
  qoApp()->setProjectStamp(stamp);
  cQryList list;
  ASSERT_EQ(cQueryFile(doc().c_str()).load(list), 1) << message();
  EXPECT_STREQ(list.item(0)->param(0), "T.YB");
  qoApp()->setProjectStamp("PROJECT-STAMP-0");
  EXPECT_EQ(cQueryFile(doc().c_str()).load(list), 1) << "the stamp as far as the header keeps it";
  // X stands at the fifteenth place, the last one kept, so this stamp differs within the part
  // compared.
  qoApp()->setProjectStamp("PROJECT-STAMP-X");
  EXPECT_EQ(cQueryFile(doc().c_str()).load(list), 0);
  EXPECT_EQ(message(), std::string(kMsgTableOfOtherProject) + "\n" + kMsgLabelFileName + " : " + doc());
}

// Rename and kill read the document before they touch the file, so one that may not be loaded
// stays where it is. For the same reason, killing a file that is gone returns 0.
TEST_F(QueryDocument, DeleteAndRenameLoadTheDocumentFirst) {
  writeBytes("Q.YQ", queryBytes({{"FILE", "", 0, {"T.YB"}}}, 11, "OTHER"));
  EXPECT_EQ(cQueryFile(doc().c_str()).rename(path("N.YQ").c_str()), 0);
  EXPECT_EQ(message(), std::string(kMsgTableOfOtherProject) + "\n" + kMsgLabelFileName + " : " + doc());
  EXPECT_FALSE(exists("N.YQ"));
  writeBytes("Q.YQ", queryBytes({{"FILE", "", 0, {"T.YB"}}}));
  ASSERT_EQ(cQueryFile(doc().c_str()).rename(path("N.YQ").c_str()), 1) << message();
  EXPECT_TRUE(exists("N.YQ"));
  EXPECT_EQ(cQueryFile(path("N.YQ").c_str()).kill(), 1);
  EXPECT_FALSE(exists("N.YQ"));
  EXPECT_EQ(cQueryFile(path("N.YQ").c_str()).kill(), 0) << "nothing to read";
}

TEST_F(QueryDocument, ASaveThatMeetsAFullDiskKeepsTheDocumentAsItWas) {
  std::vector<unsigned char> old = queryBytes({{"FILE", "old", 0, {"T.YB"}}});
  writeBytes("Q.YQ", old);
  cQryList list;
  for (int i = 0; i < 200; ++i) {
    cQry* step = list.append();
    step->setAct(QRY_SELECT);
    step->setParam(0, std::string(100, 'x').c_str());
  }
  qoplat::testkit::MessageBoxRecorder boxes;  // a failed write is shown at once
  // Armed just for the save and disarmed before anything is checked, so that no fault is left over
  // for later writes.
  qoplat::armWriteFault(1, qoplat::WriteFault::DiskFull);
  int saved = cQueryFile(doc().c_str()).save(list);
  qoplat::armWriteFault(0, qoplat::WriteFault::DiskFull);
  EXPECT_EQ(saved, 0);
  EXPECT_EQ(boxes.shown().size(), 1u);
  EXPECT_EQ(bytes("Q.YQ"), old);
  std::vector<std::string> left;
  // A half-written helper file beside Q.YQ would fail here even though the old bytes survived.
  for (const auto& entry : std::filesystem::directory_iterator(folder)) left.push_back(entry.path().filename());
  EXPECT_EQ(left, std::vector<std::string>{"Q.YQ"});
}

// An empty item in front or in the middle keeps its place, so a,,b gives three items, while a
// separator at the end opens no further one. The empty text gives no item rather than one empty
// item.
TEST_F(QueryDocument, ListsAreCutAtEverySeparator) {
  struct Case {
    const char* text;
    std::vector<std::string> items;
  } cases[] = {{"", {}}, {"a", {"a"}}, {"a,b", {"a", "b"}}, {"a,,b", {"a", "", "b"}}, {"a,", {"a"}}, {",a", {"", "a"}}};
  for (const Case& c : cases) EXPECT_EQ(queryCutList(c.text, ','), c.items) << c.text;
}

}  // namespace
}  // namespace exchange_test
