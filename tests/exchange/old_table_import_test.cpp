// Tables of the older version 200 written from their layout and imported:
// header and descriptors of the new table byte for byte, every value, the
// key, the dictionary, and what failures leave behind.
#include <gtest/gtest.h>

#include "core/alias_list.h"
#include "platform/files/write_faults.h"
#include "services/app_info.h"
#include "services/progress.h"
#include "tests/exchange/import_tables.h"

namespace import_test {
namespace {

// A field goes into its descriptor as it stands here. The type also decides how many bytes the
// field takes in a record, and the width does so for texts alone.
struct OldField {
  std::string name;
  uint16_t type;  // 1 text, 4 integer or date, 8 real
  uint16_t width;
  uint16_t flags;
};

// A version-200 table: header, 32-byte descriptors from 32, records of a
// flag byte and the fields one after the other (integers and dates 4
// bytes, reals 8, texts their width).
class OldTable {
 public:
  // Offsets count from the start of the record, so the first field sits at 1, behind the flag
  // byte. The loop reads the member because f has already been moved from. For the people table
  // the offsets come to 1, 7, 17, 21, 25 and 33, and the record to 153 bytes.
  explicit OldTable(std::vector<OldField> f) : fields(std::move(f)) {
    int at = 1;
    for (const OldField& x : fields) {
      // A type other than 1 and 4 takes 8 bytes, so a table with the refused type 2 can still be
      // laid out.
      offsets.push_back(at);
      at += x.type == 1 ? x.width : x.type == 4 ? 4 : 8;
    }
    recordSize = at;
  }
  // The fields start as blanks, so a text shorter than its width is already padded when text()
  // writes it. A number that is not set holds blank bytes, not zero; set it before checking its
  // value.
  std::vector<unsigned char> record(bool deleted = false) const {
    std::vector<unsigned char> r(static_cast<size_t>(recordSize), ' ');
    r[0] = deleted ? 1 : 0;
    return r;
  }
  // Copies the bytes with no terminator and no length check: s must fit the width of field i, or
  // it runs on into the next field.
  void text(std::vector<unsigned char>& r, int i, const std::string& s) const {
    std::memcpy(&r[static_cast<size_t>(offsets[static_cast<size_t>(i)])], s.data(), s.size());
  }
  void i32(std::vector<unsigned char>& r, int i, int32_t v) const {
    qole::putI32(&r[static_cast<size_t>(offsets[static_cast<size_t>(i)])], v);
  }
  void real(std::vector<unsigned char>& r, int i, double v) const {
    std::memcpy(&r[static_cast<size_t>(offsets[static_cast<size_t>(i)])], &v, 8);
  }
  // The records are appended as they are, so each must come from record() of this same table for
  // its length to agree with the header. With six fields the data start at 32 + 192 + 16 = 240;
  // the 16 bytes before them stay zero.
  std::vector<unsigned char> file(const std::vector<std::vector<unsigned char>>& records, uint16_t version = 200) const {
    int32_t dataStart = 32 + 32 * static_cast<int32_t>(fields.size()) + 16;
    std::vector<unsigned char> b(static_cast<size_t>(dataStart), 0);
    b[0] = 'D';
    b[1] = 'B';
    qole::putU16(&b[2], version);
    qole::putI32(&b[4], static_cast<int32_t>(records.size()));
    qole::putI16(&b[8], static_cast<int16_t>(fields.size()));
    // The record length here and the descriptor offsets below leave out the flag byte: 152 for a
    // people record of 153 bytes, and offset 0 for the first field.
    qole::putU16(&b[10], static_cast<uint16_t>(recordSize - 1));
    qole::putI32(&b[12], dataStart);
    for (size_t i = 0; i < fields.size(); ++i) {
      unsigned char* d = &b[32 + 32 * i];
      // A name longer than 16 bytes is cut, and one of exactly 16 has no zero after it.
      std::memcpy(d, fields[i].name.data(), std::min<size_t>(16, fields[i].name.size()));
      qole::putU16(d + 16, fields[i].type);
      qole::putU16(d + 18, fields[i].width);
      qole::putU16(d + 20, static_cast<uint16_t>(offsets[i] - 1));
      qole::putU16(d + 22, fields[i].flags);
    }
    for (const auto& r : records) b.insert(b.end(), r.begin(), r.end());
    return b;
  }

