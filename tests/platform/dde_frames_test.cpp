/*
 * Checks the byte format of DDE frames from both ends: encodeFrame has to produce an exact layout,
 * and FrameReader has to rebuild frames from a stream cut at arbitrary places. Bytes go in through
 * feed and frames come out through repeated calls of next, until it no longer says Ready. Damage
 * is permanent for a reader, which is why the cases each start with a new one.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/dde/dde_frames.h"

using qoplat::dde::encodeFrame;
using qoplat::dde::Frame;
using qoplat::dde::FrameKind;
using qoplat::dde::FrameReader;

TEST(DdeFrames, ARequestIsLaidOutByteForByte) {
  Frame f;
  f.kind = FrameKind::Request;
  f.word = 1;  // CF_TEXT
  f.serial = 0x01020304;
  f.name = "PRICE";
  std::string bytes = encodeFrame(f);
  // The leading 14 counts what follows it: 1 byte of kind, 2 of word, 4 of serial, 2 of name
  // length and 5 of name. With the 4 bytes of the length itself that makes 18. Numbers are
  // little-endian, so the serial 0x01020304 reads 4, 3, 2, 1.
  const unsigned char expected[] = {14, 0, 0, 0,  4,   1,   0,   4,   3,  2,
                                    1,  5, 0, 'P', 'R', 'I', 'C', 'E'};
  ASSERT_EQ(bytes.size(), sizeof expected);
  EXPECT_EQ(0, memcmp(bytes.data(), expected, sizeof expected));
}

TEST(DdeFrames, FramesComeBackWholeHoweverTheBytesArrive) {
  std::vector<Frame> sent(3);
  sent[0].kind = FrameKind::Initiate;
  sent[0].name = "주소록";
  sent[0].data = "T1";
  sent[1].kind = FrameKind::Execute;
  sent[1].serial = 7;
  // The explicit length keeps the null inside the data; built from the bare literal the string
  // would stop before it.
  sent[1].data = std::string("OPEN A\0", 7);
  sent[2].kind = FrameKind::Data;
  sent[2].word = 1;
  sent[2].serial = 8;
  sent[2].name = "PRICE";
  // More than 65535 bytes, so a data length squeezed into 16 bits would show up here.
  sent[2].data = std::string(70000, 'x');
  std::string stream;
  for (const Frame& f : sent) stream += encodeFrame(f);
  // Pieces of one byte split every field, pieces of 3 cut across them, and the whole stream at
  // once puts three frames into a single feed.
  for (size_t piece : {size_t(1), size_t(3), size_t(4096), stream.size()}) {
    FrameReader reader;
    std::vector<Frame> got;
    for (size_t at = 0; at < stream.size(); at += piece) {
      reader.feed(stream.data() + at, std::min(piece, stream.size() - at));
      Frame f;
      while (reader.next(&f) == FrameReader::Result::Ready) got.push_back(f);
    }
    ASSERT_EQ(got.size(), sent.size()) << "pieces of " << piece;
    for (size_t i = 0; i < sent.size(); ++i) {
      EXPECT_EQ(got[i].kind, sent[i].kind);
      EXPECT_EQ(got[i].word, sent[i].word);
      EXPECT_EQ(got[i].serial, sent[i].serial);
      EXPECT_EQ(got[i].name, sent[i].name);
      EXPECT_EQ(got[i].data, sent[i].data);
    }
  }
}

TEST(DdeFrames, ANameTooLongIsNotSent) {
  Frame f;
  f.kind = FrameKind::Request;
  // 255 is the longest name that can be encoded; one more gives an empty string, which stands for
  // failure.
  f.name.assign(256, 'a');
  EXPECT_TRUE(encodeFrame(f).empty());
  f.name.assign(255, 'a');
  EXPECT_FALSE(encodeFrame(f).empty());
}

TEST(DdeFrames, BrokenFramesDamageTheStreamForGood) {
  struct Case {
    const char* what;
    std::string bytes;
  };
  // Builds the 13 bytes in front of a name: the length, the kind, zeroed word and serial, and the
  // name length. The first argument counts what follows the length field, so a frame without name
  // and data has 9.
  auto header = [](uint32_t rest, uint8_t kind, uint16_t nameLength) {
    std::string b;
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<char>(rest >> (8 * i)));
    b.push_back(static_cast<char>(kind));
    b.append(6, '\0');  // word and serial
    b.push_back(static_cast<char>(nameLength & 0xFF));
    b.push_back(static_cast<char>(nameLength >> 8));
    return b;
  };
  // The sizes sit just past a limit: 8 is one short of the fixed 9, and 12 leaves 3 bytes for a
  // name of 4. No case supplies bytes beyond the header, so the reader must judge from the header
  // alone and not wait for the rest.
  const Case cases[] = {
      {"shorter than its fixed part", header(8, 3, 0)},
      {"longer than any frame", header((16u << 20) + 1, 3, 0)},
      {"kind 0", header(9, 0, 0)},
      {"kind 12", header(9, 12, 0)},
      {"name beyond the frame", header(12, 4, 4)},
      {"name longer than a name may be", header(9 + 300, 4, 300)},
  };
  for (const Case& c : cases) {
    FrameReader reader;
    reader.feed(c.bytes.data(), c.bytes.size());
    Frame f;
    EXPECT_EQ(reader.next(&f), FrameReader::Result::Damaged) << c.what;
    // Good bytes after damage do not bring the stream back.
    Frame good;
    // A valid frame, so the second Damaged can come only from what the reader remembers.
    good.kind = FrameKind::Terminate;
    std::string more = encodeFrame(good);
    reader.feed(more.data(), more.size());
    EXPECT_EQ(reader.next(&f), FrameReader::Result::Damaged) << c.what;
  }
}
