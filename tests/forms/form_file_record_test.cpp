// The item record and the 512-byte header of form documents, against the
// byte offsets of every generation.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "forms/form_file_header.h"
#include "forms/form_file_record.h"
#include "forms/form_file_versions.h"
#include "forms/user_item.h"
#include "tests/forms/form_bytes_builder.h"

namespace {

using qotest::FormBytes;
using qotest::i32At;
using qotest::u16At;
using qotest::u32At;

// Values picked to expose a wrong width or a lost sign: a negative left edge, a right edge of
// 70000 that needs more than 16 bits, and flags with bits set in both halves. Kind 4 is a button,
// which gets none of the flag corrections for old versions, so the same record can serve as the
// expected result for the older generations.
cItemRecord sampleRecord() {
  cItemRecord r;
  r.kind = 4;
  r.contentState = 5;
  r.rect[0] = -3;
  r.rect[1] = 20;
  r.rect[2] = 70000;
  r.rect[3] = 45;
  r.colorText = 0x112233;
  r.colorFill = 0x445566;
  r.colorBorder = 0x778899;
  r.flags = 0x80030004;
  r.borderStyle = 3;
  r.fontSize = 11;
  r.fontWeight = 700;
  r.italic = 1;
  r.underline = 1;
  std::strcpy(r.face, "굴림체");
  r.textLayout = 5;
  r.zoom = 100;
  r.lineStyle = 2;
  r.lineWidth = 4;
  r.repeatAcross = 6;
  r.repeatDown = 7;
  r.childCount = 8;
  r.dataType = 32;
  r.displayFormat = 0x41;
  r.decimals = 2;
  return r;
}

// Leaves out the end points of lines and the old action code; a test that depends on those
// compares them itself. The checks do not stop at the first difference, so one run shows all the
// fields that have moved.
void expectSameRecord(const cItemRecord& a, const cItemRecord& b) {
  EXPECT_EQ(a.kind, b.kind);
  EXPECT_EQ(a.contentState, b.contentState);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(a.rect[i], b.rect[i]) << i;
  EXPECT_EQ(a.colorText, b.colorText);
  EXPECT_EQ(a.colorFill, b.colorFill);
  EXPECT_EQ(a.colorBorder, b.colorBorder);
  EXPECT_EQ(a.flags, b.flags);
  EXPECT_EQ(a.borderStyle, b.borderStyle);
  EXPECT_EQ(a.fontSize, b.fontSize);
  EXPECT_EQ(a.fontWeight, b.fontWeight);
  EXPECT_EQ(a.italic, b.italic);
  EXPECT_EQ(a.underline, b.underline);
  EXPECT_STREQ(a.face, b.face);
  EXPECT_EQ(a.textLayout, b.textLayout);
  EXPECT_EQ(a.zoom, b.zoom);
  EXPECT_EQ(a.lineStyle, b.lineStyle);
  EXPECT_EQ(a.lineWidth, b.lineWidth);
  EXPECT_EQ(a.repeatAcross, b.repeatAcross);
  EXPECT_EQ(a.repeatDown, b.repeatDown);
  EXPECT_EQ(a.childCount, b.childCount);
  EXPECT_EQ(a.dataType, b.dataType);
  EXPECT_EQ(a.displayFormat, b.displayFormat);
  EXPECT_EQ(a.decimals, b.decimals);
}

// Fixes the encoder byte by byte before trying the round trip, since an encoder and a decoder with
// the same wrong offset would agree with each other.
TEST(FormItemRecord, PresentRecordLiesAtItsOffsets) {
  unsigned char b[ITEMRECORD_SIZE];
  // The filler makes a byte the encoder leaves untouched visible: the two bytes at 36 and the rest
  // of the face field after its text have to come out as zeros.
  std::memset(b, 0xEE, sizeof b);
  encodeItemRecord(sampleRecord(), b);
  std::string s(reinterpret_cast<char*>(b), sizeof b);
  EXPECT_EQ(u16At(s, 0), 4);
  EXPECT_EQ(u16At(s, 2), 5);
  EXPECT_EQ(i32At(s, 4), -3);
  EXPECT_EQ(i32At(s, 8), 20);
  EXPECT_EQ(i32At(s, 12), 70000);
  EXPECT_EQ(i32At(s, 16), 45);
  EXPECT_EQ(u32At(s, 20), 0x112233u);
  EXPECT_EQ(u32At(s, 24), 0x445566u);
  EXPECT_EQ(u32At(s, 28), 0x778899u);
  EXPECT_EQ(u32At(s, 32), 0x80030004u);
  EXPECT_EQ(u16At(s, 36), 0);
  EXPECT_EQ(u16At(s, 38), 3);
  EXPECT_EQ(u16At(s, 40), 11);
  EXPECT_EQ(u16At(s, 42), 700);
  EXPECT_EQ(u16At(s, 44), 1);
  EXPECT_EQ(u16At(s, 46), 1);
  EXPECT_EQ(s.substr(48, 32), std::string("굴림체") + std::string(32 - std::strlen("굴림체"), '\0'));
  // From offset 80 on: text layout, zoom, line style, line width, repeats across and down, child
  // count, data type, display format and decimals. The last one starts at 98, so the record ends
  // at 100.
  const uint16_t tail[] = {5, 100, 2, 4, 6, 7, 8, 32, 0x41, 2};
  for (int i = 0; i < 10; ++i) EXPECT_EQ(u16At(s, 80 + 2 * i), tail[i]) << 80 + 2 * i;

  cItemRecord back;
  decodeItemRecord(b, FORMFILE_VERSION, "System", back);
  expectSameRecord(back, sampleRecord());
}

// Records of each older generation laid out by hand; each decodes to the
// same present record.
TEST(FormItemRecord, EveryGenerationDecodesToThePresentShape) {
  // The older records have no content state, so it has to decode as 0 and not as the sample's 5.
  cItemRecord want = sampleRecord();
  want.contentState = 0;

  // 191 to 300: 98 bytes, 16-bit flags at 30, every field after the
  // content state two bytes earlier.
  FormBytes r98(98);
  // The rectangle already has 32 bits here but starts at 2, right after the kind. The flags are
  // put as the full 32-bit value on purpose: the upper half lands at 32, outside the 16-bit field,
  // and the cases below expect only 0x0004 back.
  r98.putU16(0, 4).putU32(2, static_cast<uint32_t>(-3)).putU32(6, 20).putU32(10, 70000).putU32(14, 45);
  r98.putU32(18, 0x112233).putU32(22, 0x445566).putU32(26, 0x778899).putU32(30, 0x80030004);
  r98.putU16(36, 3).putU16(38, 11).putU16(40, 700).putU16(42, 1).putU16(44, 1).putStr(46, "굴림체");
  const uint16_t tail[] = {5, 100, 2, 4, 6, 7, 8, 32, 0x41, 2};
  for (int i = 0; i < 10; ++i) r98.putU16(78 + 2 * i, tail[i]);
  ASSERT_EQ(r98.size(), 98u);

  // 130 to 190: 160 bytes, 16-bit rectangle and flags, the face at 40.
  FormBytes r160(160);
  // The right edge is 7000 because 70000 does not fit 16 bits, and -3 is stored as 0xFFFD, so the
  // decoder must extend the sign. The 9 at 22 is the old button action.
  r160.putU16(0, 4).putU16(2, static_cast<uint16_t>(-3)).putU16(4, 20).putU16(6, 7000).putU16(8, 45);
  r160.putU32(10, 0x112233).putU32(14, 0x445566).putU32(18, 0x778899).putU16(22, 9).putU16(24, 0x0004);
  r160.putU16(30, 3).putU16(32, 11).putU16(34, 700).putU16(36, 1).putU16(38, 1).putStr(40, "굴림체");
  r160.putU16(72, 5).putU16(74, 100).putU16(76, 2).putU16(78, 4);
  // The repeats and what follows them start at 88, not straight after the line width at 78. These
  // are the last six values of the tail; the bytes from 100 to the end stay zero.
  for (int i = 0; i < 6; ++i) r160.putU16(88 + 2 * i, tail[4 + i]);

  struct Case {
    int version;
    const FormBytes* bytes;
    uint32_t flags;
    int32_t right;
    uint16_t oldAction;
  };
  // Versions on both sides of the change in size from 160 to 98 bytes. The two 160-byte layouts
  // differ in one point: version 149 gives the action code at 22, while 180 and 190 hold the same
  // 9 there and must ignore it.
  const Case cases[] = {
      {191, &r98, 0x0004, 70000, 0},
      {300, &r98, 0x0004, 70000, 0},
      {190, &r160, 0x0004, 7000, 0},
      {180, &r160, 0x0004, 7000, 0},
      {149, &r160, 0x0004, 7000, 9},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(itemRecordSize(c.version), static_cast<int>(c.bytes->size()));
    cItemRecord got;
    decodeItemRecord(c.bytes->data(), c.version, "System", got);
    // Starts from the common record and changes only what the generation cannot hold or adds, so a
    // field that decodes differently for any other reason fails.
    cItemRecord expected = want;
    expected.flags = c.flags;
    expected.rect[2] = c.right;
    expected.oldAction = c.oldAction;
    SCOPED_TRACE(c.version);
    expectSameRecord(got, expected);
    EXPECT_EQ(got.oldAction, c.oldAction);
  }
}

// This record ends before the face, the line width and the later fields, and its first 40 bytes
// are laid out like those of the 160-byte record. What is not stored comes from the caller's face
// name and from defaults: a line width of 0 would not do, so it becomes 1.
TEST(FormItemRecord, FiftyFourByteRecordTakesTheDefaultFaceAndWidthOne) {
  FormBytes r(54);
  r.putU16(0, 0).putU16(2, 10).putU16(4, 11).putU16(6, 110).putU16(8, 31);
  r.putU32(10, 0x000001).putU32(14, 0x112233).putU32(18, 0x445566).putU16(22, 3).putU16(24, 0x40);
  r.putU16(30, 2).putU16(32, 12).putU16(34, 400).putU16(36, 1).putU16(38, 1);
  // 129 is the last version of this size. The decoding below uses 125, which is late enough for
  // the stored font values to count.
  EXPECT_EQ(itemRecordSize(129), 54);
  cItemRecord got;
  decodeItemRecord(r.data(), 125, "바탕", got);
  EXPECT_EQ(got.kind, 0);
  EXPECT_EQ(got.rect[0], 10);
  EXPECT_EQ(got.rect[3], 31);
  EXPECT_EQ(got.colorText, 1u);  // indexes only below version 100
  // The stored 0x40 stays and 0x200, the border flag, is added because the version is below 180
  // and the object is a field.
  EXPECT_EQ(got.flags, 0x40u | 0x200u);
  EXPECT_EQ(got.borderStyle, 2);
  EXPECT_EQ(got.fontSize, 12);
  EXPECT_EQ(got.fontWeight, 400);
  EXPECT_STREQ(got.face, "바탕");
  EXPECT_EQ(got.lineWidth, 1);
  EXPECT_EQ(got.oldAction, 3);
}

// The same bytes are read as six versions, so each difference comes from the version alone. Below
// 100 colours are indexes: 4 becomes 0x000080. Below 110 a label gets flag 0x2. Below 120 the
// stored font size 12, weight 700 and italic 1 are replaced by 16, 100 and 0. The border flag
// 0x200 is there in all six, as they lie below 180.
TEST(FormItemRecord, OldVersionCorrectionsAtTheirBoundaries) {
  // A label (kind 3) with colour indexes 4, 9 and 15 and font values set.
  FormBytes r(54);
  r.putU16(0, 3).putU32(10, 4).putU32(14, 9).putU32(18, 15).putU16(24, 0x1);
  r.putU16(32, 12).putU16(34, 700).putU16(36, 1).putU16(38, 1);
  struct Case {
    int version;
    uint32_t text, fill, border, flags;
    uint16_t size, weight, italic;
  };
  const Case cases[] = {
      {99, 0x000080, 0xFF0000, 0xFFFFFF, 0x1 | 0x2 | 0x200, 16, 100, 0},
      {100, 4, 9, 15, 0x1 | 0x2 | 0x200, 16, 100, 0},
      {109, 4, 9, 15, 0x1 | 0x2 | 0x200, 16, 100, 0},
      {110, 4, 9, 15, 0x1 | 0x200, 16, 100, 0},
      {119, 4, 9, 15, 0x1 | 0x200, 16, 100, 0},
      {120, 4, 9, 15, 0x1 | 0x200, 12, 700, 1},
  };
  for (const Case& c : cases) {
    cItemRecord got;
    decodeItemRecord(r.data(), c.version, "System", got);
    SCOPED_TRACE(c.version);
    EXPECT_EQ(got.colorText, c.text);
    EXPECT_EQ(got.colorFill, c.fill);
    EXPECT_EQ(got.colorBorder, c.border);
    EXPECT_EQ(got.flags, c.flags);
    EXPECT_EQ(got.fontSize, c.size);
    EXPECT_EQ(got.fontWeight, c.weight);
    EXPECT_EQ(got.italic, c.italic);
  }
  // A field is never disabled; the border flag stops at 180; a button
  // never had it.
  FormBytes field(160);
  // Both buffers are long enough for the 54-byte and the 160-byte layout, so one serves several
  // versions. At 105 the field gets 0x200 but not the 0x2 that a label gets at 109, which shows
  // that the corrections depend on the kind as well as on the version.
  field.putU16(0, 0);
  FormBytes button(160);
  button.putU16(0, 4);
  cItemRecord got;
  decodeItemRecord(field.data(), 105, "System", got);
  EXPECT_EQ(got.flags, 0x200u);
  decodeItemRecord(field.data(), 179, "System", got);
  EXPECT_EQ(got.flags, 0x200u);
  decodeItemRecord(field.data(), 180, "System", got);
  EXPECT_EQ(got.flags, 0u);
  decodeItemRecord(button.data(), 179, "System", got);
  EXPECT_EQ(got.flags, 0u);
}

// Only 0 to 15 are indexes. A larger number passes unchanged, as 16 and 0x123456 do, because it is
// taken for a colour already.
TEST(FormItemRecord, IndexedColourTable) {
  const uint32_t want[16] = {0,        0xFF0000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xC8C8C8,
                             0x828282, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};
  for (uint32_t i = 0; i < 16; ++i) EXPECT_EQ(oldIndexedColour(i), want[i]) << i;
  EXPECT_EQ(oldIndexedColour(16), 16u);
  EXPECT_EQ(oldIndexedColour(0x123456), 0x123456u);
}

// For a line the four numbers at 4 to 19 are its end points in the order drawn, and the rectangle
// is worked out on decoding. The first case runs from (110,50) to (10,40): sorted, that is 10, 40,
// 110, 50, and as it is wider than high the bottom grows by the width less one, 50 + 3 - 1 = 52.
// The second is vertical, so its right edge becomes 5 + 2 - 1 = 6.
TEST(FormItemRecord, LineKeepsItsEndPointsAndGetsAThickBox) {
  struct Case {
    int32_t ends[4];
    uint16_t width;
    int32_t box[4];
  };
  const Case cases[] = {
      {{110, 50, 10, 40}, 3, {10, 40, 110, 52}},  // wider than high: the bottom grows
      {{5, 100, 5, 5}, 2, {5, 5, 6, 100}},        // higher than wide: the right edge grows
      {{0, 0, 20, 20}, 0, {0, 0, 20, 20}},        // width 0 reads as 1
  };
  for (const Case& c : cases) {
    cItemRecord line;
    line.kind = ITEM_LINE;
    std::copy(c.ends, c.ends + 4, line.ends);
    line.lineWidth = c.width;
    unsigned char b[ITEMRECORD_SIZE];
    encodeItemRecord(line, b);
    std::string s(reinterpret_cast<char*>(b), sizeof b);
    // The ends are stored unsorted. Sorting them on writing would lose which way the line slopes,
    // since a rising and a falling line have the same box.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(i32At(s, 4 + 4 * i), c.ends[i]);
    cItemRecord got;
    decodeItemRecord(b, FORMFILE_VERSION, "System", got);
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(got.ends[i], c.ends[i]);
      EXPECT_EQ(got.rect[i], c.box[i]) << i;
    }
    // The stored width 0 is raised in the record itself, not just in the sum for the box;
    // otherwise the third box would shrink by one.
    EXPECT_GE(got.lineWidth, 1);
  }
}

