/*
 * Runs the qosample generator as a separate process and opens what it wrote with the application's
 * own readers. The first test goes through the package, its logo and both tables; the second
 * covers relative folders, a run that fails and a repeat into the same folder. The package has to
 * be read before the tables, because its project stamp must be set on the application for them to
 * open. That stamp and the error state belong to the whole process, so the fixture resets them
 * after each test.
 */
#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "app/program.h"
#include "app/program_package.h"
#include "core/alias_list.h"
#include "core/date_time.h"
#include "core/error_state.h"
#include "core/image.h"
#include "language/variables/dll_functions.h"
#include "language/variables/variables.h"
#include "platform/testkit/temp_folder.h"
#include "services/app_info.h"
#include "storage/records/table_records.h"
#include "storage/tables/field_values.h"
#include "storage/tables/table.h"

namespace {

using qoplat::testkit::TempFolder;

// The picture of a 24-bit packed bitmap as a PNG file, to be looked at.
void writePng(const cImage& picture, const std::string& path) {
  // The picture must have 24 bits a pixel and a 40-byte header with no colour table, since the
  // rows are taken to start at byte 40.
  int w = picture.width(), h = picture.height();
  // Bitmap rows are padded to 4 bytes: a width of 320 gives 960 with no filler, a width of 1 gives
  // 4 for its 3 bytes.
  int stride = ((w * 24 + 31) / 32) * 4;
  const unsigned char* rows = static_cast<const unsigned char*>(picture.dib()) + 40;
  std::vector<unsigned char> rgb(static_cast<size_t>(w) * h * 3);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      for (int c = 0; c < 3; ++c) rgb[(static_cast<size_t>(y) * w + x) * 3 + c] = rows[(h - 1 - y) * stride + x * 3 + 2 - c];
  png_image png;
  // libpng's simplified interface requires the structure to be zeroed before its version is set.
  std::memset(&png, 0, sizeof png);
  png.version = PNG_IMAGE_VERSION;
  png.width = static_cast<png_uint_32>(w);
  png.height = static_cast<png_uint_32>(h);
  png.format = PNG_FORMAT_RGB;
  png_image_write_to_file(&png, path.c_str(), 0, rgb.data(), 0, nullptr);
}

class SampleApplication : public testing::Test {
 protected:
  void TearDown() override {
    qoApp()->setProjectStamp("");
    qoErrorClear();
  }
};

TEST_F(SampleApplication, TheGeneratorWritesAProgramPackageAndTwoRelatedTables) {
  TempFolder dir;
  std::string folder = dir / "sample";
  std::string command = std::string(QO_BIN_DIR) + "/qosample '" + folder + "'";
  ASSERT_EQ(std::system(command.c_str()), 0);

  cProgram program;
  cVarList globals;
  cDllFuncList functions;
  cAliasList aliases;
  cImage logo;
  std::string application = folder + "/addrbook";
  ASSERT_TRUE(readProgramPackage(application.c_str(), &program, &globals, &functions, &aliases, &logo))
      << qoErrorGetMsg().data();
  EXPECT_STREQ(program.title, "주소록");
  EXPECT_STREQ(program.defaultFontFace, "굴림");
  EXPECT_EQ(program.projectStamp.length(), 14);
  EXPECT_STREQ(program.startDocument, "ADDRESS.FD");
  ASSERT_EQ(globals.count(), 3);
  EXPECT_STREQ(globals.get(0)->name(), "조회건수");
  EXPECT_STREQ(globals.get(1)->name(), "찾는이름");
  ASSERT_EQ(logo.width(), 320);
  ASSERT_EQ(logo.height(), 160);
  writePng(logo, std::string(QO_TEST_BINARY_DIR) + "/sample_logo.png");
  // The logo travels inside the package; no picture file stays beside it.
  EXPECT_FALSE(dir.exists("sample/logo.bmp"));

  // The tables carry the program's stamp: they open under it.
  qoApp()->setProjectStamp(program.projectStamp);
  cTable people;
  ASSERT_TRUE(people.open((folder + "/ADDRESS.YB").c_str())) << qoErrorGetMsg().data();
  EXPECT_EQ(people.entries(), 300);
  // The buffer takes one whole record, so its size must come from the opened table.
  std::vector<char> record(static_cast<size_t>(people.recSize()));
  ASSERT_TRUE(people.records().recRead(record.data(), 0)) << qoErrorGetMsg().data();
  int32_t number = 0;
  people.values().fldValue(record.data(), 0, &number);
  // Records are counted from 0 but the people are numbered from 1.
  EXPECT_EQ(number, 1);
  EXPECT_GT(people.values().fldValueStr(record.data(), 1).length(), 0);
  cTable contacts;
  ASSERT_TRUE(contacts.open((folder + "/CONTACT.YB").c_str())) << qoErrorGetMsg().data();
  EXPECT_EQ(contacts.entries(), 600);
}

// What a person types: a folder beside the current one; and a run that
// fails half-way (a table's name already taken) takes back what it wrote.
TEST_F(SampleApplication, TheGeneratorTakesARelativeFolderAndAFailedRunLeavesNothingBehind) {
  TempFolder dir;
  std::string generator = std::string(QO_BIN_DIR) + "/qosample";
  // Changing folder inside the shell command leaves the test process where it is, while the
  // generator gets a truly relative path.
  std::string inDir = "cd '" + dir.path() + "' && '" + generator + "' ";
  ASSERT_EQ(std::system((inDir + "sample").c_str()), 0);
  qoErrorClear();
  std::string package = dir / "sample/addrbook";
  cProgram program;
  cVarList globals;
  cDllFuncList functions;
  cAliasList aliases;
  cImage logo;
  EXPECT_TRUE(readProgramPackage(package.c_str(), &program, &globals, &functions, &aliases, &logo))
      << qoErrorGetMsg().data();
  EXPECT_TRUE(dir.exists("sample/CONTACT.YB"));

  // A trailing slash and a dot must lead to the same plain folder.
  ASSERT_EQ(std::system((inDir + "fresh/./").c_str()), 0);
  EXPECT_TRUE(dir.exists("fresh/ADDRESS.YB"));
  // The contacts table's name is taken by a file of the person's own: the
  // run fails, saying why, and only that file stays.
  dir.write("other/CONTACT.YB", "mine");
  // The message goes to a file outside the target folder, so it does not mix with what the run
  // leaves there.
  EXPECT_NE(std::system((inDir + "other 2>'" + (dir / "said.txt") + "'").c_str()), 0);
  EXPECT_EQ(dir.read("other/CONTACT.YB"), "mine");
  // The package and the first table's files must be gone although the failure came from the
  // contacts table's name.
  for (const char* name : {"other/addrbook.qopi", "other/ADDRESS.YB", "other/ADDRESS.DIC", "other/ADDRESS.ED"})
    EXPECT_FALSE(dir.exists(name)) << name;
  EXPECT_NE(dir.read("said.txt").find("qosample:"), std::string::npos);
  // Run again into the same folder, nothing half-made stands in the way.
  std::remove((dir / "other/CONTACT.YB").c_str());
  EXPECT_EQ(std::system((inDir + "other").c_str()), 0);
  EXPECT_TRUE(dir.exists("other/CONTACT.YB"));
}

}  // namespace
