// dBASE exports: the header, descriptors and records byte for byte, read
// back by Python's dbfread, the record range of the current order, the
// names that do not fit, and what is refused or left behind.
#include <algorithm>
#include <filesystem>

#include "core/messages.h"
#include "export_tables.h"
#include "platform/clock/clock.h"
#include "platform/files/write_faults.h"
#include "platform/testkit/child_process.h"
#include "platform/testkit/message_boxes.h"
#include "storage/sorting/table_selection.h"

namespace exchange_test {
namespace {

class DbaseExport : public ExportTables {
 protected:
  void SetUp() override {
    ExportTables::SetUp();
    table = make("ADDR.YB",
                 {{"NAME", TYPE_STR, 12},
                  {"AGE", TYPE_INT},
                  {"SCORE", TYPE_DOUBLE, 0, 2},
                  {"BORN", TYPE_DATE},
                  {"AT", TYPE_TIME},
                  {"OK", TYPE_BOOL},
                  {"BIG", TYPE_BIGINT},
                  {"MEMO", TYPE_TEXT},
                  {"small", TYPE_SHORT}},
                 {{std::string("홍길동"), int64_t{42}, 1234.5, int64_t{19840305}, int64_t{93015}, int64_t{1},
                   int64_t{9000000000}, std::string("memo"), int64_t{7}},
                  {Blank{}, Blank{}, Blank{}, Blank{}, Blank{}, int64_t{0}, Blank{}, Blank{}, int64_t{0}},
                  {std::string("Lee\r\nSoo"), int64_t{-5}, -0.25, int64_t{20241231}, int64_t{235959}, int64_t{1},
                   int64_t{-12}, Blank{}, int64_t{-3}}});
  }
  cTable* table = nullptr;
};

std::string padLeft(const std::string& s, size_t width) { return std::string(width - s.size(), ' ') + s; }
std::string padRight(const std::string& s, size_t width) { return s + std::string(width - s.size(), ' '); }

TEST_F(DbaseExport, HeaderDescriptorsAndRecordsAreLaidOutByteForByte) {
  cExport r = request("ADDR.DBF", 0, 2);
  ASSERT_EQ(toDBF(table, r), 1) << message();
  std::vector<unsigned char> b = bytes("ADDR.DBF");
  const int fields = 8;  // the text field is left out
  const int headerLength = 32 + 32 * fields + 1;
  const int recordLength = 1 + 12 + 10 + 22 + 8 + 8 + 1 + 19 + 5;
  ASSERT_EQ(b.size(), static_cast<size_t>(headerLength + 3 * recordLength));
  SYSTEMTIME now{};
  GetLocalTime(&now);
  EXPECT_EQ(b[0], 3);
  EXPECT_EQ(b[1], now.wYear % 100);
  EXPECT_EQ(b[2], now.wMonth);
  EXPECT_EQ(b[3], now.wDay);
  EXPECT_EQ(qole::getU32(&b[4]), 3u);
  EXPECT_EQ(qole::getU16(&b[8]), headerLength);
  EXPECT_EQ(qole::getU16(&b[10]), recordLength);
  EXPECT_EQ(std::vector<unsigned char>(b.begin() + 12, b.begin() + 32), std::vector<unsigned char>(20, 0));

  struct Descriptor {
    std::string name;
    char letter;
    int offset, width, decimals;
  } expected[] = {{"NAME", 'C', 1, 12, 0},  {"AGE", 'N', 13, 10, 0}, {"SCORE", 'N', 23, 22, 2},
                  {"BORN", 'D', 45, 8, 0},  {"AT", 'N', 53, 8, 0},   {"OK", 'N', 61, 1, 0},
                  {"BIG", 'N', 62, 19, 0},  {"SMALL", 'N', 81, 5, 0}};
  for (int i = 0; i < fields; ++i) {
    SCOPED_TRACE(expected[i].name);
    const unsigned char* d = &b[32 + 32 * i];
    std::string name(reinterpret_cast<const char*>(d), 11);
    EXPECT_EQ(name, expected[i].name + std::string(11 - expected[i].name.size(), '\0'));
    EXPECT_EQ(d[11], expected[i].letter);
    EXPECT_EQ(qole::getU16(d + 12), expected[i].offset);
    EXPECT_EQ(qole::getU16(d + 14), 0);
    EXPECT_EQ(d[16], expected[i].width);
    EXPECT_EQ(d[17], expected[i].decimals);
    EXPECT_EQ(std::vector<unsigned char>(d + 18, d + 32), std::vector<unsigned char>(14, 0));
  }
  EXPECT_EQ(b[headerLength - 1], 0x0D);

  std::string records(b.begin() + headerLength, b.end());
  std::string first = " " + padRight("홍길동", 12) + padLeft("42", 10) + padLeft("1234.500000", 22) + "19840305" +
                      padLeft("93015", 8) + "1" + padLeft("9000000000", 19) + padLeft("7", 5);
  std::string second = std::string(static_cast<size_t>(recordLength), ' ');
  std::string third = " " + padRight("Lee  Soo", 12) + padLeft("-5", 10) + padLeft("-0.250000", 22) + "20241231" +
                      padLeft("235959", 8) + "1" + padLeft("-12", 19) + padLeft("-3", 5);
  EXPECT_EQ(records, first + second + third);
  // No end-of-file byte after the last record.
  EXPECT_NE(b.back(), 0x1A);
}

TEST_F(DbaseExport, DbfreadReadsEveryValueBack) {
  cExport r = request("ADDR.DBF", 0, 2);
  ASSERT_EQ(toDBF(table, r), 1) << message();
  Rows rows = python(std::string(kPrintRows) +
                         "from dbfread import DBF\n"
                         "t = DBF(sys.argv[1], encoding='cp949')\n"
                         "emit([[f.name + ':' + f.type for f in t.fields]])\n"
                         "emit([[repr(v) for v in rec.values()] for rec in t])\n",
                     path("ADDR.DBF"));
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(rows[0], (std::vector<std::string>{"NAME:C", "AGE:N", "SCORE:N", "BORN:D", "AT:N", "OK:N", "BIG:N",
                                               "SMALL:N"}));
  EXPECT_EQ(rows[1], (std::vector<std::string>{"'" + u8("홍길동") + "'", "42", "1234.5", "datetime.date(1984, 3, 5)",
                                               "93015", "1", "9000000000", "7"}));
  EXPECT_EQ(rows[2], (std::vector<std::string>{"''", "None", "None", "None", "None", "None", "None", "None"}));
  EXPECT_EQ(rows[3], (std::vector<std::string>{"'Lee  Soo'", "-5", "-0.25", "datetime.date(2024, 12, 31)", "235959",
                                               "1", "-12", "-3"}));
}

// dbview, the dBASE viewer, prints the same fields and values: texts and
// numbers without their padding, blanks for zero and the empty value.
TEST_F(DbaseExport, DbviewReadsEveryValueBack) {
  cExport r = request("ADDR.DBF", 0, 2);
  ASSERT_EQ(toDBF(table, r), 1) << message();
  std::string out = qotest::commandOutput("dbview -b -t -d '|' '" + path("ADDR.DBF") + "'");
  EXPECT_EQ(out,
            "홍길동|42|1234.500000|19840305|93015|1|9000000000|7|\n"
            "||||||||\n"
            "Lee  Soo|-5|-0.250000|20241231|235959|1|-12|-3|\n");
}

TEST_F(DbaseExport, ARangeOfTheSortedOrderIsExportedWithItsCount) {
  ASSERT_EQ(table->selection().sortFld(0, 0), 1) << message();  // NAME: empty, "Lee..", Korean
  cExport r = request("PART.DBF", 1, 2);
  r.fields.append(1);
  r.fields.append(0);
  ASSERT_EQ(toDBF(table, r), 1) << message();
  std::vector<unsigned char> b = bytes("PART.DBF");
  EXPECT_EQ(qole::getU32(&b[4]), 2u);
  const int headerLength = 32 + 64 + 1;
  std::string records(b.begin() + headerLength, b.end());
  // The caller's field order, the records in the sorted order.
  std::string lee = " " + padLeft("-5", 10) + padRight("Lee  Soo", 12);
  std::string hong = " " + padLeft("42", 10) + padRight("홍길동", 12);
  EXPECT_EQ(records, lee + hong);
  EXPECT_EQ(r.fields.count(), 2);
}

TEST_F(DbaseExport, NamesOfElevenBytesFillTheAreaAndLongerOnesBecomeTheirPlace) {
  cTable* t = make("NAMES.YB",
                   {{"memo", TYPE_TEXT}, {"abcdefghijk", TYPE_INT}, {"ABCDEFGHIJKL", TYPE_INT}, {"x", TYPE_INT}}, {});
  cExport r = request("NAMES.DBF", 0, -1);
  ASSERT_EQ(toDBF(t, r), 1) << message();
  std::vector<unsigned char> b = bytes("NAMES.DBF");
  ASSERT_EQ(b.size(), static_cast<size_t>(32 + 3 * 32 + 1));
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&b[32]), 11), "ABCDEFGHIJK");
  EXPECT_EQ(b[32 + 11], 'N');
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&b[64]), 11), std::string("I1") + std::string(9, '\0'));
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&b[96]), 11), std::string("X") + std::string(10, '\0'));
  EXPECT_EQ(qole::getU32(&b[4]), 0u);
}