// The old action codes turned into the action name and parameter used now. The parameters do not
// follow the codes' order: 2 gives -4, while 3 and 4 give -2 and -3.
TEST(FormItemRecord, OldButtonActions) {
  struct Case {
    uint16_t code;
    const char* name;
    const char* param;
  };
  const Case cases[] = {{1, "recGoTo", "-1"}, {2, "recGoTo", "-4"}, {3, "recGoTo", "-2"}, {4, "recGoTo", "-3"},
                        {5, "Close", ""},     {7, "SelectIf", ""},  {8, "Unselect", ""},  {9, "Print", ""}};
  for (const Case& c : cases) {
    const char* name = nullptr;
    const char* param = nullptr;
    ASSERT_TRUE(oldButtonAction(c.code, name, param)) << c.code;
    EXPECT_STREQ(name, c.name);
    EXPECT_STREQ(param, c.param);
  }
  const char* name = nullptr;
  const char* param = nullptr;
  // 0, 6 and numbers above the table give false, so a caller must look at the result before using
  // the name and the parameter.
  for (uint16_t none : {0, 6, 10, 11}) EXPECT_FALSE(oldButtonAction(none, name, param)) << none;
}

// For versions that store event pairs without their codes, this gives the code belonging to each
// position. The list is empty at both ends of the range: below 210, and from 334 on. Since the
// order is what ties a pair to its event, whole lists are compared and not just their contents.
TEST(FormFileVersions, EventPairsOfTheVersionsWithoutCodes) {
  using Codes = std::vector<int32_t>;
  struct Case {
    int version;
    Codes codes;
  };
  // The 0 in third place keeps a position that has no code. Leaving it out would move 105 and all
  // after it one place forward.
  const Codes base = {100, 101, 0, 105, 103, 104, 102, 200};
  // Works on a copy, so base stays the eight codes that each later version begins with.
  auto with = [&](Codes more) {
    Codes all = base;
    all.insert(all.end(), more.begin(), more.end());
    return all;
  };
  // New codes are not simply added at the end: 204 comes in before 300 at version 290, 201 before
  // 204 at 329, and 202 and 203 between those two by 333. The list grows from 8 codes at 210 to 16
  // at 333, and a code in the wrong place would give the events after it to the wrong actions.
  const Case cases[] = {
      {200, {}},
      {209, {}},
      {210, base},
      {239, base},
      {240, with({300})},
      {280, with({300, 400, 401})},
      {290, with({204, 300, 400, 401})},
      {328, with({204, 106, 300, 400, 401})},
      {329, with({201, 204, 106, 300, 400, 401})},
      {333, with({201, 202, 203, 204, 106, 300, 400, 401})},
      {334, {}},
      {339, {}},
  };
  for (const Case& c : cases) EXPECT_EQ(formFileOldEventCodes(c.version), c.codes) << c.version;
}

