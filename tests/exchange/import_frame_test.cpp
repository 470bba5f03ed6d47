// The bytes every import writes the same way: where the records start,
// the descriptor of a field and the dates of the older files.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/little_endian.h"
#include "exchange/import_frame.h"

namespace {

TEST(ImportFrame, RecordsStartAfterTheDescriptorsRoundedDownPlus1024) {
  // fields, data start: 3 fields end at 352, 5 at 544, 10 at 1024.
  const int cases[][2] = {{1, 1024}, {3, 1024}, {5, 1536}, {10, 2048}, {500, 48640}};
  for (const auto& c : cases) EXPECT_EQ(convDataStart(c[0]), c[1]) << c[0];
}

TEST(ImportFrame, DatesOfSixDigitsAreYearsOfThe1900s) {
  const int32_t cases[][2] = {{991231, 19991231}, {1, 19000001}, {999999, 19999999}, {0, 0},
                              {-5, -5},           {1000000, 1000000}, {20240229, 20240229}};
  for (const auto& c : cases) EXPECT_EQ(convDateYYMMDD(c[0]), c[1]) << c[0];
}

TEST(ImportFrame, ADescriptorHoldsTheNameAndSevenWords) {
  unsigned char d[kImportDescSize];
  std::memset(d, 0xEE, sizeof d);
  convMakeFldDesc(d, "A\r\nB", 3, 8, 29, 7, 2, 1, 4);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(d)), "A  B");
  for (int i = 4; i < 64; ++i) EXPECT_EQ(d[i], 0) << i;
  const int words[] = {3, 8, 29, 7, 2, 1, 4};
  for (int k = 0; k < 7; ++k) EXPECT_EQ(qole::getU16(d + 64 + 2 * k), words[k]) << k;
  for (int i = 78; i < 96; ++i) EXPECT_EQ(d[i], 0) << i;
  // A long name keeps 63 bytes and its terminator.
  convMakeFldDesc(d, std::string(80, 'N').c_str(), 16, 1, 5, 1, 0, 0, 0);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(d)), std::string(63, 'N'));
}

TEST(ImportFrame, AHeaderOfAnImport) {
  unsigned char h[kImportHeaderSize];
  std::memset(h, 0xEE, sizeof h);
  convWriteHeader(h, 7);
  convSetRecLayout(h, 157, 1536);
  unsigned char expected[kImportHeaderSize] = {'Y', 'B', 0x2E, 0x01, 0, 0, 0, 0, 7, 0, 157, 0, 0x00, 0x06};
  expected[22] = 1;
  EXPECT_EQ(std::memcmp(h, expected, sizeof h), 0);
}

}  // namespace