  std::vector<OldField> fields;
  std::vector<int> offsets;
  int recordSize;
};

class OldTableImport : public ImportFolder {
 protected:
  // *CODE text 6, NAME text 10, AGE integer, BIRTH date, PRICE real of
  // width 10 with 2 decimals and grouping, MEMO text of 120 (two lines).
  OldTable people{{{"*CODE", 1, 6, 0},
                   {"NAME", 1, 10, 0},
                   {"AGE", 4, 6, 0},
                   {"BIRTH", 4, 6, 2},
                   {"PRICE", 8, 10, 0x0205},
                   {"MEMO", 1, 120, 0}}};

  std::vector<unsigned char> peopleFile() const {
    auto a = people.record();
    people.text(a, 0, "A1");
    // The tab is there to be dropped: the import is expected to give "KIM".
    people.text(a, 1, "KIM\t");
    people.i32(a, 2, 31);
    people.i32(a, 3, 991231);
    people.real(a, 4, 1234.5);
    // The text fills its 120 bytes exactly: 3 + 57 make the first line of 60, and 3 + 55 + 2 the
    // second. The blanks between ABC and DEF must survive the import, while the blanks and the
    // line break at the end must go.
    people.text(a, 5, "ABC" + std::string(57, ' ') + "DEF" + std::string(55, ' ') + "\r\n");
    auto b = people.record();
    people.text(b, 0, "B2");
    people.text(b, 1, "LEE");
    people.i32(b, 2, -7);
    people.i32(b, 3, 0);
    people.real(b, 4, -0.25);
    // AGE and PRICE stay blank bytes in this record, so the tests look at its deleted flag and not
    // at its numbers.
    auto c = people.record(true);
    people.text(c, 0, "C3");
    people.text(c, 1, "PARK");
    people.i32(c, 3, 20240229);
    return people.file({a, b, c});
  }
  // An environment file of the older unnamed layout holding one condition.
  static std::vector<unsigned char> environment(const std::string& condition) {
    std::vector<unsigned char> env(3004 + 5 * 720, ' ');
    env[0] = 203;
    // The condition is laid over the blanks without a terminator, at byte 1264 of 6604.
    std::memcpy(&env[1114 + 150], condition.data(), condition.size());
    return env;
  }
};

// Checks the raw bytes first and then reads the same records through the table code, so a layout
// error that writer and reader share would still show.
TEST_F(OldTableImport, HeaderDescriptorsAndValuesOfTheNewTable) {
  writeBytes("old.yb", peopleFile());
  std::vector<unsigned char> source = bytes("old.yb");
  ASSERT_EQ(dbConvB_YB(path("old.yb").c_str(), path("new.yb").c_str()), 1) << message();
  EXPECT_EQ(bytes("old.yb"), source);
  std::vector<unsigned char> b = bytes("new.yb");
  // The checks below index into the bytes directly, so a file too short for the header and three
  // records of 157 bytes has to stop the test here.
  ASSERT_GE(b.size(), 1536u + 3 * 157);
  EXPECT_EQ(std::string(b.begin(), b.begin() + 2), "YB");
  EXPECT_EQ(qole::getU16(&b[2]), 302);
  EXPECT_EQ(qole::getU16(&b[8]), 6);
  EXPECT_EQ(qole::getU16(&b[10]), 5 + 6 + 10 + 4 + 4 + 8 + 120);
  // Six descriptors end at 640: the records start at 512 + 1024.
  EXPECT_EQ(qole::getI32(&b[12]), 1536);
  EXPECT_EQ(qole::getU16(&b[18]), 0);
  EXPECT_EQ(qole::getU16(&b[22]), 1);
  EXPECT_EQ(qole::getI32(&b[32]), 1);
  EXPECT_TRUE(std::all_of(b.begin() + 640, b.begin() + 1536, [](unsigned char x) { return x == 0; }));
  EXPECT_EQ(descName("new.yb", 0), "CODE");
  // type, size, offset, width, decimals, format, number
  EXPECT_EQ(descWords("new.yb", 0), (std::vector<int>{16, 6, 5, 6, 0, 0, 0}));
  // Each new offset is the old one, counted without the flag byte, plus 5: AGE moves from 16 to 21
  // and MEMO from 32 to 37.
  EXPECT_EQ(descWords("new.yb", 2), (std::vector<int>{2, 4, 21, 6, 0, 0, 2}));
  // AGE and BIRTH are both type 4 and width 6 in the source and differ only in their flags; flag
  // value 2 makes BIRTH a date, type 4 here, with its width grown from 6 to 8.
  EXPECT_EQ(descWords("new.yb", 3), (std::vector<int>{4, 4, 25, 8, 0, 0, 3}));
  EXPECT_EQ(descWords("new.yb", 4), (std::vector<int>{3, 8, 29, 7, 2, 1, 4}));
  EXPECT_EQ(descWords("new.yb", 5), (std::vector<int>{16, 120, 37, 120, 0, 0, 5}));
  // The third record was deleted in the source and stays so.
  EXPECT_EQ(b[1536 + 2 * 157], 1);
  EXPECT_EQ(b[1536], 0);

  std::vector<ReadRecord> r = records("new.yb");
  ASSERT_GE(r.size(), 2u);
  EXPECT_EQ(r[0].text("CODE"), "A1");
  EXPECT_EQ(r[0].text("NAME"), "KIM");
  EXPECT_EQ(r[0].i32("AGE"), 31);
  // The six-digit 991231 gains its century, while the 0 of the second record stays 0 and does not
  // turn into a date.
  EXPECT_EQ(r[0].i32("BIRTH"), 19991231);
  EXPECT_EQ(r[0].real("PRICE"), 1234.5);
  EXPECT_EQ(r[0].text("MEMO"), "ABC" + std::string(57, ' ') + "DEF");
  EXPECT_EQ(r[1].text("NAME"), "LEE");
  EXPECT_EQ(r[1].i32("AGE"), -7);
  EXPECT_EQ(r[1].i32("BIRTH"), 0);
  EXPECT_EQ(r[1].real("PRICE"), -0.25);
  EXPECT_EQ(r[1].text("MEMO"), "");
  // The key field of the source is the new table's primary key, and an
  // empty blob store stands beside it.
  EXPECT_TRUE(exists("new.FX") || exists("new.fx"));
  EXPECT_TRUE(exists("new.ED") || exists("new.ed"));
}

// The rows are out of key order and hold a blank key and A1 twice. All four must arrive, two of
// them marked as deleted.
TEST_F(OldTableImport, TheKeyFieldBecomesThePrimaryKeyAndRecordsItCannotTellApartAreDeleted) {
  OldTable keyed{{{"*CODE", 1, 4, 0}, {"NAME", 1, 6, 0}}};
  std::vector<std::vector<unsigned char>> rows;
  for (auto [code, name] : {std::pair<const char*, const char*>{"B2", "first"}, {"A1", "second"}, {"", "blank"},
                            {"A1", "third"}}) {
    rows.push_back(keyed.record());
    keyed.text(rows.back(), 0, code);
    keyed.text(rows.back(), 1, name);
  }
  writeBytes("old.yb", keyed.file(rows));
  ASSERT_EQ(dbConvB_YB(path("old.yb").c_str(), path("new.yb").c_str()), 1) << message();
  std::vector<ReadRecord> r = records("new.yb");
  ASSERT_EQ(table.fldNo("CODE"), 0);
  EXPECT_TRUE(table.fldIsPrimary(0));
  EXPECT_FALSE(table.fldIsPrimary(1));
  // One record of each key stays; the blank key and the repeated one go.
  std::multiset<std::string> live, deleted;
  // The lowest flag bit marks a deleted record. Multisets keep repeats, so two live A1 records
  // would fail the comparison. Which of the two A1 records survives is not checked.
  for (const ReadRecord& rec : r) ((rec.flags() & 1) ? deleted : live).insert(rec.text("CODE"));
  EXPECT_EQ(live, (std::multiset<std::string>{"A1", "B2"}));
  EXPECT_EQ(deleted, (std::multiset<std::string>{"", "A1"}));
}

TEST_F(OldTableImport, TheOldEnvironmentBecomesTheDictionary) {
  writeBytes("old.yb", peopleFile());
  std::string condition = "AGE > 30";
  std::vector<unsigned char> env = environment(condition);
  writeBytes("old.ENV", env);
  ASSERT_EQ(dbConvB_YB(path("old.yb").c_str(), path("new.yb").c_str()), 1) << message();
  std::vector<unsigned char> dic = bytes("new.DIC");
  ASSERT_FALSE(dic.empty());
  // The condition is looked for as plain bytes anywhere in the dictionary, so the test does not
  // depend on where it is stored.
  EXPECT_NE(std::search(dic.begin(), dic.end(), condition.begin(), condition.end()), dic.end());
  EXPECT_EQ(bytes("old.ENV"), env);

  // A dictionary already beside the new table's name is left as it is.
  table.close();
  // An import refuses a target that already exists, so the table and its companions must go before
  // the second run. Only new.DIC stays behind.
  std::filesystem::remove(path("new.yb"));
  std::filesystem::remove(path("new.ED"));
  std::filesystem::remove(path("new.FX"));
  // A different condition makes the check count: a dictionary written again would hold AGE > 40
  // and no longer equal dic.
  writeBytes("old.ENV", environment("AGE > 40"));
  ASSERT_EQ(dbConvB_YB(path("old.yb").c_str(), path("new.yb").c_str()), 1) << message();
  EXPECT_EQ(bytes("new.DIC"), dic);
}

TEST_F(OldTableImport, PathsNamedThroughAnAliasAreTheAliasFolders) {
  cAliasList aliases;
  aliases.append("DATA", folder.c_str());
  // The aliases belong to the application and outlive the test, so they are emptied again below.
  // The two imports use EXPECT, not ASSERT, so a failed one does not skip that step.
  qoApp()->setAliasPath(aliases);
  writeBytes("old.yb", peopleFile());
  writeBytes("old.ENV", environment("AGE > 30"));
  writeText("in.csv", "A,B\n1,x\n");
  EXPECT_EQ(dbConvB_YB("DATA:old.yb", "DATA:new.yb"), 1) << message();
  EXPECT_EQ(dbConvDEL_YB("DATA:in.csv", "DATA:in.yb", '"', ',', 1), 1) << message();
  qoApp()->setAliasPath(cAliasList());
  for (const char* made : {"new.yb", "new.ED", "new.DIC", "in.yb"}) EXPECT_TRUE(exists(made)) << made;
  EXPECT_EQ(records("new.yb").size(), 3u);
  // The text has two lines but gives one record, as its first line is not taken for data.
  EXPECT_EQ(records("in.yb").size(), 1u);
}

// Each case builds its bytes when its turn comes and overwrites old.yb. Since the target name
// stays the same, a table left by one case would also show up in the file list of the next.
TEST_F(OldTableImport, BadSourcesFailWithTheirMessageAndLeaveOnlyTheSource) {
  struct Case {
    const char* what;
    std::function<std::vector<unsigned char>()> make;
    const char* message;
  };
  const Case cases[] = {
      {"version 201",
       [this] { return people.file({}, 201); }, "Version number is wrong."},
      {"memo field type",
       [] { return OldTable({{"A", 2, 4, 0}}).file({}); }, "Bad field type."},
      {"no fields",
       [] { return OldTable({}).file({}); }, "서류의 구조가 잘못 되었습니다."},
      {"field beyond the record",
       [this] {
         auto b = people.file({});
         // This is the offset word of the first descriptor; 400 lies well past the 152 bytes of
         // the record's fields.
         qole::putU16(&b[32 + 20], 400);
         return b;
       },
       "서류의 구조가 잘못 되었습니다."},
      {"negative record count",
       [this] {
         auto b = people.file({});
         qole::putI32(&b[4], -1);
         return b;
       },
       "서류의 구조가 잘못 되었습니다."},
      {"records missing from the file",
       [this] {
         auto b = people.file({});
         // The header promises a million records and the file holds none. With a null message the
         // case checks that an error is pending, not its wording.
         qole::putI32(&b[4], 1000000);
         return b;
       },
       nullptr},
      {"header cut short", [] { return std::vector<unsigned char>{'D', 'B', 200, 0}; },
       "서류를 읽을 수 없습니다."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Without this the message of the case before could pass for the one expected now.
    qoErrorClear();
    writeBytes("old.yb", c.make());
    std::vector<unsigned char> source = bytes("old.yb");
    EXPECT_EQ(dbConvB_YB(path("old.yb").c_str(), path("new.yb").c_str()), 0);
    if (c.message) {
      EXPECT_EQ(head(), c.message);
    }
    EXPECT_TRUE(qoErrorPending());
    EXPECT_EQ(files(), std::set<std::string>{"old.yb"});
    EXPECT_EQ(bytes("old.yb"), source);
  }
}

// The target need not be a table to be protected: its eleven bytes stay, and no companion file
// appears beside it.
TEST_F(OldTableImport, AnExistingTargetIsLeftAsItWas) {
  writeBytes("old.yb", peopleFile());
  writeText("new.yb", "not a table");
  EXPECT_EQ(dbConvB_YB(path("old.yb").c_str(), path("new.yb").c_str()), 0);
  EXPECT_TRUE(qoErrorPending());
  EXPECT_EQ(bytes("new.yb"), (std::vector<unsigned char>{'n', 'o', 't', ' ', 'a', ' ', 't', 'a', 'b', 'l', 'e'}));
  EXPECT_EQ(files(), (std::set<std::string>{"old.yb", "new.yb"}));
}

TEST_F(OldTableImport, AFullDiskOrACancelLeavesNoHalfTable) {
  writeBytes("old.yb", peopleFile());
  // The fault is armed after the source is written, so that it meets the import's own writing, and
  // is disarmed with 0 before the next import.
  qoplat::armWriteFault(1, qoplat::WriteFault::DiskFull);
  EXPECT_EQ(dbConvB_YB(path("old.yb").c_str(), path("new.yb").c_str()), 0);
  qoplat::armWriteFault(0, qoplat::WriteFault::DiskFull);
  EXPECT_EQ(files(), std::set<std::string>{"old.yb"});

  qoErrorClear();
  cProgressRecorder recorder;
  // Cancelling is asked for from inside the import, whenever its progress moves. This run can use
  // the same target name because the failed one before it left nothing there.
  recorder.whenMoved = [](int) { progressAskCancel(); };
  EXPECT_EQ(dbConvB_YB(path("old.yb").c_str(), path("new.yb").c_str()), 0);
  EXPECT_EQ(files(), std::set<std::string>{"old.yb"});
  ASSERT_FALSE(recorder.titles.empty());
  EXPECT_EQ(recorder.titles[0], "다른 형식의 서류에서");
  qoErrorClear();
}

}  // namespace
}  // namespace import_test
