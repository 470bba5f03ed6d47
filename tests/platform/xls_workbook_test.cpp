// The workbook writer and reader: a workbook too big for one table of
// sectors and with strings that run over several records is read back
// whole by our reader and by Python's xlrd; hostile sizes and missing
// files are told apart.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/files/xls_workbook.h"
#include "platform/testkit/temp_folder.h"
#include "tests/support/pdf_text.h"

namespace {

class XlsWorkbook : public testing::Test {
 protected:
  void SetUp() override {
    folder = qoplat::testkit::makeTemporaryFolder("qo_xls_");
    ASSERT_FALSE(folder.empty());
  }
  void TearDown() override { std::filesystem::remove_all(folder); }
  std::string path(const std::string& name) const { return folder + "/" + name; }
  void save(const std::string& name, const std::string& bytes) const {
    std::ofstream(path(name), std::ios::binary) << bytes;
  }
  std::string folder;
};

// Row r, column c: a long Korean text whose length changes from row to row.
std::string cellText(size_t r, size_t c) {
  std::string s = "\xC7\xD1\xB1\xDB " + std::to_string(r) + ":" + std::to_string(c) + " ";
  s.append(500 + (r * 7 + c * 13) % 200, static_cast<char>('a' + (r + c) % 26));
  return s;
}

TEST_F(XlsWorkbook, ALargeWorkbookReadsBackWhole) {
  // About 7.6 MB: more sectors than the header's own table of FAT sectors
  // covers, and a string table that runs over many CONTINUE records.
  const size_t rows = 2100;
  std::vector<qoplat::XlsRow> sheet(rows);
  for (size_t r = 0; r < rows; ++r) {
    for (size_t c = 0; c < 3; ++c) sheet[r].push_back({false, 0.0, cellText(r, c)});
    sheet[r].push_back({true, static_cast<double>(r) / 4, ""});
  }
  std::string bytes = qoplat::xlsWorkbookBytes("Big", sheet);
  ASSERT_GT(bytes.size(), 109u * 128 * 512);
  save("big.xls", bytes);

  std::vector<std::vector<std::string>> got;
  int columns = 0;
  ASSERT_EQ(qoplat::xlsReadSheet(path("big.xls").c_str(), "big", 70000, 256, got, columns), qoplat::XlsRead::Read);
  ASSERT_EQ(got.size(), rows);
  ASSERT_EQ(columns, 4);
  for (size_t r = 0; r < rows; ++r) {
    for (size_t c = 0; c < 3; ++c) ASSERT_EQ(got[r][c], cellText(r, c)) << r << ":" << c;
    ASSERT_EQ(got[r][3], qoplat::xlsNumberText(static_cast<double>(r) / 4));
  }

  std::string script = path("count.py");
  std::ofstream(script) << "import sys, xlrd\n"
                           "s = xlrd.open_workbook(sys.argv[1]).sheet_by_name('Big')\n"
                           "print(s.nrows, s.ncols, s.cell_value(2099, 3), len(s.cell_value(1000, 2)))\n";
  std::string expectedLength = std::to_string(cellText(1000, 2).size() - 2);  // two bytes make one character
  EXPECT_EQ(qotest::commandOutput("/usr/bin/python3 '" + script + "' '" + path("big.xls") + "'"),
            "2100 4 524.75 " + expectedLength + "\n");
}

TEST_F(XlsWorkbook, NumberTextsAreShortAndExact) {
  struct Case {
    double value;
    const char* text;
  } cases[] = {{0, "0"}, {42, "42"}, {-7, "-7"}, {0.1, "0.1"}, {1234.5, "1234.5"}, {1e20, "1e+20"}, {-0.25, "-0.25"}};
  for (const Case& c : cases) EXPECT_EQ(qoplat::xlsNumberText(c.value), c.text);
}

TEST_F(XlsWorkbook, MissingFilesSheetsAndDamagedBytesAreToldApart) {
  std::vector<std::vector<std::string>> got;
  int columns = 0;
  EXPECT_EQ(qoplat::xlsReadSheet(path("none.xls").c_str(), "S", 10, 10, got, columns), qoplat::XlsRead::CannotOpen);
  save("one.xls", qoplat::xlsWorkbookBytes("S", {{{false, 0.0, "a"}}}));
  EXPECT_EQ(qoplat::xlsReadSheet(path("one.xls").c_str(), "T", 10, 10, got, columns), qoplat::XlsRead::NoSuchSheet);
  std::string bytes = qoplat::xlsWorkbookBytes("S", {{{false, 0.0, "a"}}});
  save("cut.xls", bytes.substr(0, 700));
  EXPECT_EQ(qoplat::xlsReadSheet(path("cut.xls").c_str(), "S", 10, 10, got, columns), qoplat::XlsRead::Damaged);
  EXPECT_TRUE(got.empty());
}

// What a workbook that took the reading child over could try: the child
// may read its file and write its answer, nothing else. Each attempt ends
// the child, which reads as a damaged workbook; nothing it tried is done.
std::string gProbeFolder;
int gProbeKind = 0;

void tryFromTheReader() {
  switch (gProbeKind) {
    case 1:
      if (FILE* made = std::fopen((gProbeFolder + "/made_by_reader").c_str(), "w")) std::fclose(made);
      break;
    case 2:
      if (FILE* read = std::fopen("/etc/passwd", "r")) std::fclose(read);
      break;
    case 3: {
      const char* const argv[] = {"/bin/sh", "-c", "true", nullptr};
      execv(argv[0], const_cast<char* const*>(argv));
      break;
    }
    case 4:
      // A descriptor the run time held open when the child was made.
      (void)!write(5, "x", 1);
      break;
    default:
      break;
  }
}

TEST_F(XlsWorkbook, TheReaderMayOnlyReadItsFileAndAnswer) {
  save("one.xls", qoplat::xlsWorkbookBytes("S", {{{false, 0.0, "a"}, {true, 2.5, ""}}}));
  std::vector<std::vector<std::string>> got;
  int columns = 0;
  gProbeFolder = folder;
  qoplat::setXlsReaderChildProbe(tryFromTheReader);
  for (int kind : {1, 2, 3, 4}) {
    gProbeKind = kind;
    EXPECT_EQ(qoplat::xlsReadSheet(path("one.xls").c_str(), "S", 10, 10, got, columns), qoplat::XlsRead::Damaged)
        << kind;
  }
  gProbeKind = 0;
  EXPECT_EQ(qoplat::xlsReadSheet(path("one.xls").c_str(), "S", 10, 10, got, columns), qoplat::XlsRead::Read);
  qoplat::setXlsReaderChildProbe(nullptr);
  EXPECT_FALSE(std::filesystem::exists(path("made_by_reader")));
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0], (std::vector<std::string>{"a", "2.5"}));
}

}  // namespace
