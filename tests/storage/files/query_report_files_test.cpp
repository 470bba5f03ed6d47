// Query documents and report layouts handled as whole documents through
// cAnyFile: deleting, renaming, the base table and the project stamps,
// each checked on the bytes of the header.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "platform/files/write_faults.h"
#include "services/app_info.h"
#include "storage/files/query_file.h"
#include "storage/files/report_file.h"
#include "storage/tables/any_file.h"
#include "storage/tables/query_document.h"
#include "tests/storage/folder_flushes.h"
#include "tests/storage/temp_folder.h"

namespace {

using storage_test::TempFolder;

// A query document: its 32-byte header and one step's bytes after it.
std::vector<unsigned char> queryDocument(const std::string& stamp = "") {
  std::vector<unsigned char> b(32, 0);
  std::memcpy(b.data(), "QOQUERY", 7);
  b[8] = 11;
  b[12] = 1;
  std::memcpy(b.data() + 16, stamp.data(), stamp.size());
  const unsigned char step[] = {4, 0, 0, 0, 'F', 'I', 'L', 'E', 0, 0, 0, 0, 0, 0, 0, 0};
  b.insert(b.end(), std::begin(step), std::end(step));
  return b;
}

// A report layout: the 512-byte header and band bytes after it.
std::vector<unsigned char> reportLayout(const std::string& base, int version = 178, const std::string& stamp = "") {
  std::vector<unsigned char> b(512 + 40, 0);
  b[0] = 'R';
  b[1] = 'D';
  b[2] = static_cast<unsigned char>(version & 0xFF);
  b[3] = static_cast<unsigned char>(version >> 8);
  std::memcpy(b.data() + 32, base.data(), base.size());
  std::memcpy(b.data() + 260, stamp.data(), stamp.size());
  for (size_t i = 512; i < b.size(); ++i) b[i] = static_cast<unsigned char>(i * 7);
  return b;
}

class QueryReportFiles : public TempFolder {
 protected:
  void SetUp() override {
    TempFolder::SetUp();
    qoApp()->setProjectStamp("");
  }
  void TearDown() override {
    qoApp()->setProjectStamp("");
    TempFolder::TearDown();
  }
};

TEST_F(QueryReportFiles, QueryStampLivesInItsSixteenBytesAtOffsetSixteen) {
  writeBytes("q.yq", queryDocument());
  const std::vector<unsigned char> before = bytes("q.yq");
  cAnyFile query(path("q.yq").c_str());
  ASSERT_EQ(query.fileType(), ANYFILE_QUERY);
  // A stamp keeps at most 15 bytes and its NUL.
  EXPECT_TRUE(query.setProjectStamp("ABCDEFGHIJKLMNOPQ"));
  std::vector<unsigned char> stamped = before;
  std::memcpy(stamped.data() + 16, "ABCDEFGHIJKLMNO\0", 16);
  EXPECT_EQ(bytes("q.yq"), stamped);
  EXPECT_TRUE(query.setProjectStamp("ABCDEFGHIJKLMNO"));
  EXPECT_FALSE(query.setProjectStamp("OTHER"));
  EXPECT_EQ(message(), "다른 Project에 등록된 서류입니다.");
  EXPECT_FALSE(query.clearProjectStamp("OTHER"));
  EXPECT_TRUE(query.clearProjectStamp("ABCDEFGHIJKLMNO"));
  EXPECT_EQ(bytes("q.yq"), before);
  // Clearing an unstamped query writes nothing and succeeds.
  EXPECT_TRUE(query.clearProjectStamp("ANY"));
  EXPECT_EQ(bytes("q.yq"), before);
}

TEST_F(QueryReportFiles, QueryIsDeletedAndRenamedOnlyWhenItIsOneOfThisApplication) {
  writeBytes("mine.yq", queryDocument("APP"));
  writeBytes("theirs.yq", queryDocument("OTHER"));
  writeBytes("bad.yq", {'Q', 'O', 'Q', 'U', 'E', 'R', 'Y', 'X', 0, 0});
  qoApp()->setProjectStamp("APP");
  EXPECT_FALSE(cAnyFile(path("theirs.yq").c_str()).kill());
  EXPECT_EQ(message().substr(0, std::strlen("다른 Project에 등록된 서류입니다.")), "다른 Project에 등록된 서류입니다.");
  EXPECT_TRUE(exists("theirs.yq"));
  EXPECT_FALSE(cQueryFile(path("theirs.yq").c_str()).rename(path("x.yq").c_str()));
  EXPECT_FALSE(cAnyFile(path("bad.yq").c_str()).kill());
  EXPECT_EQ(message().substr(0, std::strlen("Query file이 아닙니다.")), "Query file이 아닙니다.");
  EXPECT_FALSE(cQueryFile(path("bad.yq").c_str()).setProjectStamp("APP"));
  EXPECT_TRUE(exists("bad.yq"));
  // A query is renamed as a plain file by the document layer.
  const std::vector<unsigned char> mine = bytes("mine.yq");
  EXPECT_TRUE(cAnyFile(path("mine.yq").c_str()).rename(path("moved.yq").c_str()));
  EXPECT_EQ(bytes("moved.yq"), mine);
  EXPECT_TRUE(cAnyFile(path("moved.yq").c_str()).kill());
  EXPECT_EQ(files(), (std::vector<std::string>{"bad.yq", "theirs.yq"}));
}

// A saved query is on the disk under its name once the save returns: its
// bytes are flushed before the new file takes the name, and the folder
// once after. A save that cannot make either durable is not reported
// done; one whose bytes never reached the disk keeps the old document.
TEST_F(QueryReportFiles, ASavedQueryIsOnTheDiskUnderItsNameWhenTheSaveReturns) {
  std::string q = path("Q.YQ");
  writeBytes("Q.YQ", queryDocument());
  std::vector<unsigned char> old = bytes("Q.YQ");
  cQryList none;
  {
    storage_test::FolderFlushes flushes(folder);
    ASSERT_TRUE(cQueryFile(q.c_str()).save(none)) << message();
    ASSERT_EQ(flushes.names().size(), 1u);
    EXPECT_EQ(flushes.names()[0], std::set<std::string>{"Q.YQ"});
  }
  std::vector<unsigned char> saved = bytes("Q.YQ");
  ASSERT_NE(saved, old);
  writeBytes("Q.YQ", old);
  qoplat::armFlushFault(1);
  EXPECT_FALSE(cQueryFile(q.c_str()).save(none));
  qoplat::armFlushFault(0);
  EXPECT_EQ(bytes("Q.YQ"), old);
  EXPECT_EQ(files(), std::vector<std::string>{"Q.YQ"});
  qoErrorClear();
  qoplat::armFolderSyncFault(1);
  EXPECT_FALSE(cQueryFile(q.c_str()).save(none));
  qoplat::armFolderSyncFault(0);
  EXPECT_EQ(message(), "디스크 공간이 부족합니다.\r\n\n서류명 : " + q);
  EXPECT_EQ(bytes("Q.YQ"), saved);
}

TEST_F(QueryReportFiles, ReportStampLivesAtOffset260AndNothingElseChanges) {
  writeBytes("r.rd", reportLayout("T.YB"));
  const std::vector<unsigned char> before = bytes("r.rd");
  cAnyFile report(path("r.rd").c_str());
  ASSERT_EQ(report.fileType(), ANYFILE_REPORT);
  EXPECT_TRUE(report.setProjectStamp("APP"));
  std::vector<unsigned char> stamped = before;
  std::memcpy(stamped.data() + 260, "APP", 3);
  EXPECT_EQ(bytes("r.rd"), stamped);
  // Once stamped, the layout is only for the application of that stamp.
  EXPECT_FALSE(report.setProjectStamp("APP"));
  EXPECT_EQ(message(), "다른 Project에 등록된 서류입니다.\n서류명 : " + path("r.rd"));
  qoApp()->setProjectStamp("APP");
  EXPECT_TRUE(report.setProjectStamp("APP"));
  EXPECT_FALSE(report.setProjectStamp("OTHER"));
  EXPECT_EQ(message(), "다른 Project에 등록된 서류입니다.");
  EXPECT_TRUE(report.clearProjectStamp("APP"));
  EXPECT_EQ(bytes("r.rd"), before);
}

// What loading a layout refuses is refused by every operation on it, and
// the layout stays.
TEST_F(QueryReportFiles, ReportsThatCannotBeLoadedAreKept) {
  qoApp()->setProjectStamp("APP");
  const std::vector<unsigned char> whole = reportLayout("T.YB");
  std::vector<unsigned char> notReport = whole;
  notReport[1] = 'X';
  struct {
    const char* name;
    std::vector<unsigned char> bytes;
    const char* message;
  } cases[] = {
      {"short.rd", std::vector<unsigned char>(whole.begin(), whole.begin() + 300),
       "머리 정보를 읽을 수 없습니다. 서류가 외부의 영향으로 손상된 것 같습니다."},
      {"newer.rd", reportLayout("T.YB", 179), "Version이 높습니다."},
      {"theirs.rd", reportLayout("T.YB", 175, "OTHER"), "다른 Project에 등록된 서류입니다."},
  };
  for (auto& c : cases) {
    writeBytes(c.name, c.bytes);
    for (int op = 0; op < 3; ++op) {
      cReportFile report(path(c.name).c_str());
      int done = op == 0 ? report.kill() : op == 1 ? report.rename(path("moved.rd").c_str()) : report.setProjectStamp("APP");
      EXPECT_FALSE(done) << c.name << " " << op;
      EXPECT_EQ(message().substr(0, std::strlen(c.message)), c.message) << c.name << " " << op;
      EXPECT_EQ(bytes(c.name), c.bytes) << c.name << " " << op;
    }
  }
  writeBytes("x.rd", notReport);
  EXPECT_FALSE(cReportFile(path("x.rd").c_str()).kill());
  EXPECT_EQ(message().substr(0, std::strlen("서식서류가 아닙니다.")), "서식서류가 아닙니다.");
  // Before version 175 a stamp was not kept: one found there is no one's.
  // Clearing finds nothing; stamping writes the layout again as the
  // present version with the stamp.
  writeBytes("old.rd", reportLayout("T.YB", 174, "OTHER"));
  EXPECT_TRUE(cReportFile(path("old.rd").c_str()).check());
  EXPECT_TRUE(cAnyFile(path("old.rd").c_str()).clearProjectStamp("APP"));
  EXPECT_EQ(bytes("old.rd"), reportLayout("T.YB", 174, "OTHER"));
  EXPECT_TRUE(cAnyFile(path("old.rd").c_str()).setProjectStamp("APP")) << message();
  const std::vector<unsigned char> stamped = bytes("old.rd");
  ASSERT_GT(stamped.size(), 512u);
  EXPECT_EQ(stamped[2] | (stamped[3] << 8), 178);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(stamped.data()) + 32), "T.YB");
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(stamped.data()) + 260), "APP");
}