TEST_F(DbaseExport, ATableOfOnlyTextAndPicturesGivesAnEmptyDbaseFileAndNoTextFile) {
  cTable* t = make("BLOBS.YB", {{"MEMO", TYPE_TEXT}, {"PIC", TYPE_IMAGE}},
                   {{std::string("a"), Blank{}}, {std::string("b"), Blank{}}});
  cExport r = request("BLOBS.DBF", 0, 1);
  ASSERT_EQ(toDBF(t, r), 1) << message();
  std::vector<unsigned char> b = bytes("BLOBS.DBF");
  EXPECT_EQ(qole::getU16(&b[8]), 33);
  EXPECT_EQ(qole::getU16(&b[10]), 1);
  EXPECT_EQ(std::string(b.begin() + 32, b.end()), "\r  ");

  for (auto writer : {toText, toTextDelimited}) {
    qoErrorClear();
    cExport text = request("BLOBS.TXT", 0, 1);
    EXPECT_EQ(writer(t, text), 0);
    // The message, then the task line of exports.
    EXPECT_EQ(message().rfind(kMsgExportNoTextFields, 0), 0u) << message();
    EXPECT_FALSE(exists("BLOBS.TXT"));
    EXPECT_FALSE(exists("BLOBS.TXT.$$$"));
  }
}