// The second argument of formFileHasText counts in the order of these columns. Source and the
// first two property texts come with 150, the caption with 270 and the last three property texts
// with 300, so the set of texts does not grow from left to right: a source can be there without a
// caption.
TEST(FormFileVersions, TextsByVersion) {
  // name, caption, source, property texts 1 to 5
  struct Case {
    int version;
    bool has[FORMTEXT_COUNT];
  };
  const Case cases[] = {
      {149, {1, 0, 0, 0, 0, 0, 0, 0}},
      {150, {1, 0, 1, 1, 1, 0, 0, 0}},
      {269, {1, 0, 1, 1, 1, 0, 0, 0}},
      {270, {1, 1, 1, 1, 1, 0, 0, 0}},
      {299, {1, 1, 1, 1, 1, 0, 0, 0}},
      {300, {1, 1, 1, 1, 1, 1, 1, 1}},
  };
  for (const Case& c : cases) {
    for (int t = 0; t < FORMTEXT_COUNT; ++t) EXPECT_EQ(formFileHasText(c.version, t), c.has[t]) << c.version << " " << t;
  }
}

// The version is left unset here; the encoder is expected to write the present one, 339. The
// designer value is negative to test its sign, and the form flags lie above the low 16 bits to
// test their width.
cFormFileHeader sampleHeader() {
  cFormFileHeader h;
  h.style = 3;
  h.margins[0] = 100;
  h.margins[1] = 110;
  h.margins[2] = 120;
  h.margins[3] = 130;
  h.baseTable = "주소록.YB";
  h.gapAcross = 5;
  h.gapDown = 6;
  h.across = 2;
  h.down = 4;
  h.orientation = 2;
  h.paperSize = 256;
  h.paperLength = 2970;
  h.paperWidth = 2100;
  h.designerText = "memo";
  h.designerValue = -7;
  h.formFlags = 0x30000;
  h.projectStamp = "20261215030000";
  return h;
}

