/*
 * Builds program files byte by byte and checks that cProgram reads and writes exactly those bytes.
 * Bytes assembles a file image, and ReadProgram holds a program with the four lists that are read
 * along with it. The tests cover a round trip of the current layout, the older versions, damaged
 * input, overlong texts, the project stamp and the logo image. The error state is shared by the
 * whole process, so it is cleared around each test and again inside loops that compare messages.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "app/program.h"
#include "core/alias_list.h"
#include "core/error_state.h"
#include "core/file_list.h"
#include "core/files.h"
#include "core/little_endian.h"
#include "language/variables/dll_functions.h"
#include "language/variables/variables.h"
#include "platform/testkit/temp_folder.h"
#include "tests/support/error_text.h"

namespace {

using qoplat::testkit::TempFolder;

// Bytes of a program file put together by hand.
struct Bytes {
  std::string b;
  Bytes& i16(int v) {
    unsigned char x[2];
    qole::putI16(x, static_cast<int16_t>(v));
    b.append(reinterpret_cast<char*>(x), 2);
    return *this;
  }
  Bytes& i32(int32_t v) {
    unsigned char x[4];
    qole::putI32(x, v);
    b.append(reinterpret_cast<char*>(x), 4);
    return *this;
  }
  // The length counts bytes, not characters, and no terminating zero is stored. A text of two
  // Korean characters at two bytes each is written as the number 4 and four bytes.
  Bytes& text(const std::string& t) {
    i32(static_cast<int32_t>(t.size()));
    b += t;
    return *this;
  }
  Bytes& header(int version) {
    // The header takes 3 + 2 + 11 = 16 bytes, so a fixed block starts at byte 16 of the file.
    b += "QOP";
    i16(version);
    b.append(11, '\0');
    return *this;
  }
  // An older fixed block with a text put into a slot and numbers at offsets.
  Bytes& block(int size) {
    // The start is noted so that the put functions can take offsets within the block. They must
    // follow block() and stay inside its size, as they overwrite bytes and never extend the
    // string.
    blockAt = b.size();
    b.append(static_cast<size_t>(size), '\0');
    return *this;
  }
  Bytes& put(int offset, const std::string& t) {
    // Only the text itself is copied; the zeros that block() laid down end it. Offset 768 in a
    // block right after the header is byte 784 of the file.
    std::memcpy(&b[blockAt + offset], t.data(), t.size());
    return *this;
  }
  Bytes& put16(int offset, int v) {
    qole::putI16(reinterpret_cast<unsigned char*>(&b[blockAt + offset]), static_cast<int16_t>(v));
    return *this;
  }
  Bytes& put32(int offset, int32_t v) {
    qole::putI32(reinterpret_cast<unsigned char*>(&b[blockAt + offset]), v);
    return *this;
  }
  size_t blockAt = 0;
};

// The program and its four lists, read from bytes.
struct ReadProgram {
  cProgram program;
  cVarList variables;
  cDllFuncList functions;
  cAliasList aliases;
  cFileList files;
  size_t used = 0;
  int read(const std::string& bytes, int64_t stampTime = 0) {
    // The return value is 1 for a program that was read and 0 for a refusal. On success, used
    // tells how many of the bytes were consumed.
    return program.readBytes(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), &used, &variables,
                             functions, aliases, files, stampTime);
  }
};

class ProgramFile : public testing::Test {
 protected:
  void SetUp() override { qoErrorClear(); }
  void TearDown() override { qoErrorClear(); }

  // A record with every field set and one entry in each list.
  static void fill(ReadProgram& p) {
    cProgram& r = p.program;
    r.fileName1 = "A.QOP";
    r.helpFile = "도움말.HLP";
    r.fileName2 = "B";
    r.fileName3 = "C";
    r.title = "주소록";
    r.projectStamp = "!\"#$";
    r.text1 = "t1";
    r.startDocument = "주소.FRM";
    r.fileName4 = "D";
    r.text2 = "t2";
    r.text3 = "t3";
    r.number1 = 7;
    // Larger than 16 bits can hold, so a number cut to a short on the way out or in would be
    // noticed.
    r.round = 0x10002;
    r.flags = kProgramNoToolbar | kProgramLogin;
    r.defaultFontFace = "굴림";
    r.defaultFontSize = 9;
    cVar* v = p.variables.append();
    v->setName("합계");
    v->setType(0x0002);
    v->setFormat(3);
    v->setDecimal(2);
    v->setRemark("모든 합");
    cDllFunc* f = new cDllFunc;
    // One text carries three names separated by semicolons; it is split into the name, the library
    // and the function, and written back in the same joined form.
    f->setNamesText("더하기;MATH.SO;add");
    f->returnType = 2;
    f->argTypes[0] = 2;
    f->argTypes[1] = 4;
    p.functions.append(f);
    p.aliases.append("DATA", "C:\\DATA");
    p.files.append("주소.YB");
  }
};

TEST_F(ProgramFile, TheWriterLaysOutTheCurrentVersionAndTheReaderGivesItAllBack) {
  TempFolder dir;
  ReadProgram out;
  fill(out);
  std::string name = dir / "p.qop";
  HFILE file = qoCreateFile(name.c_str());
  ASSERT_TRUE(file);
  // Starts at -1 to show that save() sets the count. Had it added to the old value, the result
  // would be one less than the file's size.
  long written = -1;
  ASSERT_EQ(out.program.save(file, &out.variables, out.functions, out.aliases, out.files, &written), 1);
  qoCloseFile(file);
  std::string bytes = dir.read("p.qop");
  ASSERT_EQ(static_cast<size_t>(written), bytes.size());

  // The expected bytes are spelled out and not taken from the reader, so a mistake made alike by
  // writer and reader cannot hide.
  Bytes expected;
  expected.header(210)
      .text("A.QOP").text("도움말.HLP").text("B").text("C")
      .text("주소록").text("!\"#$").text("t1")
      .text("주소.FRM").text("D")
      .text("t2").text("t3")
      .i32(7).i32(0x10002).i32(kProgramNoToolbar | kProgramLogin)
      .text("굴림").i32(9);
  // A variable is its name, then type, format and decimal as 16 bit numbers, then its remark.
  expected.i32(1).text("합계").i16(2).i16(3).i16(2).text("모든 합");
  expected.i32(1).text("더하기;MATH.SO;add").i16(2).i16(2).i16(4);
  // A function always stores 20 argument types of two bytes. Two are in use here, so the other 18
  // fill 36 bytes with zeros.
  expected.b.append(36, '\0');
  expected.i32(1).text("DATA;C:\\DATA");
  expected.i32(1).text("주소.YB");
  EXPECT_EQ(bytes, expected.b);

  ReadProgram in;
  file = qoOpenFileRead(name.c_str());
  ASSERT_EQ(in.program.read(file, &in.variables, in.functions, in.aliases, in.files), 1);
  // The reader must stop exactly behind the last list, with nothing left over and nothing read too
  // far.
  EXPECT_EQ(qoGetFilePointer(file), static_cast<int64_t>(bytes.size()));
  qoCloseFile(file);
  EXPECT_STREQ(in.program.title, "주소록");
  EXPECT_STREQ(in.program.helpFile, "도움말.HLP");
  EXPECT_STREQ(in.program.startDocument, "주소.FRM");
  EXPECT_STREQ(in.program.projectStamp, "!\"#$");
  EXPECT_STREQ(in.program.text3, "t3");
  EXPECT_STREQ(in.program.defaultFontFace, "굴림");
  EXPECT_EQ(in.program.round, 0x10002);
  EXPECT_EQ(in.program.flags, kProgramNoToolbar | kProgramLogin);
  EXPECT_EQ(in.program.defaultFontSize, 9);
  ASSERT_EQ(in.variables.count(), 1);
  EXPECT_STREQ(in.variables.get(0)->name(), "합계");
  EXPECT_EQ(in.variables.get(0)->format(), 3);
  EXPECT_EQ(in.variables.get(0)->decimal(), 2);
  EXPECT_STREQ(in.variables.get(0)->remark(), "모든 합");
  ASSERT_EQ(in.functions.count(), 1);
  EXPECT_STREQ(in.functions.item(0)->library, "MATH.SO");
  EXPECT_STREQ(in.functions.item(0)->function, "add");
  EXPECT_EQ(in.functions.item(0)->argCount(), 2);
  EXPECT_EQ(in.functions.item(0)->argTypes[1], 4);
  ASSERT_EQ(in.aliases.count(), 1);
  EXPECT_STREQ(in.aliases.path(0), "C:\\DATA");
  ASSERT_EQ(in.files.count(), 1);
  EXPECT_STREQ(in.files.item(0), "주소.YB");
}

TEST_F(ProgramFile, ANullVariableListWritesACountOfZero) {
  TempFolder dir;
  ReadProgram out;
  fill(out);
  std::string name = dir / "p.qop";
  HFILE file = qoCreateFile(name.c_str());
  // Both the variable list and the byte count may be null. The list filled above is simply not
  // passed on, so its one variable must not show up.
  ASSERT_EQ(out.program.save(file, nullptr, out.functions, out.aliases, out.files, nullptr), 1);
  qoCloseFile(file);
  ReadProgram in;
  ASSERT_EQ(in.read(dir.read("p.qop")), 1);
  EXPECT_EQ(in.variables.count(), 0);
  // The functions come after the variables in the file, so finding them proves that the zero count
  // was written and not left out.
  EXPECT_EQ(in.functions.count(), 1);
}

// Older versions: one fixed block each, the lists the version has.
struct OldCase {
  int version;
  // The bytes are made by a function, so each case builds its file when its turn comes.
  std::string (*make)();
  const char* title;
  const char* start;
  int32_t flags;
  int32_t round;
  const char* fontFace;
  int32_t fontSize;
  int variables, functions, aliases, files;
};

std::string version100() {
  Bytes b;
  // The number at 1796 is read as round, and the one at 1800 turns on kProgramLogin. This version
  // has no lists, so the file ends with the block.
  b.header(100).block(2032).put(768, "옛날").put(1024, "S.FRM").put16(1796, 4).put16(1800, 1);
  return b.b;
}
std::string version115() {
  Bytes b;
  // Flags are separate 16 bit switches here, each turned into one bit of the flags field. The two
  // set below give kProgramNoMenu and kProgramNoStatusBar.
  b.header(115).block(2288).put(768, "T115").put(1024, "S").put16(2052, 3).put16(2058, 1).put16(2062, 1);
  return b.b;
}
std::string version125() {
  Bytes b;
  b.header(125).block(2360).put(1040, "T125").put(1300, "S").put16(2344, 5).put16(2350, 1);
  return b.b;
}
std::string version145() {
  Bytes b;
  b.header(145).block(2386).put(1040, "T145").put(1300, "S").put16(2342, 6).put16(2352, 1).put(2354, "돋움");
  // From this layout on, a variable list follows the block. Its entries end after the three
  // numbers, with no remark.
  b.i32(1).text("V").i16(1).i16(0).i16(0);
  return b.b;
}
std::string version165() {
  Bytes b;
  b.header(165).block(2644).put(1040, "T165").put(1300, "S").put16(2342, 1).put16(2348, 1).put(2354, "굴림");
  // The font size lies at 2386, just past the end of the 145 block, which is why that version
  // reads a face but a size of 0.
  b.put16(2386, 12);
  // The empty variable list still takes its count of four bytes. The function that follows has 40
  // zero bytes, which is 20 argument types with none in use.
  b.i32(0).i32(1).text("f;L.SO;g").i16(2).b.append(40, '\0');
  return b.b;
}
std::string version175() {
  Bytes b;
  // The switches have become one 32 bit number at 2346: 0x40 and 0x8 are read back together as
  // 0x48.
  b.header(175).block(2644).put(1040, "T175").put(1300, "S").put16(2342, 2).put32(2346, 0x40 | 0x8);
  b.put(2354, "바탕").put16(2386, 10);
  b.i32(0).i32(0).i32(2).text("A;C:\\A").text("B;C:\\B");
  return b.b;
}
std::string version205() {
  Bytes b;
  // There is no fixed block any more: eleven texts with their lengths come first, then three
  // numbers, the font face and its size.
  b.header(205).text("").text("").text("").text("").text("T205").text("stamp").text("").text("S").text("");
  b.text("").text("").i32(0).i32(1).i32(0x10).text("").i32(0);
  // The entries still have no remark. If the reader expected one, it would take the second name's
  // length for it and lose its place.
  b.i32(2).text("가").i16(2).i16(0).i16(0).text("나").i16(16).i16(0).i16(0);
  b.i32(0).i32(1).text("X;C:\\X").i32(1).text("A.YB");
  return b.b;
}

TEST_F(ProgramFile, OlderVersionsReadTheirBlocksAndTheListsTheyHave) {
  const OldCase cases[] = {
      {100, version100, "옛날", "S.FRM", kProgramLogin, 4, "", 0, 0, 0, 0, 0},
      {115, version115, "T115", "S", kProgramNoMenu | kProgramNoStatusBar, 3, "", 0, 0, 0, 0, 0},
      {125, version125, "T125", "S", kProgramNoMenu, 5, "", 0, 0, 0, 0, 0},
      {145, version145, "T145", "S", kProgramNoStatusBar, 6, "돋움", 0, 1, 0, 0, 0},
      {165, version165, "T165", "S", kProgramNoMenu, 1, "굴림", 12, 0, 1, 0, 0},
      {175, version175, "T175", "S", 0x48, 2, "바탕", 10, 0, 0, 2, 0},
      {205, version205, "T205", "S", 0x10, 1, "", 0, 2, 0, 1, 1},
  };
  for (const OldCase& c : cases) {
    SCOPED_TRACE(c.version);
    ReadProgram in;
    std::string bytes = c.make();
    ASSERT_EQ(in.read(bytes), 1) << message();
    // Every byte must be accounted for, so a list that the version does not have, or one left
    // unread, shows up here.
    EXPECT_EQ(in.used, bytes.size());
    EXPECT_STREQ(in.program.title, c.title);
    EXPECT_STREQ(in.program.startDocument, c.start);
    EXPECT_EQ(in.program.flags, c.flags);
    EXPECT_EQ(in.program.round, c.round);
    // A face that was never set may have no data at all, and EXPECT_STREQ tells null from an empty
    // text, so null is turned into one.
    EXPECT_STREQ(in.program.defaultFontFace.data() ? in.program.defaultFontFace.data() : "", c.fontFace);
    EXPECT_EQ(in.program.defaultFontSize, c.fontSize);
    EXPECT_EQ(in.variables.count(), c.variables);
    EXPECT_EQ(in.functions.count(), c.functions);
    EXPECT_EQ(in.aliases.count(), c.aliases);
    EXPECT_EQ(in.files.count(), c.files);
    // The 205 file brings its own stamp of five characters. The older ones have none and get one
    // of 14, even with the stamp time of 0 used here.
    EXPECT_EQ(in.program.projectStamp.length(), c.version >= 181 ? 5 : 14);
  }
  ReadProgram v205;
  ASSERT_EQ(v205.read(version205()), 1);
  EXPECT_STREQ(v205.variables.get(1)->name(), "나");
  EXPECT_EQ(v205.variables.get(1)->type(), 16);
  const char* remark = v205.variables.get(1)->remark();
  EXPECT_TRUE(!remark || !*remark);
  EXPECT_STREQ(v205.aliases.alias(0), "X");
}

TEST_F(ProgramFile, ARefusedFileSaysWhyAndLeavesNothingRead) {
  struct Case {
    std::string bytes;
    int result;
    const char* message;
  } cases[] = {
      {Bytes().header(210).b.replace(0, 3, "QOX"), 0, "QOP 서류가 아닙니다."},
      {"QO", 0, "QOP 서류가 아닙니다."},
      {Bytes().header(211).b, 0, "QOP Version이 Program Version보다 높습니다."},
      {Bytes().header(105).b + std::string(3000, '\0'), 0, ""},
      // A length that runs past the end, a count that cannot fit.
      {Bytes().header(210).i32(1000).b + "abc", 0, "QOP 서류가 아닙니다."},
      {version205().substr(0, version205().size() - 3), 0, "QOP 서류가 아닙니다."},
      {version175().substr(0, 16 + 2000), 0, "QOP 서류가 아닙니다."},
      {Bytes().header(145).block(2386).i32(0x7fffffff).b, 0, "QOP 서류가 아닙니다."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes.size());
    // Needed in each round: the case of version 105 is refused without a message, and the text of
    // the case before it would otherwise still be there.
    qoErrorClear();
    ReadProgram in;
    // An entry from before the read shows that a refusal also empties what the list already held.
    in.aliases.append("OLD", "C:\\");
    EXPECT_EQ(in.read(c.bytes), c.result);
    EXPECT_EQ(message(), c.message);
    EXPECT_EQ(in.aliases.count(), 0);
    EXPECT_EQ(in.variables.count(), 0);
    EXPECT_EQ(in.program.title.length(), 0);
  }
}

TEST_F(ProgramFile, EveryCutOfAWholeProgramIsRefusedWithoutReadingPastIt) {
  std::string whole = version205();
  // Each length from 0 up to one byte short of the whole is tried, including cuts that fall neatly
  // between two lists, where the next count is then missing.
  for (size_t n = 0; n < whole.size(); ++n) {
    qoErrorClear();
    ReadProgram in;
    // The copy is exactly as long as the cut. Had the whole text been passed with a smaller size,
    // reading too far would still find valid bytes and go unnoticed.
    std::vector<unsigned char> cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(n));
    EXPECT_EQ(in.program.readBytes(cut.data(), cut.size(), &in.used, &in.variables, in.functions, in.aliases,
                                   in.files),
              0)
        << n;
  }
}

TEST_F(ProgramFile, TextsLongerThanTheirLimitsAreCutWhole) {
  std::string longTitle;
  for (int i = 0; i < 600; ++i) longTitle += "가";  // 1200 bytes
  std::string longName(150, 'n');
  Bytes b;
  b.header(210);
  for (int i = 0; i < 4; ++i) b.text("");
  // The leading x puts the two byte characters at odd offsets, so the limit falls inside one. 1 +
  // 499 * 2 = 999 bytes fit, and the next character would end at 1001.
  b.text("x" + longTitle).text("s");
  for (int i = 0; i < 5; ++i) b.text("");
  b.i32(0).i32(0).i32(0).text("").i32(0);
  b.i32(1).text(longName).i16(2).i16(0).i16(0).text("");
  b.i32(0).i32(0).i32(0);
  ReadProgram in;
  // An overlong text is shortened, not refused. The reader must still skip its full stored length,
  // or the fields after it would be read from the wrong place.
  ASSERT_EQ(in.read(b.b), 1);
  EXPECT_EQ(in.program.title.length(), 999);  // "x" and 499 whole characters
  EXPECT_EQ(std::strlen(in.variables.get(0)->name()), 99u);
}

TEST_F(ProgramFile, AProgramWithoutAStampGetsOneMadeFromItsFileTimeThatStays) {
  TempFolder dir;
  dir.write("old.qop", version175());
  std::string name = dir / "old.qop";
  std::string stamps[2];
  // The same file is read twice with fresh objects, so equal stamps must come from the file and
  // not from the moment of reading.
  for (std::string& stamp : stamps) {
    ReadProgram in;
    HFILE file = qoOpenFileRead(name.c_str());
    ASSERT_EQ(in.program.read(file, &in.variables, in.functions, in.aliases, in.files), 1);
    int64_t written = programFileTime(file);
    qoCloseFile(file);
    stamp = in.program.projectStamp.data();
    std::string digits = std::to_string(written);
    // The stamp is the file time in decimal with each digit lowered by 0x10, so '1' (0x31) becomes
    // '!' (0x21).
    for (char& c : digits) c = static_cast<char>(c - 0x10);
    EXPECT_EQ(stamp, digits);
    ASSERT_EQ(stamp.size(), 14u);
  }
  EXPECT_EQ(stamps[0], stamps[1]);

  ReadProgram current;
  ASSERT_EQ(current.read(version205()), 1);
  EXPECT_STREQ(current.program.projectStamp, "stamp");
}

TEST_F(ProgramFile, TheLogoIsWrittenAsItsSizeAndPackedBitmapOrAsZero) {
  TempFolder dir;
  // A 2 x 1 bitmap file of 24 bits.
  Bytes bmp;
  bmp.b = "BM";
  // The file header is 2 + 3 * 4 = 14 bytes. The total is 14 + 40 + 8 = 62, and the pixels start
  // at 14 + 40 = 54.
  bmp.i32(14 + 40 + 8).i32(0).i32(54);
  bmp.i32(40).i32(2).i32(1).i16(1).i16(24).i32(0).i32(8).i32(0).i32(0).i32(0).i32(0);
  // Two pixels of three bytes make 6, and a bitmap row is padded to a multiple of four, hence 8.
  // The length is given explicitly because the text contains zeros.
  bmp.b += std::string("\x01\x02\x03\x04\x05\x06\0\0", 8);
  dir.write("logo.bmp", bmp.b);
  std::string name = dir / "logo.out";
  HFILE file = qoCreateFile(name.c_str());
  // Starts at 5 to show that saveLogoImage adds to the count, unlike save(), which sets it.
  long written = 5;
  cProgram program;
  ASSERT_EQ(program.saveLogoImage(file, (dir / "logo.bmp").c_str(), &written), 1);
  // A missing bitmap is no failure: a size of zero is written and the call still returns 1.
  ASSERT_EQ(program.saveLogoImage(file, (dir / "none.bmp").c_str(), &written), 1);
  qoCloseFile(file);
  std::string bytes = dir.read("logo.out");
  EXPECT_EQ(written, 5 + 4 + 48 + 4);
  ASSERT_EQ(bytes.size(), 56u);
  // The 14 bytes of file header are left out, so the stored size is 62 - 14 = 48: the information
  // header and the pixels.
  EXPECT_EQ(qole::getI32(reinterpret_cast<const unsigned char*>(bytes.data())), 48);
  EXPECT_EQ(bytes.substr(4, 48), bmp.b.substr(14));
  EXPECT_EQ(bytes.substr(52), std::string(4, '\0'));
}

}  // namespace