TEST_F(QueryReportFiles, ReportIsRenamedAndDeletedAsOneFile) {
  writeBytes("r.rd", reportLayout("T.YB"));
  writeBytes("r.RDD", {1, 2});
  writeBytes("taken.rd", {9});
  const std::vector<unsigned char> layout = bytes("r.rd");
  cAnyFile report(path("r.rd").c_str());
  EXPECT_FALSE(report.rename(path("taken.rd").c_str()));
  EXPECT_EQ(message(), "서류명을 바꿀 수 없습니다.\n" + path("r.rd"));
  EXPECT_TRUE(report.rename(path("s.rd").c_str()));
  EXPECT_EQ(bytes("s.rd"), layout);
  EXPECT_TRUE(cAnyFile(path("s.rd").c_str()).kill());
  EXPECT_EQ(files(), (std::vector<std::string>{"r.RDD", "taken.rd"}));
}

// The base-table field is 128 bytes at offset 32; a rewrite changes only
// those bytes, whatever stood after the old name's NUL.
TEST_F(QueryReportFiles, ReportBaseTableRewriteTouchesOnlyItsField) {
  std::vector<unsigned char> layout = reportLayout("OLDNAME.YB");
  writeBytes("r.rd", layout);
  ASSERT_TRUE(cReportFile(path("r.rd").c_str()).renameBasefile((folder + "/elsewhere/New.yb").c_str()));
  std::vector<unsigned char> after = bytes("r.rd");
  std::vector<unsigned char> field(128, 0);
  std::memcpy(field.data(), "New.yb", 6);
  EXPECT_EQ(std::vector<unsigned char>(after.begin() + 32, after.begin() + 160), field);
  after.erase(after.begin() + 32, after.begin() + 160);
  layout.erase(layout.begin() + 32, layout.begin() + 160);
  EXPECT_EQ(after, layout);
  cString base;
  EXPECT_TRUE(cAnyFile(path("r.rd").c_str()).basefile(base));
  EXPECT_EQ(str(base), folder + "/New.yb");
}

}  // namespace