// Values wider than their dBASE field keep their leftmost characters; a
// double-byte character cut by a text field's 255-byte limit becomes a
// blank; a timestamp keeps its YYYYMMDDhhmmss digits.
TEST_F(DbaseExport, ValuesWiderThanTheirFieldKeepTheirLeftmostCharacters) {
  const std::string text = std::string(254, 'x') + "가" + "tail";
  cTable* t = make("WIDE.YB", {{"NAME", TYPE_STR, 300}, {"N", TYPE_INT}, {"R", TYPE_DOUBLE}, {"WHEN", TYPE_TIMESTAMP}},
                   {{text, int64_t{-2147483647}, 1e30, int64_t{20241231235959}}});
  cExport r = request("WIDE.DBF", 0, 0);
  ASSERT_EQ(toDBF(t, r), 1) << message();
  std::vector<unsigned char> b = bytes("WIDE.DBF");
  const int headerLength = 32 + 4 * 32 + 1;
  struct Field {
    char letter;
    int offset, width;
  } expected[] = {{'C', 1, 255}, {'N', 256, 10}, {'N', 266, 19}, {'N', 285, 19}};
  for (int i = 0; i < 4; ++i) {
    const unsigned char* d = &b[32 + 32 * i];
    EXPECT_EQ(d[11], expected[i].letter) << i;
    EXPECT_EQ(qole::getU16(d + 12), expected[i].offset) << i;
    EXPECT_EQ(d[16], expected[i].width) << i;
  }
  EXPECT_EQ(qole::getU16(&b[10]), 1 + 255 + 10 + 19 + 19);
  std::string record(b.begin() + headerLength, b.end());
  EXPECT_EQ(record, " " + std::string(254, 'x') + " " + "-214748364" + "1000000000000000019" +
                        padLeft("20241231235959", 19));
}

