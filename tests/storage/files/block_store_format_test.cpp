/*
 * Pins the byte layout of a block store: its header, the header before each block, and the
 * directory entries that give blocks a name and a kind. Structures are encoded into raw bytes and
 * compared with literal arrays, then decoded again, so a change that would make existing stores
 * unreadable shows up here. Numbers are little-endian. No file is opened; the decoders are also
 * given damaged bytes, which they must refuse.
 */
#include "storage/files/block_store_format.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

TEST(BlockStoreFormat, NewHeaderBytes) {
  unsigned char bytes[BD_HEADER_SIZE];
  bdEncodeHeader(bdNewHeader(), bytes);
  // Values not listed are zero. The version 101 takes two bytes, and the end at byte 4 is 32, just
  // behind the header, as there are no blocks yet.
  const unsigned char expected[BD_HEADER_SIZE] = {'B', 'D', 101, 0, 32, 0, 0, 0, 32, 0, 0, 0, 0, 0, 0, 0};
  EXPECT_EQ(0, std::memcmp(bytes, expected, BD_HEADER_SIZE));
}

TEST(BlockStoreFormat, HeaderRoundTripAndMagic) {
  BdHeader h{100, 5000, 32, 1234, 18};
  unsigned char bytes[BD_HEADER_SIZE];
  bdEncodeHeader(h, bytes);
  EXPECT_EQ(bytes[12], 0xD2);  // 1234 little-endian
  EXPECT_EQ(bytes[13], 0x04);
  BdHeader back{};
  ASSERT_TRUE(bdDecodeHeader(bytes, back));
  EXPECT_EQ(back.version, 100);
  EXPECT_EQ(back.end, 5000);
  EXPECT_EQ(back.directory, 1234);
  EXPECT_EQ(back.deletedBytes, 18);
  bytes[1] = 'X';
  EXPECT_FALSE(bdDecodeHeader(bytes, back));
}

// A block header is 'B' 'L', a two-byte kind and a four-byte length. The mark is case-sensitive: a
// small 'b' is refused.
TEST(BlockStoreFormat, BlockHeaderBytes) {
  unsigned char bytes[BD_BLOCK_HEADER_SIZE];
  bdEncodeBlockHeader({1, 10}, bytes);
  const unsigned char expected[] = {'B', 'L', 1, 0, 10, 0, 0, 0};
  EXPECT_EQ(0, std::memcmp(bytes, expected, sizeof expected));
  BdBlockHeader back{};
  ASSERT_TRUE(bdDecodeBlockHeader(bytes, back));
  EXPECT_EQ(back.kind, 1);
  EXPECT_EQ(back.length, 10);
  bytes[0] = 'b';
  EXPECT_FALSE(bdDecodeBlockHeader(bytes, back));
}

TEST(BlockStoreFormat, EntryIsFortySixBytesWithZerosAfterTheName) {
  DICINFO e;
  // Both buffers start with different filler, so a byte left unwritten by either step would show
  // as non-zero after the name.
  std::memset(&e, 0x55, sizeof e);
  dicInfoSet(e, 0x01020304, 49, "Name");
  unsigned char bytes[DICINFO_SIZE];
  std::memset(bytes, 0xEE, sizeof bytes);
  dicInfoEncode(e, bytes);
  const unsigned char head[] = {4, 3, 2, 1, 49, 0, 'N', 'a', 'm', 'e'};
  EXPECT_EQ(0, std::memcmp(bytes, head, sizeof head));
  for (int i = 10; i < DICINFO_SIZE; ++i) EXPECT_EQ(bytes[i], 0) << i;
}

// A name has 40 bytes, the last kept for the NUL. With 37 letters a two-byte character just fits,
// making 39; after 38 letters it would be split, so it is dropped whole and 38 remain.
TEST(BlockStoreFormat, LongNamesAreCutToThirtyNineBytesNeverThroughACharacter) {
  const std::string han = "\xB0\xA1";  // one two-byte character
  struct Case {
    std::string name;
    std::string stored;
  } cases[] = {
      {std::string(39, 'a'), std::string(39, 'a')},
      {std::string(40, 'b'), std::string(39, 'b')},
      {std::string(45, 'n'), std::string(45, 'n').substr(0, 39)},
      {std::string(37, 'c') + han + "d", std::string(37, 'c') + han},
      {std::string(38, 'e') + han, std::string(38, 'e')},
      {std::string(20, 'f') + han + han + han + han + han + han + han + han + han + han,
       std::string(20, 'f') + han + han + han + han + han + han + han + han + han},
  };
  for (const Case& c : cases) {
    DICINFO e{};
    dicInfoSet(e, 64, 2, c.name.c_str());
    EXPECT_EQ(std::string(e.name), c.stored) << c.name;
    EXPECT_EQ(e.offset, 64);
    for (size_t i = c.stored.size(); i < sizeof e.name; ++i) EXPECT_EQ(e.name[i], 0) << c.name << " " << i;
  }
}

TEST(BlockStoreFormat, DecodedNameIsAlwaysTerminated) {
  unsigned char bytes[DICINFO_SIZE];
  // No NUL occurs anywhere in the input, so the terminator at index 39 has to come from the
  // decoder.
  std::memset(bytes, 'z', sizeof bytes);
  DICINFO e{};
  dicInfoDecode(bytes, e);
  EXPECT_EQ(std::strlen(e.name), 39u);
}

TEST(BlockStoreFormat, DirectoryCountIsCheckedAgainstTheData) {
  // Room for the four-byte count and two 46-byte entries, 96 bytes. A count of 3 would need 142
  // and is refused.
  std::vector<unsigned char> data(4 + 2 * DICINFO_SIZE, 0);
  data[0] = 2;
  EXPECT_EQ(bdDirectoryCount(data.data(), static_cast<int>(data.size())), 2);
  data[0] = 3;
  EXPECT_EQ(bdDirectoryCount(data.data(), static_cast<int>(data.size())), -1);
  data[0] = 0xFF;
  // The top bit makes the count negative. Below, three bytes are too few to hold a count at all.
  data[3] = 0xFF;  // -1
  EXPECT_EQ(bdDirectoryCount(data.data(), static_cast<int>(data.size())), -1);
  EXPECT_EQ(bdDirectoryCount(data.data(), 3), -1);
}

}  // namespace
