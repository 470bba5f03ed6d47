/*
 * Checks that a program, its variables, aliases and logo survive being saved, scrambled with the
 * current time and read back, and that damaged or missing packages are refused with the expected
 * message. The fixture saves a small package into a temporary folder, keeps its bytes from before
 * the scrambling, and reads the result into its own members. Tests of the scrambling alone use raw
 * files: they run encodeFile on the file and decodeFile on its bytes in memory. The error state
 * outlives a test, so it is cleared on both sides of each one.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
#include <string>

#include "app/program.h"
#include "app/program_package.h"
#include "core/alias_list.h"
#include "core/error_state.h"
#include "core/file_list.h"
#include "core/files.h"
#include "core/image.h"
#include "core/little_endian.h"
#include "language/variables/dll_functions.h"
#include "language/variables/variables.h"
#include "platform/files/write_faults.h"
#include "platform/testkit/manual_clock.h"
#include "platform/testkit/message_boxes.h"
#include "platform/testkit/temp_folder.h"
#include "tests/support/error_text.h"

namespace {

using qoplat::testkit::ManualClock;
using qoplat::testkit::TempFolder;

// The day is fixed, so a test picks its moment by hour, minute and second alone; fields not set
// here stay zero.
SYSTEMTIME at(int hour, int minute, int second) {
  SYSTEMTIME t{};
  t.wYear = 2026;
  t.wMonth = 12;
  t.wDay = 15;
  t.wHour = static_cast<WORD>(hour);
  t.wMinute = static_cast<WORD>(minute);
  t.wSecond = static_cast<WORD>(second);
  return t;
}

// A 4 x 2 picture of 8 bits with a two-colour table, as a packed bitmap.
std::string packedPicture() {
  // 40 bytes of header, two colours of 4 bytes, then two rows of four one-byte pixels: 56 bytes.
  // Bitmap rows are padded to a multiple of 4, so a width of 4 needs no filler.
  std::string p(40 + 8 + 8, '\0');
  unsigned char* b = reinterpret_cast<unsigned char*>(&p[0]);
  qole::putU32(b, 40);
  qole::putI32(b + 4, 4);
  qole::putI32(b + 8, 2);
  qole::putU16(b + 12, 1);
  qole::putU16(b + 14, 8);
  // The number of colours used. Left at zero, an 8-bit bitmap means a table of 256 entries, and
  // the pixels would be expected far beyond byte 48.
  qole::putU32(b + 32, 2);
  b[40 + 4] = 0xFF, b[40 + 5] = 0xFF, b[40 + 6] = 0xFF;
  for (int i = 0; i < 8; ++i) b[48 + i] = static_cast<unsigned char>(i % 2);
  return p;
}

class ProgramPackage : public testing::Test {
 protected:
  void SetUp() override { qoErrorClear(); }
  void TearDown() override { qoErrorClear(); }

  // Writes app.qopi: the program "주소록" with one variable and an alias,
  // then the logo bytes, scrambled.
  std::string writePackage(const std::string& logo) {
    // These locals hide the fixture's members of the same names, so the members stay untouched
    // until readBack fills them.
    cProgram program;
    program.title = "주소록";
    program.projectStamp = "stamp";
    program.flags = kProgramNoMenu;
    cVarList variables;
    variables.append()->setName("합계");
    cDllFuncList functions;
    cAliasList aliases;
    aliases.append("DATA", "C:\\DATA");
    cFileList files;
    std::string name = dir / "app.qopi";
    HFILE file = qoCreateFileOver(name.c_str());
    EXPECT_EQ(program.save(file, &variables, functions, aliases, files, nullptr), 1);
    // The logo follows the program's data directly and is written as given, length included, so a
    // test can pass a wrong length or none.
    EXPECT_TRUE(qoWrite(file, logo.data(), static_cast<DWORD>(logo.size())));
    qoCloseFile(file);
    // Must be read before encodeFile replaces the file. Each call of writePackage overwrites the
    // plain bytes kept by the one before.
    plain = dir.read("app.qopi");
    EXPECT_EQ(encodeFile(name.c_str()), 1);
    return dir.read("app.qopi");
  }
  // A 4-byte length, here 56, and then the picture: 60 bytes in all.
  std::string logoBytes() {
    std::string picture = packedPicture();
    std::string length(4, '\0');
    qole::putI32(reinterpret_cast<unsigned char*>(&length[0]), static_cast<int32_t>(picture.size()));
    return length + picture;
  }
  // The path goes in without its extension; the reader looks for app.qopi.
  bool readBack() {
    return readProgramPackage((dir / "app").c_str(), &program, &variables, &functions, &aliases, &logo);
  }

  TempFolder dir;
  std::string plain;
  cProgram program;
  cVarList variables;
  cDllFuncList functions;
  cAliasList aliases;
  cImage logo;
};

TEST_F(ProgramPackage, ScramblingFlipsOneBitPerByteAppendsTheMomentAndInterleaves) {
  ManualClock clock(at(10, 20, 0));  // 20261215102000, which is 0 mod 8
  dir.write("abc", "abc");
  ASSERT_EQ(encodeFile((dir / "abc").c_str()), 1);
  std::string s = dir.read("abc");
  ASSERT_EQ(s.size(), 11u);
  // E = a^1, b^2, c^4, then the 8 bytes of T; E0 E2 E4 ... from the front,
  // E1 E3 ... from the back.
  std::string e = std::string{'a' ^ 1, 'b' ^ 2, 'c' ^ 4};
  int64_t t = 20261215102000LL;
  for (int i = 0; i < 8; ++i) e += static_cast<char>((t >> (8 * i)) & 0xFF);
  std::string expected(11, '\0');
  size_t front = 0, back = 11;
  // Of the 11 bytes, indexes 0, 2, ... 10 land at 0 to 5 and indexes 1, 3, ... 9 at 10 down to 6,
  // so the two runs meet without a gap.
  for (size_t i = 0; i < 11; ++i) expected[i % 2 == 0 ? front++ : --back] = e[i];
  EXPECT_EQ(s, expected);
  // Decoding works in place; the content comes back at the front, ended by a zero byte.
  decodeFile(&s[0], 11);
  EXPECT_EQ(s.substr(0, 4), std::string("abc\0", 4));
}

// The scrambled file's bytes are on the disk before it takes the plain
// file's name: when they cannot be, the plain file stays whole and alone.
TEST_F(ProgramPackage, ScramblingWhoseBytesCannotReachTheDiskKeepsThePlainFile) {
  dir.write("abc", "abc");
  qoplat::testkit::MessageBoxRecorder boxes;
  qoplat::armFlushFault(1);
  int encoded = encodeFile((dir / "abc").c_str());
  qoplat::armFlushFault(0);
  EXPECT_EQ(encoded, 0);
  EXPECT_EQ(dir.read("abc"), "abc");
  // A single entry means that the half-made scrambled file is gone too.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), std::filesystem::directory_iterator()), 1);
}

TEST_F(ProgramPackage, PackagesScrambledAtOtherMomentsDifferAndGiveTheSameContent) {
  dir.write("one", "the same content");
  dir.write("two", "the same content");
  {
    // The block ends this clock before the next one is set. The two times leave 0 and 3 modulo 8.
    ManualClock clock(at(10, 20, 0));
    encodeFile((dir / "one").c_str());
  }
  {
    ManualClock clock(at(10, 20, 3));
    encodeFile((dir / "two").c_str());
  }
  std::string one = dir.read("one"), two = dir.read("two");
  EXPECT_NE(one, two);
  decodeFile(&one[0], static_cast<int>(one.size()));
  decodeFile(&two[0], static_cast<int>(two.size()));
  EXPECT_EQ(one.substr(0, 16), "the same content");
  EXPECT_EQ(two.substr(0, 16), "the same content");
}

TEST_F(ProgramPackage, LongContentOfAnyLengthComesBackAtEveryMomentOfTheEight) {
  // At 10:20 the time ends in 2000 to 2007, which leaves each remainder from 0 to 7 modulo 8 once.
  for (int second = 0; second < 8; ++second)
    for (size_t length : {size_t{1000}, size_t{1001}, size_t{1007}}) {
      std::string content(length, '\0');
      // 37 is odd, so the low byte takes all 256 values before it repeats, and a byte out of place
      // shows.
      for (size_t i = 0; i < length; ++i) content[i] = static_cast<char>(i * 37 + 11);
      dir.write("long", content);
      {
        ManualClock clock(at(10, 20, second));
        ASSERT_EQ(encodeFile((dir / "long").c_str()), 1);
      }
      std::string s = dir.read("long");
      ASSERT_EQ(s.size(), length + 8);
      decodeFile(&s[0], static_cast<int>(s.size()));
      EXPECT_EQ(s.substr(0, length), content) << "second " << second << ", " << length << " bytes";
      EXPECT_EQ(s[length], '\0');
    }
}

TEST_F(ProgramPackage, APackageReadsItsProgramListsAndLogoInMemory) {
  writePackage(logoBytes());
  ASSERT_TRUE(readBack()) << message();
  EXPECT_STREQ(program.title, "주소록");
  EXPECT_EQ(program.flags, kProgramNoMenu);
  ASSERT_EQ(variables.count(), 1);
  EXPECT_STREQ(variables.get(0)->name(), "합계");
  ASSERT_EQ(aliases.count(), 1);
  EXPECT_STREQ(aliases.path(0), "C:\\DATA");
  EXPECT_EQ(logo.width(), 4);
  EXPECT_EQ(logo.height(), 2);
  EXPECT_EQ(std::string(static_cast<const char*>(logo.dib()), static_cast<size_t>(logo.dataSize())),
            packedPicture());
  // Nothing was written beside the package.
  EXPECT_FALSE(dir.exists("TEMP"));
}

TEST_F(ProgramPackage, APackageWithoutALogoLeavesTheLogoEmpty) {
  writePackage(std::string(4, '\0'));
  // A picture is put in first, so the null below proves that reading clears an old logo and does
  // not merely leave an empty one alone.
  logo.setCopy(packedPicture().data(), static_cast<int32_t>(packedPicture().size()));
  ASSERT_TRUE(readBack()) << message();
  EXPECT_EQ(logo.dib(), nullptr);
}

TEST_F(ProgramPackage, DamagedPackagesFailWithTheirMessage) {
  std::string good = writePackage(logoBytes());
  std::string longLogo = logoBytes();
  qole::putI32(reinterpret_cast<unsigned char*>(&longLogo[0]), 1000);
  std::string badPicture = logoBytes();
  qole::putU32(reinterpret_cast<unsigned char*>(&badPicture[4]), 7);  // header size
  // The entries are built in order, so `plain` is copied from the good package before the later
  // writePackage calls replace it.
  struct Case {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"short", "QOP"},
      {"plain", plain},
      {"cut at the end", good.substr(0, good.size() - 5)},
      {"cut in half", good.substr(0, good.size() / 2)},
      {"a logo longer than the package", writePackage(longLogo)},
      {"a logo that is no picture", writePackage(badPicture)},
      {"no logo length", writePackage("")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    dir.write("app.qopi", c.bytes);
    qoErrorClear();
    EXPECT_FALSE(readBack());
    EXPECT_EQ(message(), "QOP 서류가 아닙니다.");
  }
}

TEST_F(ProgramPackage, AMissingPackageFailsWithTheFileLayersMessage) {
  EXPECT_FALSE(readBack());
  std::string m = message();
  EXPECT_EQ(m.substr(0, m.find('\r')), "지정된 파일을 찾을 수 없습니다.");
  EXPECT_NE(m.find(dir / "app.qopi"), std::string::npos);
}

}  // namespace