// As with the item record, the bytes are checked first and the round trip after. Each text has to
// be followed by zeros up to the end of its field, and the ten bytes at 6 are zero as well. The
// stamp's field runs from 166 to the end of the header, 346 bytes.
TEST(FormFileHeader, PresentHeaderLiesAtItsOffsets) {
  unsigned char b[FORMFILE_HEADER_SIZE];
  encodeFormHeader(sampleHeader(), b);
  std::string s(reinterpret_cast<char*>(b), sizeof b);
  EXPECT_EQ(s.substr(0, 2), "FD");
  EXPECT_EQ(u16At(s, 2), 339);
  EXPECT_EQ(u16At(s, 4), 3);
  EXPECT_EQ(s.substr(6, 10), std::string(10, '\0'));
  const uint16_t margins[] = {100, 110, 120, 130};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(u16At(s, 16 + 2 * i), margins[i]);
  EXPECT_EQ(s.substr(24, 80), std::string("주소록.YB") + std::string(80 - std::strlen("주소록.YB"), '\0'));
  // In order from 104: gaps across and down, records across and down, orientation, and the paper's
  // size, length and width.
  const uint16_t mid[] = {5, 6, 2, 4, 2, 256, 2970, 2100};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(u16At(s, 104 + 2 * i), mid[i]) << 104 + 2 * i;
  EXPECT_EQ(s.substr(120, 40), std::string("memo") + std::string(36, '\0'));
  // u16At gives the bits without a sign, 65529 for -7, hence the cast before comparing.
  EXPECT_EQ(static_cast<int16_t>(u16At(s, 160)), -7);
  EXPECT_EQ(u32At(s, 162), 0x30000u);
  EXPECT_EQ(s.substr(166), std::string("20261215030000") + std::string(346 - 14, '\0'));

  cFormFileHeader back;
  // Block 1 has to be read before block 2, into the same header: it supplies the version, and that
  // decides how the bytes of block 2 are understood.
  ASSERT_EQ(readFormBlock1(b, sizeof b, back), FormMagic::Good);
  ASSERT_TRUE(readFormBlock2(b, sizeof b, back));
  cFormFileHeader want = sampleHeader();
  EXPECT_EQ(back.version, 339);
  EXPECT_EQ(back.style, want.style);
  EXPECT_EQ(back.baseTable, want.baseTable);
  EXPECT_EQ(back.paperWidth, want.paperWidth);
  EXPECT_EQ(back.designerText, want.designerText);
  EXPECT_EQ(back.designerValue, want.designerValue);
  EXPECT_EQ(back.formFlags, want.formFlags);
  EXPECT_EQ(back.projectStamp, want.projectStamp);
}

