// Delimited texts imported: files of Python's csv module with every value
// equal after the import, the column types found from the data, names
// from the header row, and what a full disk or a cancel leaves behind.
#include <gtest/gtest.h>

#include <sstream>

#include "core/files.h"
#include "exchange/import_lines.h"
#include "tests/exchange/import_tables.h"

namespace import_test {
namespace {

class DelimitedImport : public ImportFolder {
 protected:
  int convert(const std::string& text, int quote = '"', int separator = ',', int header = 1) {
    writeText("in.csv", text);
    std::filesystem::remove(path("out.yb"));
    return dbConvDEL_YB(path("in.csv").c_str(), path("out.yb").c_str(), quote, separator, header);
  }
};

TEST_F(DelimitedImport, AFileOfPythonsCsvWriterKeepsEveryValue) {
  python(
      "import csv, random\n"
      "random.seed(7)\n"
      "with open('people.csv', 'w', newline='', encoding='cp949') as f:\n"
      "  w = csv.writer(f, quoting=csv.QUOTE_NONNUMERIC)\n"
      "  w.writerow(['name', 'age', 'score', 'id'])\n"
      "  for i in range(300):\n"
      "    w.writerow(['\\uae40' + str(i), random.randint(0, 99999), random.randint(0, 10**6) / 100,\n"
      "                random.randint(10**10, 10**15)])\n"
      "with open('expected.txt', 'w', encoding='cp949') as f:\n"
      "  for row in csv.reader(open('people.csv', encoding='cp949')):\n"
      "    f.write('|'.join(row) + '\\n')\n");
  std::vector<unsigned char> source = bytes("people.csv");
  ASSERT_EQ(dbConvDEL_YB(path("people.csv").c_str(), path("people.yb").c_str(), '"', ',', 1), 1) << message();
  EXPECT_EQ(bytes("people.csv"), source);
  EXPECT_EQ(descWords("people.yb", 0)[0], TYPE_STR);
  EXPECT_EQ(descWords("people.yb", 1), (std::vector<int>{TYPE_INT, 4, 5 + descWords("people.yb", 0)[1], 5, 0, 0, 1}));
  EXPECT_EQ(descWords("people.yb", 2)[0], TYPE_DOUBLE);
  EXPECT_EQ(descWords("people.yb", 2)[4], 2);
  EXPECT_EQ(descWords("people.yb", 3)[0], TYPE_BIGINT);
  std::ifstream expected(path("expected.txt"));
  std::string line;
  std::getline(expected, line);
  EXPECT_EQ(line, "name|age|score|id");
  std::vector<ReadRecord> r = records("people.yb");
  ASSERT_EQ(r.size(), 300u);
  for (const ReadRecord& rec : r) {
    ASSERT_TRUE(std::getline(expected, line));
    std::vector<std::string> v;
    for (size_t from = 0;;) {
      size_t bar = line.find('|', from);
      v.push_back(line.substr(from, bar == std::string::npos ? std::string::npos : bar - from));
      if (bar == std::string::npos) break;
      from = bar + 1;
    }
    ASSERT_EQ(v.size(), 4u);
    EXPECT_EQ(rec.text("name"), v[0]);
    EXPECT_EQ(rec.i32("age"), std::stoi(v[1]));
    EXPECT_EQ(rec.real("score"), std::stod(v[2]));
    EXPECT_EQ(rec.i64("id"), std::stoll(v[3]));
  }
}

// Bytes written as hexadecimal pairs, as the Python side hands them over.
std::string fromHex(const std::string& hex) {
  std::string out;
  for (size_t i = 0; i + 1 < hex.size(); i += 2) out.push_back(static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
  return out;
}

// The rows csv.reader read, as the Python side writes them: a line a row,
// each value's bytes in hexadecimal, separated by blanks.
std::vector<std::vector<std::string>> hexRows(const std::string& file) {
  std::ifstream expected(file);
  std::vector<std::vector<std::string>> rows;
  for (std::string line; std::getline(expected, line);) {
    rows.emplace_back();
    std::istringstream values(line + " ");
    for (std::string v; std::getline(values, v, ' ');) rows.back().push_back(fromHex(v));
  }
  return rows;
}

TEST_F(DelimitedImport, QuotedValuesOfPythonsCsvKeepTheirSeparatorsQuotesAndLineBreaks) {
  // The csv module's own rules: a value is quoted only when it holds the
  // separator, a quote or a line break, and a quote inside is doubled.
  python(
      "import csv\n"
      "rows = [['name', 'address', 'note', 'n'],\n"
      "        ['\\uae40\\ucca0\\uc218', 'Seoul, Jongno-gu, 1', 'a \"quoted\" word', 1],\n"
      "        ['Lee', '', 'two\\nlines', 22],\n"
      "        ['Park', '\"', 'crlf\\r\\nand, comma', 333],\n"
      "        ['\"Choi\"', ',', '', 4444]]\n"
      "for name, sep in (('comma.csv', ','), ('tab.txt', '\\t')):\n"
      "  with open(name, 'w', newline='', encoding='cp949') as f:\n"
      "    csv.writer(f, delimiter=sep).writerows(rows)\n"
      "  with open(name + '.hex', 'w') as out:\n"
      "    for row in csv.reader(open(name, newline='', encoding='cp949'), delimiter=sep):\n"
      "      out.write(' '.join(v.encode('cp949').hex() for v in row) + '\\n')\n");
  for (auto [file, separator] : {std::pair<std::string, char>{"comma.csv", ','}, {"tab.txt", '\t'}}) {
    SCOPED_TRACE(file);
    std::vector<unsigned char> source = bytes(file);
    std::filesystem::remove(path("out.yb"));
    table.close();
    ASSERT_EQ(dbConvDEL_YB(path(file).c_str(), path("out.yb").c_str(), '"', separator, 1), 1) << message();
    EXPECT_EQ(bytes(file), source);
    // What csv.reader reads from the file, row by row.
    const std::vector<std::vector<std::string>> rows = hexRows(path(file + ".hex"));
    ASSERT_EQ(rows.size(), 5u);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(descName("out.yb", i), rows[0][static_cast<size_t>(i)]);
    EXPECT_EQ(descWords("out.yb", 3)[0], TYPE_INT);
    std::vector<ReadRecord> r = records("out.yb");
    ASSERT_EQ(r.size(), 4u);
    for (size_t k = 0; k < 4; ++k) {
      EXPECT_EQ(r[k].text("name"), rows[k + 1][0]) << k;
      EXPECT_EQ(r[k].text("address"), rows[k + 1][1]) << k;
      EXPECT_EQ(r[k].text("note"), rows[k + 1][2]) << k;
      EXPECT_EQ(std::to_string(r[k].i32("n")), rows[k + 1][3]) << k;
    }
  }
}

TEST(DelimitedLines, AQuotedPieceRunsToItsClosingQuote) {
  struct Case {
    std::string line;
    std::vector<std::string> pieces;
    bool open;  // the line ends inside a quoted value
  };
  const Case cases[] = {
      {"\"a,b\",c", {"\"a,b\"", "c"}, false},
      {"x,\"a\"\"b\"", {"x", "\"a\"b\""}, false},
      {"\"\"\"\"", {"\"\"\""}, false},
      {"\"\",,", {"\"\"", ""}, false},
      // Closed before other bytes, or never: the quote quotes nothing.
      {"\"ab\"cd,e", {"\"ab\"cd", "e"}, false},
      {"\"ab,c", {"\"ab", "c"}, true},
      {"a,\"b\"\"", {"a", "\"b\"\""}, true},
      {"a\"b,c\"", {"a\"b", "c\""}, false},
      {"", {}, false},
  };
  std::vector<TextPiece> pieces;
  std::string unescaped;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    splitQuotedImportLine(c.line.data(), c.line.size(), ',', '"', pieces, unescaped);
    std::vector<std::string> got;
    for (const TextPiece& p : pieces) got.emplace_back(p.data, p.length);
    EXPECT_EQ(got, c.pieces);
    EXPECT_EQ(endsInsideQuote(c.line.data(), c.line.size(), ',', '"'), c.open);
  }
}

TEST_F(DelimitedImport, ALineWithoutEndKeepsNoMoreThanTheLimit) {
  const size_t longest = cImportLines::kMaxLineBytes;
  writeText("long.txt", "a,b\n" + std::string(longest + (3 << 20), 'x') + "\r\nNEXT\n");
  HFILE file = qoOpenFileReadNoShare(path("long.txt").c_str());
  ASSERT_NE(file, nullptr) << message();
  cImportLines lines(file, ',');
  const char* data;
  size_t length;
  std::vector<std::pair<size_t, char>> seen;  // each line's length and last byte
  while (lines.next(data, length)) seen.emplace_back(length, length ? data[length - 1] : 0);
  EXPECT_EQ(seen, (std::vector<std::pair<size_t, char>>{{3, 'b'}, {longest, 'x'}, {4, 'T'}}));
  EXPECT_EQ(lines.position(), static_cast<int64_t>(bytes("long.txt").size()));
  qoCloseFile(file);
}

TEST_F(DelimitedImport, AQuoteThatNeverClosesQuotesNothingAndSwallowsNoLine) {
  // Some 700 KB after an opening quote that never closes: the value is the
  // piece up to its separator, and every line after it is a record.
  std::string text = "V,W\n\"open,1\n";
  for (int i = 0; i < 10000; ++i) text += std::string(60, 'x') + ",2\n";
  ASSERT_EQ(convert(text), 1) << message();
  std::vector<ReadRecord> r = records("out.yb");
  ASSERT_EQ(r.size(), 10001u);
  EXPECT_EQ(r[0].text("V"), "open");
  EXPECT_EQ(r[0].i32("W"), 1);
  EXPECT_EQ(r[10000].text("V"), std::string(60, 'x'));
  EXPECT_EQ(r[10000].i32("W"), 2);
}

// The same rows written as other programs write them (Python's csv: a
// quote inside doubled) and as our older exports did (every text between
// quotes as it stands): both import to the values csv.reader reads from
// the first, a text that ends in a quote included.
TEST_F(DelimitedImport, BothQuotedFormsOfTheSameRowsImportAlike) {
  python(
      "import csv\n"
      "rows = [['name', 'n'], ['ab\"', 1], ['x', 2], ['say \"hi\"', 3], ['\"lead', 4],\n"
      "        ['\\uae40\"', 5], ['end\"', 6], ['plain', 7]]\n"
      "with open('csv.csv', 'w', newline='', encoding='cp949') as f:\n"
      "  csv.writer(f, quoting=csv.QUOTE_NONNUMERIC).writerows(rows)\n"
      "with open('ours.csv', 'w', newline='', encoding='cp949') as f:\n"
      "  for name, n in rows:\n"
      "    f.write('\"' + name + '\",' + (str(n) if n != 'n' else '\"n\"') + '\\r\\n')\n"
      "with open('rows.hex', 'w') as out:\n"
      "  for row in csv.reader(open('csv.csv', newline='', encoding='cp949')):\n"
      "    out.write(' '.join(v.encode('cp949').hex() for v in row) + '\\n')\n");
  // A text that ends in the quote, then the next line.
  const std::vector<unsigned char> oursBytes = bytes("ours.csv");
  const std::string ours(oursBytes.begin(), oursBytes.end());
  ASSERT_NE(ours.find("\"ab\"\",1\r\n\"x\",2\r\n"), std::string::npos) << ours;
  const std::vector<std::vector<std::string>> rows = hexRows(path("rows.hex"));
  ASSERT_EQ(rows.size(), 8u);
  for (const char* file : {"csv.csv", "ours.csv"}) {
    SCOPED_TRACE(file);
    std::filesystem::remove(path("out.yb"));
    ASSERT_EQ(dbConvDEL_YB(path(file).c_str(), path("out.yb").c_str(), '"', ',', 1), 1) << message();
    std::vector<ReadRecord> r = records("out.yb");
    ASSERT_EQ(r.size(), 7u);
    for (size_t k = 0; k < r.size(); ++k) {
      EXPECT_EQ(r[k].text("name"), rows[k + 1][0]) << k;
      EXPECT_EQ(std::to_string(r[k].i32("n")), rows[k + 1][1]) << k;
    }
  }
}

TEST_F(DelimitedImport, ColumnTypesComeFromTheData) {
  struct Case {
    std::string values;  // one value a line, the header "V"
    int type;
    int decimals;
    int length;
  };
  const Case cases[] = {
      {"12\n3.5\n7\n", TYPE_DOUBLE, 2, 3},
      {"12\n-3\n", TYPE_STR, 0, 2},
      {"1234567890\n", TYPE_BIGINT, 0, 10},
      {"\"abc\"\n", TYPE_STR, 0, 3},
      {"1.2.3\n", TYPE_STR, 0, 5},
      {"\n12\n\n", TYPE_INT, 0, 2},
      {"12 \n", TYPE_STR, 0, 3},
      // Values the types above could not hold keep to text.
      {"3.5\n1.2.3\n", TYPE_STR, 0, 5},
      {"1234567890\nabc\n", TYPE_STR, 0, 10},
      {"1234567890\n2.5\n", TYPE_DOUBLE, 2, 10},
      {"12345678901234567890\n", TYPE_STR, 0, 20},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.values);
    ASSERT_EQ(convert("V\n" + c.values), 1) << message();
    std::vector<int> d = descWords("out.yb", 0);
    EXPECT_EQ(d[0], c.type);
    EXPECT_EQ(d[4], c.decimals);
    EXPECT_EQ(d[3], c.length);
    table.close();
  }
  // Every value of a text column as the file holds it, quotes dropped.
  ASSERT_EQ(convert("V\n1234567890\nabc\n\"x y\"\n"), 1) << message();
  std::vector<ReadRecord> r = records("out.yb");
  ASSERT_EQ(r.size(), 3u);
  EXPECT_EQ(r[0].text("V"), "1234567890");
  EXPECT_EQ(r[1].text("V"), "abc");
  EXPECT_EQ(r[2].text("V"), "x y");
}

TEST_F(DelimitedImport, HeaderCellsBecomeFieldNames) {
  ASSERT_EQ(convert("1st,a-b,full name,,이름\n1,2,3,4,5,6\n"), 1) << message();
  const char* names[] = {"_1st", "F2", "full name", "F4", "이름", "F6"};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(descName("out.yb", i), names[i]) << i;
  std::vector<ReadRecord> r = records("out.yb");
  ASSERT_EQ(r.size(), 1u);
  EXPECT_EQ(r[0].i32("F6"), 6);
  // A name already taken gives way to the column's number.
  ASSERT_EQ(convert("A,B,A,F3,F2,F2\n1,2,3,4,5,6\n"), 1) << message();
  const char* unique[] = {"A", "B", "F3", "F4", "F2", "F6"};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(descName("out.yb", i), unique[i]) << i;
  ASSERT_EQ(convert("F2,F2\n1,2\n"), 1) << message();
  EXPECT_EQ(descName("out.yb", 1), "F2_2");
  r = records("out.yb");
  ASSERT_EQ(r.size(), 1u);
  EXPECT_EQ(r[0].i32("F2"), 1);
  EXPECT_EQ(r[0].i32("F2_2"), 2);
  // Without a header every column is numbered; tabs separate.
  ASSERT_EQ(convert("a\tb\n\n1\t\n", 0, '\t', 0), 1) << message();
  EXPECT_EQ(descName("out.yb", 0), "F1");
  EXPECT_EQ(descName("out.yb", 1), "F2");
  r = records("out.yb");
  ASSERT_EQ(r.size(), 3u);
  EXPECT_EQ(r[0].text("F2"), "b");
  EXPECT_EQ(r[1].text("F1"), "");
  EXPECT_EQ(r[2].text("F1"), "1");
}

TEST_F(DelimitedImport, PiecesBeyondFiveHundredColumnsAreLeftOut) {
  std::string line;
  for (int i = 1; i <= 600; ++i) line += std::to_string(i) + ",";
  ASSERT_EQ(convert(line + "\n", '"', ',', 0), 1) << message();
  EXPECT_EQ(qole::getU16(&bytes("out.yb")[8]), 500);
  std::vector<ReadRecord> r = records("out.yb");
  ASSERT_EQ(r.size(), 1u);
  EXPECT_EQ(r[0].i32("F500"), 500);
}

TEST_F(DelimitedImport, NoDataFailsAndLeavesOnlyTheSource) {
  for (const char* text : {"", "a,b\n"}) {
    qoErrorClear();
    EXPECT_EQ(convert(text), 0);
    EXPECT_EQ(head(), "지정 서류에 자료가 없습니다.");
    EXPECT_NE(message().find("in.csv"), std::string::npos) << message();
    EXPECT_EQ(files(), std::set<std::string>{"in.csv"});
  }
}

TEST_F(DelimitedImport, AFullDiskOrACancelLeavesNoHalfTable) {
  std::string text = "n,t\n";
  // Some 2.5 MB of records: the new table is written in several parts.
  for (int i = 0; i < 20000; ++i) text += std::to_string(i) + "," + std::string(100, 'x') + std::to_string(i) + "\n";
  writeText("big.csv", text);
  // The person stops it while the records are written.
  expectFullDiskAndCancelLeaveNothing(
      [&] { return dbConvDEL_YB(path("big.csv").c_str(), path("big.yb").c_str(), 0, ',', 1); }, {1, 3}, 60);
  ASSERT_EQ(dbConvDEL_YB(path("big.csv").c_str(), path("big.yb").c_str(), 0, ',', 1), 1) << message();
  EXPECT_EQ(qole::getI32(&bytes("big.yb")[4]), 20000);
}

}  // namespace
}  // namespace import_test
