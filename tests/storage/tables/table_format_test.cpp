/*
 * Pins the layout of a table file by worked examples: where the security area, the user counter
 * and the records begin for a given field count and version, and which byte of the header holds
 * which value. The layout half runs each example through the position functions; the header half
 * encodes a filled structure, compares the bytes and decodes them again. Existing tables are read
 * by these positions, so a changed number here means a changed file format.
 */
#include "storage/tables/table_format.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

struct LayoutCase {
  int fields;
  unsigned version;
  int security;
  int dataStart;
};

void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.fields << " fields, version " << c.version; }

class LayoutRule : public testing::TestWithParam<LayoutCase> {};

TEST_P(LayoutRule, SecurityAreaUserCounterAndDataStart) {
  const LayoutCase& c = GetParam();
  EXPECT_EQ(tableSecurityPos(c.fields, c.version), c.security);
  // The user counter lies 30 bytes into the security area, so 512 gives 542, the pair that the
  // header test below stores.
  EXPECT_EQ(tableUserCounterPos(c.fields, c.version), c.security + 30);
  EXPECT_EQ(tableDataStart(c.fields, c.version), c.dataStart);
}

// Positions move in steps of 512: in version 302 four fields still leave the security area at 512
// and a fifth pushes it to 1024, while in 301 that step falls between 6 and 7 fields.
INSTANTIATE_TEST_SUITE_P(Examples, LayoutRule,
                         testing::Values(LayoutCase{1, 302, 512, 1024}, LayoutCase{4, 302, 512, 1024},
                                         LayoutCase{5, 302, 1024, 1536}, LayoutCase{7, 301, 1024, 1536},
                                         LayoutCase{7, 300, 1024, 1536}, LayoutCase{6, 301, 512, 1024},
                                         LayoutCase{4096, 302, 393728, 394240}));

TEST(TableHeader, EveryFieldAtItsOffset) {
  TABLEHEADER h{};
  h.tag[0] = 'Y';
  h.tag[1] = 'B';
  h.version = 302;
  // Each byte differs, so a swapped byte order or a shifted offset shows in the comparison.
  h.recordCount = 0x11223344;
  h.fieldCount = 0x0506;
  h.recordSize = 0x0708;
  h.dataStart = 0x0A0B0C0D;
  h.lockCounter = 0x0E;
  h.reserved1 = 0;
  h.fileStyle = 0x8001;
  h.backupFlags = 21;
  h.reserved2 = 1;
  h.securityPos = 512;
  h.userCounterPos = 542;
  h.deletedCount = 9;
  std::memcpy(h.projectStamp, "STAMP", 5);
  h.lockedRecords = 3;
  unsigned char b[TABLE_HEADER_SIZE];
  // The filler makes a byte that the encoder leaves unwritten differ from the zeros expected in
  // the gaps.
  std::memset(b, 0xEE, sizeof b);
  tableHeaderEncode(h, b);
  // Numbers are stored low byte first: 302 is 0x012E and goes out as 2E 01, and 542 as 1E 02.
  const unsigned char expected[TABLE_HEADER_SIZE] = {
      'Y', 'B', 0x2E, 0x01, 0x44, 0x33, 0x22, 0x11, 0x06, 0x05, 0x08, 0x07, 0x0D, 0x0C, 0x0B, 0x0A,
      0x0E, 0, 0x01, 0x80, 21, 0, 1, 0, 0x00, 0x02, 0, 0, 0x1E, 0x02, 0, 0,
      9, 0, 0, 0, 'S', 'T', 'A', 'M', 'P', 0, 0, 0, 0, 0, 0, 0,
      0, 0, 0, 0, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  EXPECT_EQ(0, std::memcmp(b, expected, sizeof b));
  TABLEHEADER back{};
  tableHeaderDecode(b, back);
  EXPECT_EQ(back.recordCount, h.recordCount);
  EXPECT_EQ(back.fileStyle, h.fileStyle);
  EXPECT_EQ(back.userCounterPos, 542);
  EXPECT_EQ(std::string(back.projectStamp), "STAMP");
  EXPECT_EQ(back.lockedRecords, 3);
  EXPECT_TRUE(tableHeaderHasTag(b));
}

}  // namespace