// Each field keeps its last byte for the closing zero: 80 bytes hold 79 of text, 40 hold 39 and
// 346 hold 345. After the 78 letters only one byte is free, so the character of several bytes is
// dropped whole instead of leaving half of it in the file.
TEST(FormFileHeader, TextsAreCutToTheirFieldsBeforeAWholeCharacter) {
  cFormFileHeader h;
  h.baseTable = std::string(78, 'a') + "가";  // 80 bytes: the 가 does not fit
  h.designerText = std::string(50, 'd');
  h.projectStamp = std::string(400, 's');
  unsigned char b[FORMFILE_HEADER_SIZE];
  encodeFormHeader(h, b);
  cFormFileHeader back;
  readFormBlock1(b, sizeof b, back);
  readFormBlock2(b, sizeof b, back);
  EXPECT_EQ(back.baseTable, std::string(78, 'a'));
  EXPECT_EQ(back.designerText, std::string(39, 'd'));
  EXPECT_EQ(back.projectStamp, std::string(345, 's'));
}

// Block 1 needs 16 bytes and tells apart why a file cannot be read. The length comes first, as
// even an empty input is Short and not NotForm. The letters must match in case, so "fd" is
// refused, and 340, one above the present version, is TooNew.
TEST(FormFileHeader, Block1Verdicts) {
  FormBytes good(16);
  good.putStr(0, "FD").putU16(2, 339).putU16(4, 2);
  FormBytes tooNew(16);
  tooNew.putStr(0, "FD").putU16(2, 340);
  FormBytes report(16);
  report.putStr(0, "RD").putU16(2, 100);
  struct Case {
    std::string bytes;
    FormMagic verdict;
  };
  const Case cases[] = {{good.bytes(), FormMagic::Good},         {good.bytes().substr(0, 15), FormMagic::Short},
                        {"", FormMagic::Short},                  {tooNew.bytes(), FormMagic::TooNew},
                        {report.bytes(), FormMagic::NotForm},    {"fd" + good.bytes().substr(2), FormMagic::NotForm}};
  for (const Case& c : cases) {
    cFormFileHeader h;
    EXPECT_EQ(readFormBlock1(reinterpret_cast<const unsigned char*>(c.bytes.data()), c.bytes.size(), h), c.verdict)
        << c.bytes.size();
  }
  cFormFileHeader h;
  readFormBlock1(good.data(), good.size(), h);
  EXPECT_EQ(h.style, 2);
  // The 16 bytes that satisfy block 1 are not enough for block 2, so its result has to be checked
  // separately.
  EXPECT_FALSE(readFormBlock2(good.data(), good.size(), h));
}