// The header keeps the number of fields and the record length in 16 bits:
// a table whose dBASE form does not fit is refused, and no file is left.
TEST_F(DbaseExport, RecordsThatDoNotFitTheHeaderAreRefused) {
  struct Case {
    const char* what;
    int texts;  // text fields of 255, then
    int reals;  // reals of width 35 (decimals 15), then
    int ints;   // integers
  } cases[] = {
      {"2047 fields", 0, 0, 2047},
      {"a record of 65561 bytes", 256, 8, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> names;
    for (int i = 0; i < c.texts + c.reals + c.ints; ++i) names.push_back("F" + std::to_string(i));
    std::vector<ExportField> fields;
    for (int i = 0; i < static_cast<int>(names.size()); ++i) {
      if (i < c.texts)
        fields.push_back({names[i].c_str(), TYPE_STR, 255});
      else if (i < c.texts + c.reals)
        fields.push_back({names[i].c_str(), TYPE_DOUBLE, 0, 15});
      else
        fields.push_back({names[i].c_str(), TYPE_INT});
    }
    std::string table = std::string("T") + std::to_string(names.size()) + ".YB";
    cTable* t = make(table, fields, {});
    qoErrorClear();
    EXPECT_EQ(toDBF(t, request("WIDE.DBF", 0, -1)), 0);
    EXPECT_EQ(message().rfind(kMsgDbaseTooWide, 0), 0u) << message();
    EXPECT_NE(message().find(kMsgExportProgressTitle), std::string::npos) << message();
    EXPECT_FALSE(exists("WIDE.DBF"));
    EXPECT_FALSE(exists("WIDE.DBF.$$$"));
  }
}

// The target's drive must have more room than 4/3 of the table's file:
// a network share, counted as 100,000,000 free bytes, is too small for a
// table file of about 78,000,000, and nothing is made there.
TEST_F(DbaseExport, ADriveWithoutRoomForTheExportIsRefusedFirst) {
  std::vector<Record> blanks(1300, Record{Blank{}});
  cTable* big = make("BIG.YB", {{"T", TYPE_STR, 60000}}, blanks);
  ASSERT_GT(std::filesystem::file_size(path("BIG.YB")), 75000000u);
  cExport r = request("", 0, 1299);
  r.fileName = "\\\\srv\\share\\BIG.DBF";
  EXPECT_EQ(toDBF(big, r), 0);
  EXPECT_EQ(message().rfind(kMsgInsufficientDiskSpace, 0), 0u) << message();
  EXPECT_NE(message().find(kMsgExportProgressTitle), std::string::npos) << message();
}

// Every writer: an existing target is refused and stays as it was; a full
// disk part-way leaves neither the target nor a half file, and the source
// table is not changed.
TEST_F(DbaseExport, ExistingTargetsAndFullDisksLeaveNothingBehind) {
  std::vector<unsigned char> source = bytes("ADDR.YB");
  qoplat::testkit::MessageBoxRecorder boxes;
  for (const ExportWriter& w : kExportWriters) {
    const std::string target = std::string("OUT") + w.extension;
    SCOPED_TRACE(target);
    writeBytes(target, {'k', 'e', 'e', 'p'});
    qoErrorClear();
    EXPECT_EQ(w.write(table, request(target, 0, 2)), 0);
    EXPECT_EQ(bytes(target), (std::vector<unsigned char>{'k', 'e', 'e', 'p'}));
    EXPECT_NE(message(), "");
    // Only the dBASE writer adds its task line to a refusal before the
    // file was made.
    EXPECT_EQ(message().find(kMsgExportProgressTitle) != std::string::npos, w.write == toDBF) << message();
    // The message names the file refused.
    EXPECT_NE(message().find(path(target)), std::string::npos) << message();
    std::filesystem::remove(path(target));

    qoErrorClear();
    size_t shownBefore = boxes.shown().size();
    qoplat::armWriteFault(1, qoplat::WriteFault::DiskFull);
    int written = w.write(table, request(target, 0, 2));
    qoplat::armWriteFault(0, qoplat::WriteFault::DiskFull);
    EXPECT_EQ(written, 0);
    // The failed write told the user at once, in the system's words.
    ASSERT_EQ(boxes.shown().size(), shownBefore + 1);
    EXPECT_NE(boxes.shown().back().text, "");
    EXPECT_FALSE(exists(target));
    EXPECT_FALSE(exists(target + ".$$$"));
  }
  EXPECT_EQ(bytes("ADDR.YB"), source);
}

// A process killed while it writes an export leaves no file at all: the
// export has no name until it is whole.
TEST_F(DbaseExport, AnExportKilledPartWayLeavesNoFile) {
  auto names = [this] {
    std::vector<std::string> out;
    for (const auto& entry : std::filesystem::directory_iterator(path("")))
      out.push_back(entry.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
  };
  const std::vector<std::string> before = names();
  for (const ExportWriter& w : kExportWriters) {
    const std::string target = std::string("OUT") + w.extension;
    SCOPED_TRACE(target);
    qoplat::testkit::ChildProcess child([&](qoplat::testkit::ChildProcess&) {
      qoplat::armWriteFault(1, qoplat::WriteFault::Kill);
      return w.write(table, request(target, 0, 2));
    });
    EXPECT_EQ(child.finish(), -1);  // ended by the kill
    EXPECT_EQ(names(), before);
  }
}

}  // namespace
}  // namespace exchange_test