// All values are present in the bytes and only the version changes, so a field read too early
// would show. At 219 the orientation and paper size are 1 and 9 although 2 and 256 are stored. The
// paper values count from 220, the designer value from 322, the form flags from 324 and the stamp
// from 327; the gaps and counts at 104 to 110 are read throughout.
TEST(FormFileHeader, ValuesOnlyFromTheVersionsThatStoreThem) {
  FormBytes full(512);
  full.putStr(0, "FD").putU16(104, 1).putU16(106, 2).putU16(108, 3).putU16(110, 4);
  full.putU16(112, 2).putU16(114, 256).putU16(116, 2970).putU16(118, 2100);
  full.putStr(120, "designer").putU16(160, 77).putU32(162, 0x80000).putStr(166, "STAMP");
  struct Case {
    int version;
    int16_t orientation, paperSize;
    const char* designer;
    int16_t value;
    uint32_t flags;
    const char* stamp;
  };
  const Case cases[] = {
      {219, 1, 9, "", 0, 0, ""},
      {220, 2, 256, "", 0, 0, ""},
      {321, 2, 256, "designer", 0, 0, ""},
      {322, 2, 256, "designer", 77, 0, ""},
      {323, 2, 256, "designer", 77, 0, ""},
      {324, 2, 256, "designer", 77, 0x80000, ""},
      {326, 2, 256, "designer", 77, 0x80000, ""},
      {327, 2, 256, "designer", 77, 0x80000, "STAMP"},
  };
  for (const Case& c : cases) {
    full.putU16(2, static_cast<uint16_t>(c.version));
    // A new header for each version, so that nothing read for an earlier case can stand in for a
    // missing default.
    cFormFileHeader h;
    ASSERT_EQ(readFormBlock1(full.data(), full.size(), h), FormMagic::Good);
    ASSERT_TRUE(readFormBlock2(full.data(), full.size(), h));
    SCOPED_TRACE(c.version);
    EXPECT_EQ(h.gapAcross, 1);
    EXPECT_EQ(h.down, 4);
    EXPECT_EQ(h.orientation, c.orientation);
    EXPECT_EQ(h.paperSize, c.paperSize);
    EXPECT_EQ(h.paperLength, c.version >= 220 ? 2970 : 0);
    EXPECT_EQ(h.designerText, c.designer);
    EXPECT_EQ(h.designerValue, c.value);
    EXPECT_EQ(h.formFlags, c.flags);
    EXPECT_EQ(h.projectStamp, c.stamp);
  }
}

// Below 140 the same offsets mean other things: 16, 18 and 20 hold the item count and the page's
// width and height where later versions have margins, and 104 holds a 32-bit background colour
// where they have the gaps. Only the base table's name stays at 24. Orientation and paper size are
// not stored and take the defaults 1 and 9.
TEST(FormFileHeader, OldBlock2BelowVersion140) {
  FormBytes old(512);
  old.putStr(0, "FD").putU16(2, 99).putU16(16, 3).putU16(18, 640).putU16(20, 480).putStr(24, "OLD.YB");
  old.putU32(104, 7);
  cFormFileHeader h;
  readFormBlock1(old.data(), old.size(), h);
  ASSERT_TRUE(readFormBlock2(old.data(), old.size(), h));
  EXPECT_EQ(h.oldItemCount, 3);
  EXPECT_EQ(h.oldPageWidth, 640);
  EXPECT_EQ(h.oldPageHeight, 480);
  EXPECT_EQ(h.baseTable, "OLD.YB");
  EXPECT_EQ(h.oldBackground, 0xC8C8C8u);  // colour index 7 below version 100
  EXPECT_EQ(h.orientation, 1);
  EXPECT_EQ(h.paperSize, 9);
  // At 139 the layout is still the old one, but colours are no longer indexes, so the 7 stays 7.
  // The header is reused, so block 2 has to overwrite the 0xC8C8C8 of the first reading.
  old.putU16(2, 139);
  readFormBlock1(old.data(), old.size(), h);
  readFormBlock2(old.data(), old.size(), h);
  EXPECT_EQ(h.oldBackground, 7u);
}

}  // namespace
